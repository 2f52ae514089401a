#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/input.hpp"

namespace engine {

class Behaviour;
class Component;
class Node;
class Scene;
class RoutineScheduler;
struct SceneManagerState;

// What the platform hands the engine for one frame.
struct FrameInput {
    double deltaTime = 1.0 / 60.0;  // real seconds since the previous frame
    double realtime = -1.0;         // platform clock in seconds; negative: previous + deltaTime
    InputEvents events;
};

// Points in the frame where other modules plug in their work.
enum class FramePhase {
    AfterInput,       // input processors, e.g. the interface event system
    AfterLateUpdate,  // layout, animation sampling and the like
    Render,           // after the renderer callback: drawing-related hooks
    EndOfFrame,       // after routines waiting for the end of frame
};

// The engine instance: owns the scenes, the lifecycle bookkeeping and the frame loop. One exists
// at a time (the platform or the test's HeadlessRunner makes it); Time, Input, Screen and
// SceneManager are its static faces.
//
// One frame: Time and Input advance -> AfterInput hooks -> Start of behaviours that showed before
// this frame -> Update (creation order) -> LateUpdate -> AfterLateUpdate hooks -> routines waiting
// on time, the next frame, a predicate or an operation -> renderer -> Render hooks -> routines
// waiting for the end of frame -> EndOfFrame hooks -> deferred destroys -> scene loads.
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The running engine, or null.
    static Engine* current() { return current_; }

    void Frame(const FrameInput& input);
    bool inFrame() const { return inFrame_; }

    // Platform lifecycle: OnApplicationPause(paused) to behaviours of showing nodes (only on change).
    void SetPaused(bool paused);
    // OnApplicationQuit to behaviours of showing nodes, then every scene is torn down
    // (OnDisable, OnDestroy). Also done by the destructor if not called before.
    void Shutdown();

    void SetRenderer(std::function<void()> render) { renderer_ = std::move(render); }
    int AddHook(FramePhase phase, std::function<void()> fn, int order = 0);
    void RemoveHook(int id);

    // Bookkeeping visible to tests and benchmarks.
    std::size_t behaviourCount() const;
    std::size_t runningRoutineCount() const;

    // Engine-internal plumbing used by Node, Behaviour and SceneManager.
    struct Internals;
    Internals& internals() { return *in_; }

private:
    void RunHooks(FramePhase phase);
    void ProcessDestroys();

    static inline Engine* current_ = nullptr;
    std::unique_ptr<Internals> in_;
    std::function<void()> renderer_;
    bool inFrame_ = false;
    bool shutDown_ = false;
};

// Engine code on the stack outside the frame loop, such as a widget raising its event when a test
// or the platform presses it directly: a plain scene load asked for meanwhile waits for the end of
// the frame instead of tearing down the widget while its event is still running.
class DispatchScope {
public:
    DispatchScope();
    ~DispatchScope();
    DispatchScope(const DispatchScope&) = delete;
    DispatchScope& operator=(const DispatchScope&) = delete;

private:
    Engine* engine_;
};

}  // namespace engine
