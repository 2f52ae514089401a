/*
 * Drives a behaviour's lifecycle callbacks and ties its routines to it. Shown and Hidden bring the
 * state up to date when the node or the enabled flag changes, and tell the engine so its update
 * lists follow. Start is not called here but queued for the engine's frame loop.
 */
#include "engine/core/behaviour.hpp"

#include "engine/core/engine_internals.hpp"
#include "engine/core/node.hpp"

namespace engine {

Behaviour::~Behaviour() {
    Engine* e = Engine::current();
    if (!e) return;
    auto& w = e->internals();
    if (routineCount_ > 0) w.routines.Forget(this);
    w.Unregister(this);
}

void Behaviour::Shown() {
    if (destroyed_ || !node() || !node()->activeInHierarchy()) return;
    if (!awoken_) {
        // Set before the call, so that showing the node again from inside Awake does not wake it
        // twice.
        awoken_ = true;
        SafeCall(this, "Awake", [this] { Awake(); });
    }
    // Awake may have disabled, destroyed or hidden this behaviour, so everything is tested again.
    if (enabled_ && !onEnabled_ && !destroyed_ && node()->activeInHierarchy()) {
        onEnabled_ = true;
        World().Switched(this);
        if (!started_ && !startQueued_) {
            startQueued_ = true;
            World().pendingStart.push_back(this);
        }
        SafeCall(this, "OnEnable", [this] { OnEnable(); });
    }
}

void Behaviour::Hidden(bool nodeHidden) {
    if (onEnabled_) {
        onEnabled_ = false;
        World().Switched(this);
        SafeCall(this, "OnDisable", [this] { OnDisable(); });
    }
    // Disabling alone passes false and leaves routines running.
    if (nodeHidden && routineCount_ > 0) World().routines.StopAll(this);
}

void Behaviour::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (node()) node()->MarkChanged();
    // Before Awake only the flag changes; Shown reads it when the node first shows.
    if (!node() || !node()->activeInHierarchy() || !awoken_ || destroyed_) return;
    if (on)
        Shown();
    else
        Hidden(false);
}

RoutineHandle Behaviour::StartCoroutine(Routine routine) {
    if (!routine.valid()) return {};
    if (!node() || !node()->activeInHierarchy() || destroyed_ || isPendingDestroy()) {
        Log::Warn("{} on {}: routine not started because the node is not showing", typeName(), name());
        return {};
    }
    return World().routines.Start(this, std::move(routine));
}

void Behaviour::StopCoroutine(RoutineHandle handle) {
    if (handle && Engine::current()) World().routines.Stop(this, handle);
}

void Behaviour::StopAllCoroutines() {
    if (routineCount_ > 0 && Engine::current()) World().routines.StopAll(this);
}

namespace {
// Both parameters are taken by value, so the coroutine keeps its own copies across the wait.
Routine InvokeAfter(std::function<void()> fn, double seconds) {
    co_await WaitForSeconds(seconds);
    if (fn) fn();
}
}  // namespace

RoutineHandle Behaviour::Invoke(std::function<void()> fn, double seconds) {
    return StartCoroutine(InvokeAfter(std::move(fn), seconds));
}

}  // namespace engine
