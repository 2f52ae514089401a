// Entry point: picks the platform backend and runs the app's scenes on it.
//   pixelart [--headless] [--data-dir DIR] [--frames N]

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>

#include "engine/core/application.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/platform.hpp"
#include "engine/core/time.hpp"
#include "engine/scene/scene_manager.hpp"
#include "platform/headless/headless_runner.hpp"

#if __has_include("platform/sdl/sdl_platform.hpp")
#include "platform/sdl/sdl_platform.hpp"
#define PIXELART_HAS_WINDOW 1
#endif

namespace {

struct Options {
    bool headless = false;
    std::string dataDir;
    long long frames = -1;
};

int Usage(const char* msg) {
    std::cerr << "pixelart: " << msg << "\nusage: pixelart [--headless] [--data-dir DIR] [--frames N]\n";
    return 2;
}

bool ParseCount(const char* s, long long& out) {
    char* end = nullptr;
    long long v = std::strtoll(s, &end, 10);
    if (!end || *end != '\0' || v < 0) return false;
    out = v;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--headless") {
            opt.headless = true;
        } else if (a == "--data-dir") {
            if (++i >= argc) return Usage("--data-dir needs a folder");
            opt.dataDir = argv[i];
        } else if (a == "--frames") {
            if (++i >= argc || !ParseCount(argv[i], opt.frames)) return Usage("--frames needs a whole number");
        } else if (a == "--help" || a == "-h") {
            Usage("help");
            return 0;
        } else {
            return Usage(("unknown option " + a).c_str());
        }
    }

    std::unique_ptr<engine::Platform> platform;
#ifdef PIXELART_HAS_WINDOW
    if (!opt.headless) platform = platform::CreateSdlPlatform();
#endif
    if (!platform) {
        platform = std::make_unique<platform::HeadlessPlatform>();
        engine::Application::isHeadless = true;
        // Without a window nothing would ever ask to quit; a bare run shows one second and ends.
        if (opt.frames < 0) opt.frames = 60;
    }
    if (!opt.dataDir.empty()) engine::Application::SetPersistentDataPath(opt.dataDir);

    engine::Engine engine;
    engine::SceneManager::Register("MainScene", [](engine::SceneBuild&) {});
    engine::SceneManager::LoadScene(0);

    engine::RunOptions run;
    run.maxFrames = opt.frames;
    int code = platform->Run(engine, run);
    engine::Log::Info("{} run ended after {} frames", platform->name(), engine::Time::frameCount);
    return code;
}
