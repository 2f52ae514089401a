/*
 * Keeps one process-wide pair of provider functions and forwards queries to it, falling back when
 * a function is empty.
 */
#include "engine/core/wall_clock.hpp"

namespace engine {

namespace {
struct Providers {
    WallClock::NowFn now;
    WallClock::OffsetFn offset;
};
// Created on first use, so static initialisers in other files can already use it.
Providers& Current() {
    static Providers p;
    return p;
}
}  // namespace

WallClock::TimePoint WallClock::Now() {
    auto& p = Current();
    return p.now ? p.now() : TimePoint{};
}

int WallClock::LocalOffsetSeconds() {
    auto& p = Current();
    return p.offset ? p.offset() : 0;
}

bool WallClock::hasProvider() { return static_cast<bool>(Current().now); }

void WallClock::SetProvider(NowFn now, OffsetFn localOffsetSeconds) {
    Current() = Providers{std::move(now), std::move(localOffsetSeconds)};
}

}  // namespace engine
