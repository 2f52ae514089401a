#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/input.hpp"

namespace platform {

// One line of a run script. Coordinates are reference-canvas units: 1080 x 1920 unless a
// `canvas W H` line said otherwise, origin at the top-left corner, scaled to the drawable area
// when played.
struct ScriptCommand {
    enum class Kind { Wait, Frames, Tap, Down, Move, Up, Pinch, KeyBack, Key, Screenshot, State, Quit, Canvas, Type, Open, Device, Background, Foreground, Ready, Drop, Pick };
    Kind kind = Kind::Frames;
    int line = 0;
    double seconds = 0.0;      // wait
    long long frames = 0;      // frames
    int id = 0;                // down, move, up
    float x = 0.0f, y = 0.0f;  // tap, down, move, pinch
    float factor = 1.0f;       // pinch: above 1 spreads the fingers (zooms in)
    std::string path;          // screenshot, state, drop, pick; type: the text
    bool cancel = false;       // pick: the picker is cancelled
    float canvasWidth = 0.0f, canvasHeight = 0.0f;  // canvas
    int category = 0;          // open: category code
    int index = 0;             // open: picture index
    std::string name;          // device: the entry point; its argument is in `path`
    engine::KeyCode key = engine::KeyCode::None;  // key (other than back)
    bool shift = false;                           // key: held with Shift
};

struct ScriptError {
    int line = 0;  // 0 when the file itself is the problem
    std::string message;
};

class Script {
public:
    static constexpr float kCanvasWidth = 1080.0f;
    static constexpr float kCanvasHeight = 1920.0f;
    static constexpr int kMaxTouchId = 99;  // higher ids are left to the player's own gestures
    static constexpr std::size_t kMaxScriptBytes = std::size_t{4} << 20;
    // Every command ends: an hour of waiting, an hour of frames at 60 a second.
    static constexpr double kMaxWaitSeconds = 3600.0;
    static constexpr long long kMaxFrames = 3600LL * 60;

    // One command per line; blank lines and lines starting with '#' are skipped. The first
    // unknown or malformed line stops parsing and is reported.
    static std::optional<Script> Parse(std::string_view text, ScriptError* error);
    static std::optional<Script> Load(const std::filesystem::path& file, ScriptError* error);

    const std::vector<ScriptCommand>& commands() const { return commands_; }

private:
    std::vector<ScriptCommand> commands_;
};

// Plays a script one frame at a time against whatever drives the frames: before each frame the
// host asks what to feed in, after a frame that was to be captured it reports the outcome.
// Time-based commands use the host's clock, so a script runs the same on the virtual clock and
// in a real window.
class ScriptPlayer {
public:
    // How long a tap holds the finger down: long enough for the board to take it as a press.
    static constexpr double kTapHoldSeconds = 0.1;
    static constexpr int kPinchFrames = 10;
    static constexpr float kPinchHalfSpan = 150.0f;  // reference units from the centre to a finger

    struct Frame {
        bool quit = false;              // end the run now, before this frame
        std::optional<std::string> screenshot;  // draw this frame into a PNG at this path
        std::optional<bool> pause;      // the app goes to the background (true) or comes back
        std::optional<std::string> state;       // after this frame, write what is shown as JSON here
    };

    explicit ScriptPlayer(Script script);

    // What `open CATEGORY INDEX` does: the app opens that picture as a tap on its tile would and
    // returns "" or why it could not, or nothing while it is not ready to open pictures yet (the
    // command then waits a frame, up to kOpenWaitFrames). Without a handler the command fails.
    using OpenPictureFn = std::function<std::optional<std::string>(int category, int index)>;
    static constexpr int kOpenWaitFrames = 600;
    static void SetOpenPictureHandler(OpenPictureFn fn) { OpenHandler() = std::move(fn); }
    // What `device NAME ARG` does: calls the device side's entry point NAME with ARG, as the phone
    // would; "" or why it could not, or nothing while the app is not ready (it then waits like
    // `open`). Without a handler the command fails.
    using DeviceCallFn = std::function<std::optional<std::string>(const std::string& name, const std::string& argument)>;
    static void SetDeviceCallHandler(DeviceCallFn fn) { DeviceHandler() = std::move(fn); }
    // A file dropped on the window (also what `drop PATH` does): "" when taken, why not, or
    // nothing while the app cannot take one yet (the command then waits like `open`).
    using DropFn = std::function<std::optional<std::string>(const std::string& path)>;
    static void SetDropHandler(DropFn fn) { DropHandler() = std::move(fn); }
    static const DropFn& dropHandler() { return DropHandler(); }
    // What `pick PATH` and `pick cancel` do: answers the open picture picker with a path or a
    // cancel (nullopt): "" when answered, why not, or nothing while no picker is open (the
    // command waits like `open`).
    using PickFn = std::function<std::optional<std::string>(const std::optional<std::string>& path)>;
    static void SetPickHandler(PickFn fn) { PickHandler() = std::move(fn); }
    // What `ready` waits for (up to kOpenWaitFrames frames): true once the app is past its
    // start-up screens. Without a handler the app counts as ready.
    static void SetReadyHandler(std::function<bool()> fn) { ReadyHandler() = std::move(fn); }

    // Adds this frame's scripted input to `events`. `now` is the clock the frames run on, in
    // seconds; width and height are the drawable area in pixels.
    Frame BeforeFrame(double now, int screenWidth, int screenHeight, engine::InputEvents& events);
    // The screenshot asked for by the last frame was written, or failed with `message`.
    void ScreenshotDone(bool ok, const std::string& message = {});
    // The state asked for by the last frame was written, or failed with `message`.
    void StateDone(bool ok, const std::string& message = {});

    // Every command ran (a `quit` also counts).
    bool finished() const { return pc_ >= commands_.size() || failed_; }
    bool failed() const { return failed_; }
    const ScriptError& error() const { return error_; }

private:
    static OpenPictureFn& OpenHandler() {
        static OpenPictureFn fn;
        return fn;
    }
    static std::function<bool()>& ReadyHandler() {
        static std::function<bool()> fn;
        return fn;
    }
    static DeviceCallFn& DeviceHandler() {
        static DeviceCallFn fn;
        return fn;
    }
    static DropFn& DropHandler() {
        static DropFn fn;
        return fn;
    }
    static PickFn& PickHandler() {
        static PickFn fn;
        return fn;
    }
    // Runs a handler's answer: done, failed, or another frame of waiting.
    bool Waited(const ScriptCommand& c, const std::optional<std::string>& why, const char* notReady);
    engine::Vector2 ToScreen(float x, float y) const;
    float canvasWidth_ = Script::kCanvasWidth, canvasHeight_ = Script::kCanvasHeight;
    bool IsDown(int id) const;
    void Fail(const ScriptCommand& c, std::string message);
    void Next();

    std::vector<ScriptCommand> commands_;
    std::size_t pc_ = 0;
    bool started_ = false;  // the current command has begun its frames
    double deadline_ = 0.0;
    long long remaining_ = 0;
    int stage_ = 0;
    bool awaitingShot_ = false;
    bool awaitingState_ = false;
    int width_ = 0, height_ = 0;
    int tapId_ = 0;
    std::vector<std::pair<int, engine::Vector2>> down_;  // scripted touches held, at their last point
    bool failed_ = false;
    ScriptError error_;
};

class HeadlessRunner;

// What the `state` command writes: a JSON document describing what a person sees. The app
// installs it; without one the command fails. Returns the document's text.
using StateDescriber = std::function<std::string()>;
void SetStateDescriber(StateDescriber describer);
// Writes the description to `path` whole (temporary file, then rename). False, with the reason
// in `error`, when there is no describer or the file cannot be written.
bool WriteState(const std::string& path, std::string& error);

// Plays a whole script on a runner's virtual clock, frame by frame, until it ends, quits, fails
// or `maxFrames` frames have run. A runner draws nothing, so screenshots go to `screenshot`
// (false with a reason fails the command); without one they fail. True when nothing failed.
using ScreenshotFn = std::function<bool(const std::string& path, std::string& error)>;
bool PlayScript(HeadlessRunner& runner, ScriptPlayer& player, const ScreenshotFn& screenshot = {},
                long long maxFrames = 1'000'000);

}  // namespace platform
