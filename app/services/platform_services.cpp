/*
 * Supplies the default local-time offset, taken from the engine's wall clock.
 */
#include "app/services/platform_services.hpp"

#include "engine/core/wall_clock.hpp"

namespace app {

int PlatformServices::LocalOffsetAt(long long) { return engine::WallClock::LocalOffsetSeconds(); }

}  // namespace app
