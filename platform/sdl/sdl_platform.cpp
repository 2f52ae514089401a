/*
 * Runs the engine's frame loop on SDL2, either in a desktop window or offscreen without a display.
 * Run picks one of two loops; each sets up a render target, fonts and screen size, then drives
 * frames through a shared FrameDriver. In a frame, BeforeFrame adds scripted input and notes a
 * wanted screenshot or state file, the engine calls Draw through its renderer callback, and
 * AfterFrame writes the state. Teardown order matters in both: the callback goes first, then the
 * engine, the driver, the font textures and the renderer.
 */
#include "platform/sdl/sdl_platform.hpp"

#include <SDL.h>

#include <algorithm>
#include <ctime>
#include <exception>
#include <iostream>

#include "engine/audio/audio_device.hpp"
#include "engine/core/application.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/screen.hpp"
#include "engine/core/time.hpp"
#include "engine/core/wall_clock.hpp"
#include "platform/headless/headless_loop.hpp"
#include "platform/headless/termination.hpp"
#include "platform/sdl/font_library.hpp"
#include "platform/sdl/scene_renderer.hpp"
#include "platform/sdl/sdl_audio_device.hpp"
#include "platform/sdl/sdl_input.hpp"
#include "platform/sdl/sdl_render_target.hpp"
#include "platform/sdl/sdl_rumble.hpp"
#include "platform/sdl/sdl_screen_capture.hpp"
#include "platform/sdl/ttf_font_metrics.hpp"

namespace platform {

namespace {

// A provider installed earlier stays in place. The second callback gives the local offset from UTC
// in seconds, for example 7200 at UTC+2, worked out anew on each call so that a daylight saving
// change shows up.
void UseSystemWallClock() {
    if (engine::WallClock::hasProvider()) return;
    engine::WallClock::SetProvider([] { return std::chrono::system_clock::now(); },
                                   [] {
                                       std::time_t t = std::time(nullptr);
                                       std::tm local{};
                                       localtime_r(&t, &local);
                                       return static_cast<int>(local.tm_gmtoff);
                                   });
}

// Gives back the exit code for a failed start, so a caller can log and leave in one return
// statement.
int Fail(const std::string& message) {
    engine::Log::Error("{}", message);
    return 1;
}

// What both loops share: the script, screenshots and drawing into the target.
class FrameDriver {
public:
    // Target, fonts and options are used by reference and must outlive the driver.
    FrameDriver(SdlRenderTarget& target, FontLibrary& fonts, const SdlOptions& options)
        : target_(target), options_(options), renderer_(target, &fonts), capture_(target, renderer_) {
        if (options.script) player_.emplace(*options.script);
        // Interface texts are laid out with the fonts that draw them.
        engine::Text::SetFontMetrics(std::make_shared<TtfFontMetrics>(fonts));
        // The engine gets a plain pointer to a member, so the destructor has to take it back
        // before capture_ is gone.
        engine::ScreenCapture::Install(&capture_);
        // The desktop side was there from the platform's start (the first scene reads the device
        // language); the window's own helpers join it for the loop.
        if (options_.loopStarts) {
            // The rumble callback captures this driver, so whoever receives it may call it only
            // until loopEnds.
            if (engine::Application::isHeadless)
                options_.loopStarts(nullptr, nullptr);
            else
                options_.loopStarts([this] { rumble_.Play(); },
                                    [](const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; });
        }
    }
    ~FrameDriver() {
        // Comes first, while rumble_ still exists: members are destroyed only after this body has
        // run.
        if (options_.loopEnds) options_.loopEnds();
        engine::ScreenCapture::Install(nullptr);
        engine::Text::SetFontMetrics(nullptr);
    }

    bool hasScript() const { return player_.has_value(); }
    bool scriptFinished() const { return player_ && player_->finished(); }
    bool scriptFailed() const { return player_ && player_->failed(); }
    // Before a frame: scripted input into `in`. False when the script asks to quit.
    bool BeforeFrame(double now, engine::InputEvents& in) {
        // A failed script ends the run, while a finished one leaves it going with whatever input
        // `in` already holds.
        if (player_ && player_->failed()) return false;
        if (!player_ || player_->finished()) return true;
        int w = target_.width(), h = target_.height();
        auto f = player_->BeforeFrame(now, w, h, in);
        if (player_->failed()) return false;
        if (f.quit) return false;
        // An empty pause value leaves the engine's pause state as it is.
        if (f.pause && engine::Engine::current()) engine::Engine::current()->SetPaused(*f.pause);
        // Both requests hold for this frame only: Draw consumes shot_ and AfterFrame consumes
        // state_.
        shot_ = f.screenshot;
        state_ = f.state;
        return true;
    }
    // After a frame: the state a script asked for, described as the frame left it.
    void AfterFrame() {
        if (!state_ || !player_) return;
        std::string path = *state_, error;
        // Cleared before writing, so a request is served once even when the write fails; the
        // player is told the outcome either way.
        state_.reset();
        bool ok = WriteState(path, error);
        if (ok) engine::Log::Info("state {}", path);
        player_->StateDone(ok, ok ? std::string() : "cannot write state " + path + ": " + error);
    }
    bool wantsDraw() const { return shot_.has_value(); }

    // The engine's draw step: the scene, then the screenshot if this frame was asked for.
    void Draw(bool draw) {
        // With `draw` false only a pending screenshot causes drawing; that is how headless runs
        // skip the work.
        if (!draw && !shot_) return;
        capture_.EnsureDrawn();
        if (!shot_) return;
        std::string path = *shot_;
        // Cleared up front so that a failing screenshot is reported once and not tried again next
        // frame.
        shot_.reset();
        try {
            PixelImage img = target_.ReadAll();
            // ReadAll reports failure as an empty image rather than by throwing; raising it here
            // sends it through the same handler as encoding and file errors.
            if (img.rgba.empty()) throw std::runtime_error("nothing could be read back from the screen");
            SavePng(path, img);
            engine::Log::Info("screenshot {} ({}x{})", path, img.width, img.height);
            player_->ScreenshotDone(true);
        } catch (const std::exception& ex) {
            player_->ScreenshotDone(false, "cannot write screenshot " + path + ": " + ex.what());
        }
    }

    // Turns the script's outcome into the exit code: 0 without a script or without a failure, else
    // 1 with the failing script line logged. It reads the player, so it must run before the driver
    // is destroyed.
    int ScriptResult() const {
        if (!player_ || !player_->failed()) return 0;
        const auto& e = player_->error();
        engine::Log::Error("script line {}: {}", e.line, e.message);
        return 1;
    }

    SceneRenderer& renderer() { return renderer_; }

private:
    SdlRenderTarget& target_;
    const SdlOptions& options_;
    // Declared before capture_, which takes a reference to it: members are built in this order and
    // destroyed in reverse.
    SceneRenderer renderer_;
    SdlScreenCapture capture_;
    SdlRumble rumble_;
    std::optional<ScriptPlayer> player_;
    // The path of a screenshot still to be taken. It is set only when there is a player, which is
    // why Draw can use player_ without a check.
    std::optional<std::string> shot_;
    std::optional<std::string> state_;
};

}  // namespace

SdlPlatform::SdlPlatform(SdlOptions options) : options_(std::move(options)) {}

std::unique_ptr<engine::Platform> CreateSdlPlatform(SdlOptions options) {
    return std::make_unique<SdlPlatform>(std::move(options));
}

int SdlPlatform::Run(engine::Engine& engine, const engine::RunOptions& run) {
    return options_.headless ? RunHeadless(engine, run) : RunWindow(engine, run);
}

int SdlPlatform::RunHeadless(engine::Engine& engine, const engine::RunOptions& run) {
    // Must be set before the FrameDriver is made, since its constructor reads it to decide which
    // callbacks to hand out.
    engine::Application::isHeadless = true;
    UseSystemWallClock();
    std::unique_ptr<SdlRenderTarget> target;
    std::unique_ptr<FontLibrary> fonts;
    try {
        target = SdlRenderTarget::Offscreen(options_.width, options_.height);
        fonts = std::make_unique<FontLibrary>(FontLibrary::FindSystemFaces());
    } catch (const std::exception& ex) {
        return Fail(ex.what());
    }
    // The density is a fixed number here, so layout does not depend on the machine's display.
    engine::Screen::Set(options_.width, options_.height, 440.0f);
    // Held in an optional so that it can be destroyed by hand, after the engine's shutdown but
    // before the fonts and target.
    std::optional<FrameDriver> driver(std::in_place, *target, *fonts, options_);
    // Nobody looks at headless frames, so only those a screenshot needs are drawn.
    engine.SetRenderer([&] { driver->Draw(false); });

    HeadlessLoop loop(engine);
    // Returning false from the first callback ends the loop. A finished script does not end it at
    // once: if its last step left a screenshot to draw, a pointer event or a pressed key, that
    // frame still runs, and the loop stops at a later frame that has none of these.
    loop.Run(run.maxFrames, {[&](double realtime, engine::InputEvents& events) {
                                 if (!driver->BeforeFrame(realtime, events)) return false;
                                 // Without a window a finished script is the end of the run.
                                 return !(driver->hasScript() && driver->scriptFinished() && !driver->wantsDraw() &&
                                          events.pointers.empty() && events.keysDown.empty());
                             },
                             [&] {
                                 driver->AfterFrame();
                                 target->EndFrame();
                             }});
    // The result is read while the driver still exists. The renderer callback refers to the local
    // driver, so it is removed before shutdown and before the driver goes.
    int code = driver->ScriptResult();
    engine.SetRenderer(nullptr);
    engine.Shutdown();
    driver.reset();
    fonts->ClearTextures();
    return code;
}

int SdlPlatform::RunWindow(engine::Engine& engine, const engine::RunOptions& run) {
    // With both hints off, SDL does not turn mouse input into touches or touches into mouse input,
    // so one press is not reported twice. The hints are set ahead of SDL_Init because some are
    // read during initialisation.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // Termination signals are ours (see termination.hpp), the same with and without a window.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
#if defined(__linux__)
    // Setting SDL_VIDEODRIVER skips this check and the driver check below, so a driver that shows
    // nothing can still be chosen on purpose.
    if (!SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY") && !SDL_getenv("SDL_VIDEODRIVER"))
        return Fail("cannot open a window: no display (DISPLAY and WAYLAND_DISPLAY are not set)\n"
                    "(run with --headless to play without a window)");
#endif
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return Fail(std::string("cannot open a window: ") + SDL_GetError() +
                    "\n(no display? run with --headless to play without a window)");
    // Declared ahead of the other SDL users so that its destructor runs after theirs, on early
    // returns as well.
    struct SdlQuit {
        ~SdlQuit() { SDL_Quit(); }
    } sdlQuit;
    // Without a display SDL falls back to drivers that show nothing; that is not a window.
    std::string videoDriver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((videoDriver == "offscreen" || videoDriver == "dummy" || videoDriver == "evdev") && !SDL_getenv("SDL_VIDEODRIVER"))
        return Fail("cannot open a window: no display found\n(run with --headless to play without a window)");

    SDL_Window* window = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          options_.width, options_.height,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) return Fail(std::string("cannot open a window: ") + SDL_GetError());
    SDL_SetWindowMinimumSize(window, 180, 320);
    std::unique_ptr<SdlRenderTarget> target;
    std::unique_ptr<FontLibrary> fonts;
    try {
        target = SdlRenderTarget::ForWindow(window, options_.vsync);
        fonts = std::make_unique<FontLibrary>(FontLibrary::FindSystemFaces());
    } catch (const std::exception& ex) {
        // The renderer belongs to the window, so it goes first.
        target.reset();
        SDL_DestroyWindow(window);
        return Fail(ex.what());
    }
    std::shared_ptr<SdlAudioDevice> audio = SdlAudioDevice::Open();
    // Opening may give null; the run then goes on without installing a device.
    if (audio) engine::AudioDevice::Install(audio);
    UseSystemWallClock();

    SdlInput input;
    // Relates window points to output pixels. A 540 point wide window with 1080 pixels of output
    // has scale 2, so 96 dpi becomes 192. Input gets a scale per axis, and a zero window size
    // falls back to 1 instead of dividing by zero.
    auto updateGeometry = [&] {
        int pw = 0, ph = 0, ww = 0, wh = 0;
        target->OutputSize(pw, ph);
        SDL_GetWindowSize(window, &ww, &wh);
        float ddpi = 0;
        int display = SDL_GetWindowDisplayIndex(window);
        if (display < 0 || SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) != 0 || ddpi <= 0) ddpi = 96.0f;
        float scale = ww > 0 ? static_cast<float>(pw) / static_cast<float>(ww) : 1.0f;
        engine::Screen::Set(pw, ph, ddpi * scale);
        input.SetGeometry(scale, wh > 0 ? static_cast<float>(ph) / static_cast<float>(wh) : 1.0f, pw, ph);
    };
    updateGeometry();

    // Made after and gone before the renderer and fonts it draws with.
    std::optional<FrameDriver> driver(std::in_place, *target, *fonts, options_);
    engine.SetRenderer([&] { driver->Draw(true); });

    SDL_RendererInfo info{};
    // Asks what the renderer really got rather than what was requested: the software fallback is
    // made without vsync. The answer decides whether the loop has to pace itself.
    bool vsynced = SDL_GetRendererInfo(target->renderer(), &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC);

    const Uint64 freq = SDL_GetPerformanceFrequency();
    const Uint64 start = SDL_GetPerformanceCounter();
    auto now = [&] { return static_cast<double>(SDL_GetPerformanceCounter() - start) / static_cast<double>(freq); };
    double last = now();
    std::int64_t frames = 0;
    bool quit = false;
    // Once a close is asked for, the app may keep the window a moment for a notice.
    std::optional<double> closeAt;
    // The first call runs the quit hook and fixes the deadline; later calls only compare against
    // it. If the hook returns 1.5 at second 10, this is true from 11.5 on; with 0 or less it is
    // true at once.
    auto closing = [&] {
        if (!closeAt) closeAt = now() + std::max(0.0, engine::Application::RunQuitHook());
        return now() >= *closeAt;
    };
    unsigned long long shownTitle = engine::Application::titleSerial();
    while (!quit) {
        // A negative maxFrames means no limit, and 0 runs no frame.
        if (run.maxFrames >= 0 && frames >= run.maxFrames) break;
        engine::FrameInput in;
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) quit = true;
            if (e.type == SDL_WINDOWEVENT) {
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_DISPLAY_CHANGED: updateGeometry(); break;
                    case SDL_WINDOWEVENT_MINIMIZED: engine.SetPaused(true); break;
                    case SDL_WINDOWEVENT_RESTORED: engine.SetPaused(false); break;
                    default: break;
                }
            }
            if (e.type == SDL_DROPFILE && e.drop.file) {
                const std::string path = e.drop.file;
                SDL_free(e.drop.file);
                const auto& drop = ScriptPlayer::dropHandler();
                // An empty optional means the app could not take the file yet, a non-empty text is
                // the reason for refusing it, and an empty text is passed over in silence.
                std::optional<std::string> why = drop ? drop(path) : std::optional<std::string>("this run takes no dropped files");
                if (!why)
                    engine::Log::Info("dropped {} before the app could take it", path);
                else if (!why->empty())
                    engine::Log::Warn("dropped {}: {}", path, *why);
            }
            if (e.type == SDL_APP_WILLENTERBACKGROUND) engine.SetPaused(true);
            if (e.type == SDL_APP_DIDENTERFOREGROUND) engine.SetPaused(false);
            input.Handle(e, in.events);
        }
        // closing() stands last so that the quit hook runs only once there is a reason to close.
        if ((quit || TerminationSignal() || closeAt) && closing()) break;
        // closeAt now remembers the request. Left true, the flag would end the loop before the
        // notice had its time.
        quit = false;
        double t = now();
        input.Tick(t, in.events);
        if (!driver->BeforeFrame(t, in.events) && closing()) break;
        if (closeAt) in.events = {};  // the notice is shown; nothing more is done
        // Comparing the counter tells of a new title without comparing texts; an empty title
        // brings back the one from the options.
        if (engine::Application::titleSerial() != shownTitle) {
            shownTitle = engine::Application::titleSerial();
            SDL_SetWindowTitle(window, engine::Application::title().empty() ? options_.title.c_str()
                                                                            : engine::Application::title().c_str());
        }
        // A long stall (a dragged window, a breakpoint) must not jump the app's clocks.
        in.deltaTime = std::clamp(t - last, 0.0, 0.25);
        in.realtime = t;
        last = t;
        engine.Frame(in);
        driver->AfterFrame();
        // Presenting comes after the engine has drawn and any screenshot is read, because SDL does
        // not keep the back buffer's contents past this call.
        SDL_RenderPresent(target->renderer());
        target->EndFrame();
        ++frames;
        if (engine::Application::quitRequested() && closing()) break;
        // Without vsync, or minimized, presenting may not wait, so the loop sleeps to hold about
        // 60 frames a second. A frame that took 4 ms leaves 12.67 ms, cut to a 12 ms delay.
        if (!vsynced || (SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED)) {
            double spent = now() - t;
            if (spent < 1.0 / 60.0) SDL_Delay(static_cast<Uint32>((1.0 / 60.0 - spent) * 1000.0));
        }
    }
    int code = driver->ScriptResult();
    engine.SetRenderer(nullptr);
    engine.Shutdown();
    driver.reset();
    // Both references are dropped here, the engine's and the local one, ahead of SDL_Quit.
    engine::AudioDevice::Install(nullptr);
    audio.reset();
    // Textures need their renderer and the renderer needs its window, hence fonts, target, window.
    fonts->ClearTextures();
    fonts.reset();
    target.reset();
    SDL_DestroyWindow(window);
    return code;
}

}  // namespace platform
