#pragma once

#include <cstddef>
#include <functional>

#include "engine/core/component.hpp"
#include "engine/core/routine.hpp"

namespace engine {

// A component with a lifecycle. The engine calls, in this order:
//   Awake       once, when its node first is showing (at AddComponent if it already is);
//   OnEnable    every time it starts showing and is enabled, after Awake;
//   Start       once, before its first Update, on the frame after it first showed;
//   Update      every frame while showing and enabled, behaviours in creation order;
//   LateUpdate  after every Update of the frame;
//   OnDisable   every time it stops showing or is disabled, and before it is destroyed;
//   OnDestroy   when it (or its node) is destroyed, if it ever woke.
// Activating a subtree wakes parents before children, depth first; deactivating disables
// children before parents. OnApplicationPause and OnApplicationQuit reach behaviours of
// showing nodes.
//
// Routines belong to the behaviour that started them and stop when its node stops showing or it
// is destroyed. Disabling the behaviour alone (SetEnabled(false)) stops its Update, not its
// routines.
//
// A behaviour that points at nodes of its own subtree should look them up by name in Awake:
// Node::Instantiate copies pointer fields as they are, so a clone would still point into the original.
class Behaviour : public Component {
public:
    Behaviour() = default;
    Behaviour(const Behaviour& other) : Component(other), enabled_(other.enabled_) {}
    Behaviour& operator=(const Behaviour&) = delete;
    ~Behaviour() override;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // Showing and enabled: its Update runs.
    bool isActiveAndEnabled() const { return onEnabled_; }

    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();
    // Calls fn after `seconds` of scaled time, as a routine of this behaviour.
    RoutineHandle Invoke(std::function<void()> fn, double seconds);

    Behaviour* AsBehaviour() override { return this; }

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The empty defaults note that they ran, so the frame loop stops calling them: thousands of
    // behaviours (one per board cell) have no per-frame work.
    virtual void Update() { defaultUpdate_ = true; }
    virtual void LateUpdate() { defaultLateUpdate_ = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend class Node;
    friend class Engine;
    friend struct detail::RoutineTask;
    friend class RoutineScheduler;
    friend struct NodeAccess;

    // Brings the lifecycle up to date after the node started showing.
    void Shown();
    // Runs OnDisable if it was enabled, and stops routines when the node stopped showing.
    void Hidden(bool nodeHidden);

    bool enabled_ = true;
    bool awoken_ = false;
    bool onEnabled_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyed_ = false;
    int routineCount_ = 0;
    bool defaultUpdate_ = false;
    bool defaultLateUpdate_ = false;
    std::size_t slot_ = static_cast<std::size_t>(-1);
    std::size_t updateSlot_ = static_cast<std::size_t>(-1);
    std::size_t lateUpdateSlot_ = static_cast<std::size_t>(-1);
};

// Shorthand for app behaviours: class PixelArt : public engine::BehaviourT<PixelArt> { ... };
template <class Derived>
using BehaviourT = ComponentT<Derived, Behaviour>;

}  // namespace engine
