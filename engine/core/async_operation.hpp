#pragma once

#include <functional>
#include <vector>

namespace engine {

// Work that completes over several frames (a background scene load, a capture, a camera start).
// Routines can `co_await` a std::shared_ptr<AsyncOperation>; they resume on the first frame
// after it is done. The producer reports progress and completion; everyone else reads.
class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    // For scene loads: while false, the load stops at 0.9 and the new scene is not switched in.
    bool allowSceneActivation = true;

    // Called once when the operation completes (at once if it already has).
    void OnCompleted(std::function<void(AsyncOperation&)> fn) {
        if (done_) {
            fn(*this);
            return;
        }
        completed_.push_back(std::move(fn));
    }

    // Producer side. Progress never moves backwards.
    void SetProgress(float p) {
        if (p > progress_) progress_ = p > 1.0f ? 1.0f : p;
    }
    void Complete() {
        if (done_) return;
        progress_ = 1.0f;
        done_ = true;
        auto fns = std::move(completed_);
        for (auto& f : fns) f(*this);
    }

private:
    float progress_ = 0.0f;
    bool done_ = false;
    std::vector<std::function<void(AsyncOperation&)>> completed_;
};

}  // namespace engine
