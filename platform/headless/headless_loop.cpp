/*
 * Adds each frame's length to a running virtual clock and hands the engine that time with the
 * frame's input. The run loop repeats this without sleeping until a limit, a quit, a signal or a
 * hook stops it.
 */
#include "platform/headless/headless_loop.hpp"

#include "engine/core/application.hpp"
#include "engine/core/engine.hpp"
#include "platform/headless/termination.hpp"

namespace platform {

void HeadlessLoop::Step(engine::InputEvents events, double dt) {
    realtime_ += dt;
    engine::FrameInput in;
    in.deltaTime = dt;
    in.realtime = realtime_;
    in.events = std::move(events);
    engine_.Frame(in);
}

std::int64_t HeadlessLoop::Run(std::int64_t maxFrames, const Hooks& hooks) {
    std::int64_t frames = 0;
    for (; maxFrames < 0 || frames < maxFrames; ++frames) {
        // A quit requested during a frame takes effect here, after that frame was counted.
        if (engine::Application::quitRequested() || TerminationSignal()) break;
        engine::InputEvents events;
        if (hooks.before && !hooks.before(realtime_, events)) break;
        Step(std::move(events));
        if (hooks.after) hooks.after();
    }
    return frames;
}

}  // namespace platform
