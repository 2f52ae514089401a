/*
 * Passes each storage warning on to the engine log unchanged.
 */
#include "engine/io/io_log.hpp"

#include "engine/core/log.hpp"

namespace engine::io_detail {

void LogWarning(std::string_view message) { Log::Warn(message); }

}  // namespace engine::io_detail
