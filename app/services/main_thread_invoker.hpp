#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

#include "engine/core/behaviour.hpp"
#include "engine/core/instance_slot.hpp"

namespace app {

// Runs actions handed over from any thread on the interface thread, once per frame, in the order
// they were queued. Outside libraries answer on threads of their own; their answers go through
// here before they touch app state.
class MainThreadInvoker : public engine::BehaviourT<MainThreadInvoker>, public engine::InstanceSlot<MainThreadInvoker> {
public:
    static constexpr engine::Instance<MainThreadInvoker> _instance{};

    using Action = std::function<void()>;

    MainThreadInvoker() = default;
    MainThreadInvoker(const MainThreadInvoker& other)
        : engine::BehaviourT<MainThreadInvoker>(other), engine::InstanceSlot<MainThreadInvoker>(other) {}

    // Safe from any thread. Actions queued while no invoker exists wait for the next one.
    void AddActionToQueue(Action action) { Post(std::move(action)); }
    static void Post(Action action);

    // Runs every queued action, also those queued by the actions themselves. Returns how many ran.
    static std::size_t RunQueued();
    static std::size_t pendingCount();
    // Drops whatever waits; for tests and the end of a run.
    static void Clear();

protected:
    // One invoker serves the whole run.
    void Awake() override;
    void Update() override { RunQueued(); }

private:
    struct Queue {
        std::mutex lock;
        std::deque<Action> actions;
    };
    static Queue& Shared();
};

}  // namespace app
