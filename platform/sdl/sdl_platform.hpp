#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/platform.hpp"
#include "platform/headless/script.hpp"

namespace platform {

class SdlRenderTarget;
class SceneRenderer;
class FontLibrary;

struct SdlOptions {
    // No window: the software renderer draws offscreen on the virtual clock (60 frames a second
    // of virtual time, as fast as the machine goes). Needs no display and no audio device.
    bool headless = false;
    // Window size in points (portrait); offscreen size in pixels when headless.
    int width = 540;
    int height = 960;
    std::string title = "Pixel Art";
    std::optional<Script> script;
    bool vsync = true;
    // The desktop side joins as the frame loop starts (with the window's rumble and clipboard;
    // null headless) and leaves as it ends.
    std::function<void(std::function<void()> rumble, std::function<bool(const std::string&)> clipboard)> loopStarts;
    std::function<void()> loopEnds;
};

// The desktop backend on SDL2: window, drawing, input, fonts and sound; or, headless, the same
// drawing into memory. Run() returns 0 when the app or the script ended normally, 1 when the
// machine could not give a window, a font or a renderer (with a message saying why) or a script
// command failed.
class SdlPlatform : public engine::Platform {
public:
    explicit SdlPlatform(SdlOptions options);

    const char* name() const override { return options_.headless ? "headless" : "sdl"; }
    int Run(engine::Engine& engine, const engine::RunOptions& options) override;

private:
    int RunWindow(engine::Engine& engine, const engine::RunOptions& options);
    int RunHeadless(engine::Engine& engine, const engine::RunOptions& options);

    SdlOptions options_;
};

std::unique_ptr<engine::Platform> CreateSdlPlatform(SdlOptions options = {});

}  // namespace platform
