#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/input.hpp"

namespace engine {
class Engine;
}

namespace platform {

// The one headless frame loop: frames of virtual time (1/60 s unless asked otherwise), as fast
// as the machine goes. The tests' runner steps it frame by frame; `--headless` and the benches
// run it through HeadlessRunner or the SDL backend's offscreen drawing.
class HeadlessLoop {
public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;

    explicit HeadlessLoop(engine::Engine& engine) : engine_(engine) {}

    // One frame: the one place time and input reach the engine.
    void Step(engine::InputEvents events, double dt = kFrameSeconds);
    // Virtual real time since start (sum of frame times).
    double realtime() const { return realtime_; }

    // What a run does around each frame: `before` gets the time and fills the frame's input, and
    // ends the run by returning false; `after` follows the frame.
    struct Hooks {
        std::function<bool(double realtime, engine::InputEvents& events)> before;
        std::function<void()> after;
    };
    // Frames until `maxFrames` (none when negative), a quit request, a termination signal or
    // `before` saying stop. Returns the frames run.
    std::int64_t Run(std::int64_t maxFrames, const Hooks& hooks);

private:
    engine::Engine& engine_;
    double realtime_ = 0.0;
};

}  // namespace platform
