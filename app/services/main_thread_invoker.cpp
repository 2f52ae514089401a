#include "app/services/main_thread_invoker.hpp"

#include <exception>

#include "engine/core/log.hpp"
#include "engine/core/node.hpp"

namespace app {

MainThreadInvoker::Queue& MainThreadInvoker::Shared() {
    // Never destroyed: a library thread may still post while the process ends.
    static Queue* queue = new Queue;
    return *queue;
}

void MainThreadInvoker::Awake() {
    if (node()) engine::Node::DontDestroyOnLoad(node()->root());
}

void MainThreadInvoker::Post(Action action) {
    if (!action) return;
    Queue& q = Shared();
    std::lock_guard<std::mutex> guard(q.lock);
    q.actions.push_back(std::move(action));
}

std::size_t MainThreadInvoker::RunQueued() {
    Queue& q = Shared();
    std::size_t ran = 0;
    for (;;) {
        // The lock is held only for the swap, so an action may queue more without waiting on itself.
        std::deque<Action> batch;
        {
            std::lock_guard<std::mutex> guard(q.lock);
            batch.swap(q.actions);
        }
        if (batch.empty()) return ran;
        for (Action& a : batch) {
            ++ran;
            try {
                a();
            } catch (const std::exception& ex) {
                engine::Log::Error("queued action failed: {}", ex.what());
            }
        }
    }
}

std::size_t MainThreadInvoker::pendingCount() {
    Queue& q = Shared();
    std::lock_guard<std::mutex> guard(q.lock);
    return q.actions.size();
}

void MainThreadInvoker::Clear() {
    std::deque<Action> dropped;
    Queue& q = Shared();
    {
        std::lock_guard<std::mutex> guard(q.lock);
        dropped.swap(q.actions);
    }
}

}  // namespace app
