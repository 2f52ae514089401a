// pixelart-batch: the batch conversion tool. With no arguments (or --window ...) it opens its
// window; with conversion options it runs on the command line.

#include <charconv>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/data/payload_dump.hpp"
#include "app/photo/batch_command_line.hpp"
#include "app/photo/file_dialogs.hpp"
#include "app/scenes/batch_tool_scene.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/platform.hpp"
#include "engine/scene/scene_manager.hpp"
#include "platform/desktop/desktop_file_dialogs.hpp"
#include "platform/headless/script.hpp"
#include "platform/desktop/desktop_side.hpp"
#include "platform/sdl/sdl_platform.hpp"

namespace {

// WindowUsage prints this on stderr after an argument error, and --help prints it on stdout after
// the command line's own usage.
constexpr const char* kWindowUsage =
    "usage: pixelart-batch [--window [--headless] [--script FILE] [--frames N] [--window-size WxH]]\n"
    "  --headless           no window: virtual clock, software drawing offscreen at 1920 x 1080\n"
    "  --script FILE        play the commands in FILE (see the README; the canvas is 1920 x 1080)\n"
    "  --frames N           stop after N frames\n"
    "  --window-size WxH    window size in points (default 1280x720)\n";

// The end-pointer check refuses trailing text, so "12x" fails although 12 was read, and an empty
// string fails inside from_chars. A negative number fails too, but only after out has been
// written: "-5" leaves -5 there, so callers must not use out after a false return.
bool ParseWhole(const std::string& s, long long& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc{} && r.ptr == s.data() + s.size() && out >= 0;
}

// Returns 2, which RunWindow passes on as the exit code for bad arguments; a missing display gives
// 1 instead.
int WindowUsage(const std::string& message) {
    std::cerr << "pixelart-batch: " << message << "\n" << kWindowUsage;
    return 2;
}

// Takes the arguments after --window. It checks options, script and display before creating the
// platform, so those failures return without opening a window.
int RunWindow(const std::vector<std::string>& args) {
    platform::SdlOptions sdl;
    sdl.title = "Picture lists from images";
    sdl.width = 1280;
    sdl.height = 720;
    bool sizeGiven = false;
    // A negative value means --frames was not given, which keeps it apart from --frames 0 in the
    // test further down.
    long long frames = -1;
    std::string scriptFile;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--headless") {
            sdl.headless = true;
        } else if (a == "--script") {
            // The index moves on to the value before the bounds test, so --script as the last
            // argument is caught here.
            if (++i >= args.size()) return WindowUsage("--script needs a file");
            scriptFile = args[i];
        } else if (a == "--frames") {
            if (++i >= args.size() || !ParseWhole(args[i], frames)) return WindowUsage("--frames needs a whole number");
        } else if (a == "--window-size") {
            long long w = 0, h = 0;
            // npos covers both a missing value and one without an x. "800x600" splits into "800"
            // and "600"; "1x2x3" fails because "2x3" is not a whole number.
            const std::size_t x = i + 1 < args.size() ? args[i + 1].find('x') : std::string::npos;
            if (x == std::string::npos || !ParseWhole(args[i + 1].substr(0, x), w) ||
                !ParseWhole(args[i + 1].substr(x + 1), h) || w < 160 || h < 90 || w > 8192 || h > 8192)
                return WindowUsage("--window-size needs WIDTHxHEIGHT, from 160x90 to 8192x8192");
            sdl.width = static_cast<int>(w);
            sdl.height = static_cast<int>(h);
            sizeGiven = true;
            // The size was read at i + 1 without moving the index, so the value is skipped here.
            ++i;
        } else {
            return WindowUsage("unknown option " + a);
        }
    }
    // Decided after the loop, so --window-size wins whether it stands before or after --headless.
    if (sdl.headless && !sizeGiven) {
        sdl.width = 1920;
        sdl.height = 1080;
    }
    if (!scriptFile.empty()) {
        platform::ScriptError err;
        sdl.script = platform::Script::Load(scriptFile, &err);
        if (!sdl.script) {
            std::cerr << scriptFile << ":" << err.line << ": " << err.message << "\n";
            return 2;
        }
    }
    // A headless run has no window for a user to close, so without a script or a frame count it is
    // limited to 60 frames.
    if (sdl.headless && !sdl.script && frames < 0) frames = 60;
    // One of the three variables is enough. SDL_VIDEODRIVER counts because it can select an SDL
    // driver that needs no display.
    if (!sdl.headless && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) {
        std::cerr << "pixelart-batch: no display for the window (DISPLAY and WAYLAND_DISPLAY are not set)\n"
                     "the command line converts without one: pixelart-batch --help\n";
        return 1;
    }

    // The device library is there before the first scene, which reads the device language.
    platform::DesktopSide desktop(sdl.headless);
    // Both callbacks hold a reference to desktop, which must therefore outlive the loop. It is
    // declared before platform and engine, so it is destroyed after them.
    sdl.loopStarts = [&desktop](std::function<void()> rumble, std::function<bool(const std::string&)> clipboard) {
        desktop.LoopStarts(std::move(rumble), std::move(clipboard));
    };
    sdl.loopEnds = [&desktop] { desktop.LoopEnds(); };
    std::unique_ptr<engine::Platform> platform = platform::CreateSdlPlatform(sdl);
    engine::Engine engine;
    // The dialogs are installed before the scene is loaded and taken out again after Run returns.
    app::FileDialogs::Install(std::make_shared<platform::DesktopFileDialogs>());
    engine::SceneManager::Register("BatchTool", app::BuildBatchToolScene);
    engine::SceneManager::LoadScene(0);
    engine::RunOptions run;
    run.maxFrames = frames;
    const int code = platform->Run(engine, run);
    app::FileDialogs::Install(nullptr);
    return code;
}

}  // namespace

// The first argument picks the mode. Help is recognised only as the sole argument: "--window
// --help" reaches RunWindow, which reports an unknown option and returns 2.
int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::cout << app::BatchUsage() << kWindowUsage;
        return 0;
    }
    if (args.empty()) return RunWindow({});
    if (args[0] == "--window") return RunWindow({args.begin() + 1, args.end()});
    if (args[0] == "--dump") {
        return app::RunDumpCommand(std::span(args).subspan(1), std::cout, std::cerr, "pixelart-batch --dump");
    }
    // Anything else is a conversion, and its result becomes the exit code.
    return app::RunBatch(args, std::cout, std::cerr);
}
