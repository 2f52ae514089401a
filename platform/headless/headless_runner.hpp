#pragma once

#include <chrono>
#include <filesystem>
#include <memory>

#include "engine/core/engine.hpp"
#include "engine/core/input.hpp"
#include "engine/core/wall_clock.hpp"
#include "platform/headless/headless_loop.hpp"

namespace platform {

// Drives the engine on the headless loop's virtual clock with scripted touches and keys: the
// tests' and the benches' harness. Creating one creates the engine (one at a time).
//
// Coordinates are the engine's screen pixels: origin at the bottom-left, y up (engine/core/input.hpp).
// Touch and key calls queue events for the next frame; RunFrames delivers them.
// The wall clock is virtual and fixed (2024-06-01 12:00 UTC, offset 0) until a test moves it.
class HeadlessRunner {
public:
    explicit HeadlessRunner(int width = 1080, int height = 1920, float dpi = 440.0f);
    ~HeadlessRunner();
    HeadlessRunner(const HeadlessRunner&) = delete;
    HeadlessRunner& operator=(const HeadlessRunner&) = delete;

    engine::Engine& engine() { return *engine_; }

    void RunFrames(int count, double dt = 1.0 / 60.0);
    // Frames of dt until at least `seconds` of virtual time have passed.
    void RunSeconds(double seconds, double dt = 1.0 / 60.0);
    // One frame: the one place time and queued input reach the engine.
    void Step(double dt = 1.0 / 60.0);

    void TouchDown(int id, float x, float y);
    void TouchMove(int id, float x, float y);
    void TouchUp(int id);
    void TouchCancel(int id);
    // Down, one frame, up, one frame: after it the app has seen Began and then Ended.
    void Tap(float x, float y, int id = 0);
    void KeyDown(engine::KeyCode key);
    void KeyUp(engine::KeyCode key);
    // The device back key: pressed and released, delivered with the next frame.
    void PressBack();
    void TypeText(const std::string& utf8);
    void Pause(bool paused) { engine_->SetPaused(paused); }

    // Virtual real time since start (sum of frame times).
    double realtime() const { return loop_->realtime(); }

    void SetWallTime(engine::WallClock::TimePoint t) { wallTime_ = t; }
    void AdvanceWallTime(std::chrono::seconds d) { wallTime_ += d; }
    void SetLocalOffsetSeconds(int s) { localOffset_ = s; }

    // Points the data folder (and Application::persistentDataPath) at a fresh folder removed when
    // the runner goes.
    const std::filesystem::path& UseTempDataDir();
    void SetDataDir(const std::filesystem::path& dir);

private:
    void Release(int id, engine::PointerEvent::Kind kind);
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<HeadlessLoop> loop_;
    engine::InputEvents pending_;
    std::vector<std::pair<int, engine::Vector2>> lastTouchPos_;
    engine::WallClock::TimePoint wallTime_;
    int localOffset_ = 0;
    std::filesystem::path tempDir_;
};

}  // namespace platform
