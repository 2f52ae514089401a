#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/math.hpp"

namespace engine {

class Node;

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, OutBack };

// 0..1 -> eased 0..1 (OutBack overshoots a little before settling at 1).
float ApplyEase(Ease ease, float t);

// A running tween, by id. Stale handles (finished or cancelled tweens) do nothing.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::uint64_t id) : id_(id) {}

    bool isActive() const;
    // Stops it where it is; with complete, jumps to the end value and runs the completion first.
    void Cancel(bool complete = false) const;
    // Runs once the tween reaches its end (not when cancelled without complete).
    const TweenHandle& OnComplete(std::function<void()> fn) const;
    const TweenHandle& SetDelay(float seconds) const;
    // Real time instead of scaled frame time (keeps going while the game's time is paused).
    const TweenHandle& SetUnscaled(bool unscaled = true) const;
    std::uint64_t id() const { return id_; }
    explicit operator bool() const { return isActive(); }

private:
    std::uint64_t id_ = 0;
};

// Tweens of node properties, stepped every frame while the node shows (paused while it does not)
// and dropped with the node. A new tween of the same kind on a node replaces the running one, so
// a fade-out started during a fade-in wins instead of fighting it.
struct Tween {
    // Local position.
    static TweenHandle Move(Node* node, Vector3 to, float seconds, Ease ease = Ease::OutQuad);
    // Local scale.
    static TweenHandle Scale(Node* node, Vector3 to, float seconds, Ease ease = Ease::OutQuad);
    // Alpha of every drawn part of the node (world renderers, interface images and texts).
    static TweenHandle Fade(Node* node, float toAlpha, float seconds, Ease ease = Ease::Linear);
    // Any number, handed to fn every step; it lives as long as `owner` does.
    static TweenHandle Value(Node* owner, float from, float to, float seconds, std::function<void(float)> fn,
                             Ease ease = Ease::Linear);
    // Cancels every tween on the node.
    static void CancelAll(Node* node, bool complete = false);
    static int runningCount(Node* node);
};

}  // namespace engine
