/*
 * Plays scripted input into an engine on virtual time. Touch, key and text calls only add to one
 * pending batch, which the next step moves into the loop, so input reaches the engine only when a
 * frame follows it. Screen size, wall clock and data folder are process-wide settings, put in
 * place here for the engine to read.
 */
#include "platform/headless/headless_runner.hpp"

#include <algorithm>
#include <random>
#include <system_error>

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/screen.hpp"
#include "engine/core/time.hpp"
#include "engine/io/data_folder.hpp"

namespace platform {

using engine::PointerEvent;
using engine::Vector2;

HeadlessRunner::HeadlessRunner(int width, int height, float dpi) {
    engine::Screen::Set(width, height, dpi);
    engine::Application::isHeadless = true;
    wallTime_ = engine::WallClock::TimePoint{std::chrono::seconds{1717243200}};  // 2024-06-01 12:00 UTC
    // The lambdas read this object's members at each call, so a changed wall time or offset shows
    // at once. They also tie the provider to this runner's lifetime.
    engine::WallClock::SetProvider([this] { return wallTime_; }, [this] { return localOffset_; });
    engine_ = std::make_unique<engine::Engine>();
    loop_ = std::make_unique<HeadlessLoop>(*engine_);
}

HeadlessRunner::~HeadlessRunner() {
    // The loop holds a reference to the engine, so it goes first. The clock provider stays until
    // the engine is gone, in case its teardown asks for the time.
    loop_.reset();
    engine_.reset();
    engine::WallClock::ResetProvider();
    // Set only by UseTempDataDir, so a folder given to SetDataDir is never deleted.
    if (!tempDir_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(tempDir_, ec);
        engine::Application::SetPersistentDataPath("");
        engine::DataFolder::Reset();
    }
}

void HeadlessRunner::Step(double dt) {
    engine::InputEvents events = std::move(pending_);
    // A moved-from batch may still hold events; clearing it keeps them from being delivered twice.
    pending_.Clear();
    loop_->Step(std::move(events), dt);
}

void HeadlessRunner::RunFrames(int count, double dt) {
    for (int i = 0; i < count; ++i) Step(dt);
}

void HeadlessRunner::RunSeconds(double seconds, double dt) {
    // The small slack absorbs rounding: sixty steps of 1/60 s can sum to just under 1.0, which
    // would otherwise cost a 61st frame. The loop ends only if dt is above zero.
    double end = engine::Time::unscaledTime + seconds - 1e-9;
    while (engine::Time::unscaledTime < end) Step(dt);
}

void HeadlessRunner::TouchDown(int id, float x, float y) {
    pending_.pointers.push_back({PointerEvent::Kind::Down, id, {x, y}});
    // Keeps one position per id, even when an id goes down twice without a release.
    std::erase_if(lastTouchPos_, [id](const auto& p) { return p.first == id; });
    lastTouchPos_.push_back({id, {x, y}});
}

void HeadlessRunner::TouchMove(int id, float x, float y) {
    pending_.pointers.push_back({PointerEvent::Kind::Move, id, {x, y}});
    for (auto& p : lastTouchPos_)
        if (p.first == id) p.second = {x, y};
}

// Callers give no position, so the last known one is used: down at (10, 20), moved to (30, 40),
// released at (30, 40).
void HeadlessRunner::Release(int id, PointerEvent::Kind kind) {
    Vector2 at;
    for (auto& p : lastTouchPos_)
        if (p.first == id) at = p.second;
    pending_.pointers.push_back({kind, id, at});
    std::erase_if(lastTouchPos_, [id](const auto& p) { return p.first == id; });
}

void HeadlessRunner::TouchUp(int id) { Release(id, PointerEvent::Kind::Up); }
void HeadlessRunner::TouchCancel(int id) { Release(id, PointerEvent::Kind::Cancel); }

void HeadlessRunner::Tap(float x, float y, int id) {
    TouchDown(id, x, y);
    Step();
    TouchUp(id);
    Step();
}

void HeadlessRunner::KeyDown(engine::KeyCode key) { pending_.keysDown.push_back(key); }
void HeadlessRunner::KeyUp(engine::KeyCode key) { pending_.keysUp.push_back(key); }

void HeadlessRunner::PressBack() {
    KeyDown(engine::KeyCode::Escape);
    KeyUp(engine::KeyCode::Escape);
}

void HeadlessRunner::TypeText(const std::string& utf8) { pending_.text += utf8; }

const std::filesystem::path& HeadlessRunner::UseTempDataDir() {
    if (tempDir_.empty()) {
        std::random_device rd;
        auto base = std::filesystem::temp_directory_path();
        for (int attempt = 0; attempt < 100; ++attempt) {
            auto candidate = base / ("pixelart-test-" + std::to_string(rd()) + std::to_string(attempt));
            std::error_code ec;
            // False for a folder that already exists, so another's folder is never adopted and
            // later removed; the next attempt tries a new name.
            if (std::filesystem::create_directory(candidate, ec)) {
                tempDir_ = candidate;
                break;
            }
        }
        if (tempDir_.empty()) engine::Log::Error("could not make a temporary data folder in {}", base.string());
    }
    // Both names of the data folder move together, so saved lists land in the test's folder too.
    engine::Application::SetPersistentDataPath(tempDir_.string());
    if (!tempDir_.empty()) engine::DataFolder::Set(tempDir_);
    return tempDir_;
}

void HeadlessRunner::SetDataDir(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    engine::Application::SetPersistentDataPath(dir.string());
    engine::DataFolder::Set(dir);
}

}  // namespace platform
