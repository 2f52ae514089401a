#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class Engine;

struct RunOptions {
    std::int64_t maxFrames = -1;  // stop after this many frames; negative: until Application::Quit
};

// A backend that drives the engine on a real or virtual machine: it owns the loop, feeds time and
// input each frame, draws and handles pause/resume. main() picks one (headless or a window).
class Platform {
public:
    virtual ~Platform() = default;
    virtual const char* name() const = 0;
    // Runs frames until the app quits or maxFrames is reached; returns the process exit code.
    virtual int Run(Engine& engine, const RunOptions& options) = 0;
};

}  // namespace engine
