/*
 * Changes node properties or plain numbers over time. The Tween functions go through Start, which
 * finds or adds one TweenRunner component on the node and stores the tween there. The runner's
 * Update counts down delays, advances and eases each tween, and removes finished ones at the end.
 * Handles carry just an id: Index maps it to the runner, which searches its own list, so the entry
 * has to be erased when a tween ends or its runner dies.
 */
#include "engine/anim/tween.hpp"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/node.hpp"
#include "engine/core/time.hpp"
#include "engine/anim/tint_access.hpp"

namespace engine {

float ApplyEase(Ease ease, float t) {
    t = Mathf::Clamp01(t);
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2.0f - t);
        // The two halves mirror each other and meet at 0.5: t = 0.25 gives 0.125 and t = 0.75
        // gives 0.875.
        case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: {
            float u = 1.0f - t;
            return 1.0f - u * u * u;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4.0f * t * t * t;
            float u = -2.0f * t + 2.0f;
            // At t = 0.75, u is 0.5 and the result is 0.9375.
            return 1.0f - u * u * u / 2.0f;
        }
        case Ease::OutBack: {
            const float c1 = 1.70158f, c3 = c1 + 1.0f;
            float u = t - 1.0f;
            // At t = 0 the terms cancel to 0. At t = 0.5 the result is about 1.088, already past
            // the end, and it returns to 1 at t = 1.
            return 1.0f + c3 * u * u * u + c1 * u * u;
        }
    }
    return t;
}

namespace {

enum class Kind { Move, Scale, Fade, Value };

// begun means the start value is settled. done marks an entry that is finished but still in the
// list until the runner's next cleanup.
struct TweenData {
    std::uint64_t id = 0;
    Kind kind = Kind::Value;
    float duration = 0.0f;
    float elapsed = 0.0f;
    float delay = 0.0f;
    Ease ease = Ease::Linear;
    bool unscaled = false;
    bool begun = false;
    bool done = false;
    Vector3 from, to;  // Fade and Value use x only
    std::function<void(float)> value;
    std::function<void()> onComplete;
};

class TweenRunner;
std::unordered_map<std::uint64_t, TweenRunner*>& Index() {
    static std::unordered_map<std::uint64_t, TweenRunner*> m;
    return m;
}
// Starts at 1 because 0 is the id of an empty handle.
std::uint64_t nextId = 1;

float Alpha(Node& n) { return NodeTint(n).a; }

void SetAlpha(Node& n, float a) { SetNodeTintChannel(n, 3, a); }

// Runs the tweens of one node; made on demand and never copied with the node.
class TweenRunner : public BehaviourT<TweenRunner> {
public:
    // Removes the index entries that would otherwise point to a destroyed runner.
    ~TweenRunner() override {
        for (const auto& t : tweens_) Index().erase(t.id);
    }
    std::unique_ptr<Component> Clone() const override { return nullptr; }

    TweenData* Find(std::uint64_t id) {
        for (auto& t : tweens_)
            if (t.id == id && !t.done) return &t;
        return nullptr;
    }

    TweenHandle Add(TweenData d) {
        // A new tween of a property replaces the one already driving it.
        if (d.kind != Kind::Value)
            for (auto& t : tweens_)
                if (t.kind == d.kind && !t.done) Finish(t, false);
        d.id = nextId++;
        Index()[d.id] = this;
        tweens_.push_back(std::move(d));
        return TweenHandle(tweens_.back().id);
    }

    // Ends a tween once; a second call does nothing. With complete it first applies full progress,
    // and Begin comes before that because a tween still in its delay has not read its start value.
    void Finish(TweenData& t, bool complete) {
        if (t.done) return;
        if (complete) {
            Begin(t);
            Apply(t, 1.0f);
        }
        // Marked done and taken out of the index before the callback, so inside it the tween's own
        // handle is already inactive.
        t.done = true;
        Index().erase(t.id);
        if (complete && t.onComplete) {
            // Moved to a local because the callback may start a tween, which can move the vector's
            // storage and destroy the function while it runs.
            auto fn = std::move(t.onComplete);
            fn();
        }
    }

    int running() const {
        return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(), [](const TweenData& t) { return !t.done; }));
    }
    // The size is read on every pass, so tweens added by completion callbacks are finished too.
    void FinishAll(bool complete) {
        for (std::size_t i = 0; i < tweens_.size(); ++i) Finish(tweens_[i], complete);
    }

protected:
    void Update() override {
        // Completion callbacks may start or cancel tweens here, so walk by index over what existed.
        const std::size_t n = tweens_.size();
        for (std::size_t i = 0; i < n && i < tweens_.size(); ++i) {
            TweenData& t = tweens_[i];
            if (t.done) continue;
            float dt = t.unscaled ? Time::unscaledDeltaTime : Time::deltaTime;
            if (t.delay > 0.0f) {
                t.delay -= dt;
                if (t.delay > 0.0f) continue;
                // Time left over from the delay goes into the tween: a delay of 0.1 and a frame of
                // 0.25 leave 0.15.
                dt = -t.delay;
                t.delay = 0.0f;
            }
            Begin(t);
            t.elapsed += dt;
            // A zero duration always ends here, so the division below never sees zero.
            if (t.elapsed >= t.duration) {
                Finish(tweens_[i], true);
            } else {
                Apply(t, t.elapsed / t.duration);
            }
        }
        // Entries are erased only after the walk, because removing one earlier would shift the
        // indices. Tweens cancelled elsewhere also stay until this point.
        tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](const TweenData& t) { return t.done; }),
                      tweens_.end());
    }

private:
    // The start value is read on the first step after the delay, not when the tween is made, so
    // movement during the delay is taken into account.
    void Begin(TweenData& t) {
        if (t.begun) return;
        t.begun = true;
        Node& n = *node();
        switch (t.kind) {
            case Kind::Move: t.from = n.localPosition; break;
            case Kind::Scale: t.from = n.localScale; break;
            case Kind::Fade: t.from.x = Alpha(n); break;
            case Kind::Value: break;
        }
    }
    void Apply(TweenData& t, float progress) {
        // Eased progress can exceed 1 with OutBack, so a value going from 0 to 10 passes 10 before
        // it settles.
        float e = ApplyEase(t.ease, progress);
        auto lerp = [e](Vector3 a, Vector3 b) { return a + (b - a) * e; };
        Node& n = *node();
        switch (t.kind) {
            case Kind::Move: n.SetLocalPosition(lerp(t.from, t.to)); break;
            case Kind::Scale: n.SetLocalScale(lerp(t.from, t.to)); break;
            case Kind::Fade: SetAlpha(n, t.from.x + (t.to.x - t.from.x) * e); break;
            case Kind::Value:
                if (t.value) t.value(t.from.x + (t.to.x - t.from.x) * e);
                break;
        }
    }

    std::vector<TweenData> tweens_;
};

// Gives null for a missing node or one about to be destroyed. With create false, asking about a
// node does not add a runner to it.
TweenRunner* RunnerOf(Node* node, bool create) {
    if (!node || node->isPendingDestroy()) return nullptr;
    if (auto* r = node->GetComponent<TweenRunner>()) return r;
    return create ? node->AddComponent<TweenRunner>() : nullptr;
}

// The result points into the runner's vector. Use it at once, since adding a tween or the next
// cleanup can invalidate it.
TweenData* Lookup(std::uint64_t id, TweenRunner** runner = nullptr) {
    auto it = Index().find(id);
    if (it == Index().end()) return nullptr;
    if (runner) *runner = it->second;
    return it->second->Find(id);
}

TweenHandle Start(Node* node, Kind kind, Vector3 from, Vector3 to, float seconds, Ease ease,
                  std::function<void(float)> fn = nullptr) {
    TweenRunner* r = RunnerOf(node, true);
    // The empty handle has id 0, and calls on it have no effect.
    if (!r) return {};
    TweenData d;
    d.kind = kind;
    d.from = from;
    d.to = to;
    // Negative times count as zero, and such a tween still waits for the runner's next Update to
    // apply its end value.
    d.duration = std::max(0.0f, seconds);
    d.ease = ease;
    d.value = std::move(fn);
    // A Value tween gets its start from the caller, so there is nothing to read from the node.
    d.begun = kind == Kind::Value;
    return r->Add(std::move(d));
}

}  // namespace

bool TweenHandle::isActive() const { return id_ != 0 && Lookup(id_) != nullptr; }

void TweenHandle::Cancel(bool complete) const {
    TweenRunner* r = nullptr;
    if (TweenData* t = Lookup(id_, &r)) r->Finish(*t, complete);
}

// A tween holds one callback, so a second call replaces the first.
const TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) const {
    if (TweenData* t = Lookup(id_)) t->onComplete = std::move(fn);
    return *this;
}

// On a tween already under way this holds it in place for the given time, and then it goes on from
// its elapsed time.
const TweenHandle& TweenHandle::SetDelay(float seconds) const {
    if (TweenData* t = Lookup(id_)) t->delay = std::max(0.0f, seconds);
    return *this;
}

const TweenHandle& TweenHandle::SetUnscaled(bool unscaled) const {
    if (TweenData* t = Lookup(id_)) t->unscaled = unscaled;
    return *this;
}

TweenHandle Tween::Move(Node* node, Vector3 to, float seconds, Ease ease) {
    return Start(node, Kind::Move, {}, to, seconds, ease);
}

TweenHandle Tween::Scale(Node* node, Vector3 to, float seconds, Ease ease) {
    return Start(node, Kind::Scale, {}, to, seconds, ease);
}

TweenHandle Tween::Fade(Node* node, float toAlpha, float seconds, Ease ease) {
    // The target alpha travels in x, and the start is left empty because Begin reads it from the
    // node.
    return Start(node, Kind::Fade, {}, {toAlpha, 0, 0}, seconds, ease);
}

TweenHandle Tween::Value(Node* owner, float from, float to, float seconds, std::function<void(float)> fn, Ease ease) {
    return Start(owner, Kind::Value, {from, 0, 0}, {to, 0, 0}, seconds, ease, std::move(fn));
}

void Tween::CancelAll(Node* node, bool complete) {
    if (TweenRunner* r = RunnerOf(node, false)) r->FinishAll(complete);
}

int Tween::runningCount(Node* node) {
    TweenRunner* r = RunnerOf(node, false);
    return r ? r->running() : 0;
}

}  // namespace engine
