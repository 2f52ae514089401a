#pragma once

// Bookkeeping shared by the engine's own sources. Not for app code.

#include <coroutine>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/routine.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_manager.hpp"

namespace engine {

namespace detail {
struct RoutineTask {
    std::uint64_t id = 0;
    Behaviour* owner = nullptr;
    Routine::Handle root;
    WaitRequest wait;
    std::coroutine_handle<> resumeAt;
    double until = 0.0;
    std::int64_t readyFrame = 0;
    bool running = false;
    bool cancelled = false;
    bool finished = false;
};
}  // namespace detail

class RoutineScheduler {
public:
    ~RoutineScheduler() { Clear(); }
    RoutineHandle Start(Behaviour* owner, Routine routine);
    void Stop(Behaviour* owner, RoutineHandle handle);
    void StopAll(Behaviour* owner);
    // Stops the owner's routines and drops every reference to it (it is being deleted).
    void Forget(Behaviour* owner);
    // Resumes the routines whose wait is over: the frame phase or the end-of-frame phase.
    void ResumeDue(bool endOfFrame);
    void Clear();
    std::size_t runningCount() const;
    void Suspend(detail::RoutineTask* task, std::coroutine_handle<> at, detail::WaitRequest request);

private:
    void Run(detail::RoutineTask& t, std::coroutine_handle<> at);
    void Cancel(detail::RoutineTask& t);
    void Finish(detail::RoutineTask& t);
    void Compact();
    std::vector<std::unique_ptr<detail::RoutineTask>> tasks_;
    std::uint64_t nextId_ = 1;
    int resuming_ = 0;
};

enum class EnginePhase { Idle, Input, Start, Update, LateUpdate, Routines, Render, EndOfFrame, Cleanup };

struct SceneLoad {
    int index = -1;
    std::shared_ptr<AsyncOperation> op;  // null for a plain LoadScene
    std::unique_ptr<Scene> scene;
    std::deque<std::function<void(SceneBuild&)>> steps;
    int stepsDone = 0;
    bool started = false;
    bool built = false;
};

struct SceneManagerState {
    struct Entry {
        std::string name;
        SceneBuilder builder;
    };
    using Load = SceneLoad;
    std::vector<Entry> entries;
    std::deque<Load> loads;
    std::string buildFailure;  // the first scene build step that threw, with its reason
    struct Callback {
        int id;
        std::function<void(const SceneInfo&)> fn;
    };
    std::vector<Callback> loaded;
    int nextCallback = 1;
    bool processing = false;
};

struct Engine::Internals {
    std::vector<std::unique_ptr<Scene>> scenes;  // [0] is the persistent scene
    Scene* persistent = nullptr;
    Scene* active = nullptr;
    Scene* building = nullptr;

    std::vector<Behaviour*> behaviours;  // creation order; null where one was destroyed
    std::size_t holes = 0;
    // The behaviours whose Update / LateUpdate may do something, in creation order; null where one
    // was destroyed or turned out to have only the empty default. `on` mirrors, a byte each,
    // which of them show and are enabled, so a pass skips hidden ones (a parked pool of thousands)
    // eight at a time without touching them.
    struct PhaseList {
        std::vector<Behaviour*> list;
        std::vector<std::uint8_t> on;
        std::size_t holes = 0;
    };
    PhaseList updates;
    PhaseList lateUpdates;
    std::vector<Behaviour*> pendingStart;
    std::vector<Node*> destroyNodes;
    std::vector<Component*> destroyComponents;

    RoutineScheduler routines;
    SceneManagerState sceneState;

    EnginePhase phase = EnginePhase::Idle;
    int dispatchDepth = 0;  // lifecycle callbacks currently on the stack
    bool paused = false;

    struct Hook {
        int id;
        FramePhase phase;
        int order;
        std::function<void()> fn;
    };
    std::vector<Hook> hooks;
    int nextHook = 1;

    Scene* CreationScene() const { return building ? building : active; }
    void Register(Behaviour* b);
    void Unregister(Behaviour* b);
    // The behaviour started or stopped showing-and-enabled.
    void Switched(Behaviour* b);
    void CompactBehaviours();
    // Plain loads may run at once only when nothing of the engine is on the stack.
    bool quiescent(const Engine& e) const { return !e.inFrame() && dispatchDepth == 0; }
};

// Runs one lifecycle hook; an exception is logged and swallowed so one faulty behaviour cannot
// take the frame loop down.
template <class F>
void SafeCall(Component* c, const char* hook, F&& f) {
    Engine* e = Engine::current();
    if (e) ++e->internals().dispatchDepth;
    try {
        f();
    } catch (const std::exception& ex) {
        Log::Error("{} of {} failed: {}", hook, c ? c->typeName() : std::string("?"), ex.what());
    } catch (...) {
        Log::Error("{} of {} failed", hook, c ? c->typeName() : std::string("?"));
    }
    if (e) --e->internals().dispatchDepth;
}

// The engine's back door into nodes and behaviours.
struct NodeAccess {
    static void DestroyNow(Node* n);
    static void DestroyComponentNow(Component* c);
    // Destroys every root of the scene at once (and whatever their callbacks add to it).
    static void TearDown(Scene* s);
    static void Refresh(Node* n) { n->RefreshShowing(); }
    static bool Awake(const Behaviour* b) { return b->awoken_ && !b->destroyed_; }
    static bool Updatable(const Behaviour* b) { return b->onEnabled_ && b->started_ && !b->pendingDestroy_; }
    static void Update(Behaviour* b) { b->Update(); }
    static void LateUpdate(Behaviour* b) { b->LateUpdate(); }
    static void Pause(Behaviour* b, bool paused) { b->OnApplicationPause(paused); }
    static void Quit(Behaviour* b) { b->OnApplicationQuit(); }
    static void StartIfDue(Behaviour* b) {
        b->startQueued_ = false;
        if (b->onEnabled_ && !b->started_ && !b->pendingDestroy_) {
            b->started_ = true;
            SafeCall(b, "Start", [b] { b->Start(); });
        }
    }
    static void MarkPending(Node& n) {
        n.pendingDestroy_ = true;
        for (auto& c : n.components_) c->pendingDestroy_ = true;
        for (auto& ch : n.children_) MarkPending(*ch);
    }
};

// The running engine's bookkeeping. Nodes and behaviours need a running engine.
inline Engine::Internals& World() {
    Engine* e = Engine::current();
    if (!e) throw std::logic_error("no engine is running: create an Engine (or a HeadlessRunner) first");
    return e->internals();
}

}  // namespace engine
