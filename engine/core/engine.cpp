/*
 * Runs the frame loop, the behaviour registry, destruction and shutdown. Frame goes in a fixed
 * order: input, queued Start calls, Update, LateUpdate, routines, drawing, routines again, then
 * cleanup, with hooks at set points between. The update passes walk lists of behaviours with
 * parallel on/off flags. Removal leaves a null hole, because entries must not shift while a pass
 * is indexing them, and cleanup squeezes the holes out. Destroy requests wait in queues that
 * ProcessDestroys empties during cleanup and shutdown.
 */
#include "engine/core/engine.hpp"

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "engine/core/application.hpp"
#include "engine/core/engine_internals.hpp"
#include "engine/core/time.hpp"

namespace engine {


namespace {

// Records the index in the behaviour, so later switches and removals need no search. The list and
// its flags must stay the same length.
void AddTo(Engine::Internals::PhaseList& p, Behaviour* b, std::size_t& slot, bool on) {
    slot = p.list.size();
    p.list.push_back(b);
    p.on.push_back(on);
}

void DropFrom(Engine::Internals::PhaseList& p, Behaviour* b, std::size_t& slot) {
    // The slot counts only if the entry there is still b, so dropping twice does not count a
    // second hole.
    if (slot < p.list.size() && p.list[slot] == b) {
        p.list[slot] = nullptr;
        p.on[slot] = 0;
        ++p.holes;
    }
    slot = static_cast<std::size_t>(-1);
}

void SetOn(Engine::Internals::PhaseList& p, Behaviour* b, std::size_t slot, bool on) {
    if (slot < p.list.size() && p.list[slot] == b) p.on[slot] = on;
}

// Squeezes out the holes once they are a quarter of the list, keeping creation order.
template <class Slot>
void Compact(std::vector<Behaviour*>& list, std::size_t& holes, Slot slotOf, std::vector<std::uint8_t>* on = nullptr) {
    // Both limits must be met: 64 holes compact a list of 256 entries but not one of 257.
    if (holes < 64 || holes * 4 < list.size()) return;
    std::size_t w = 0;
    for (std::size_t r = 0; r < list.size(); ++r) {
        Behaviour* b = list[r];
        if (!b) continue;
        // w never passes r, so entries move down without overwriting unread ones. The stored slot
        // must follow the move or later lookups would miss.
        slotOf(b) = w;
        if (on) (*on)[w] = (*on)[r];
        list[w++] = b;
    }
    list.resize(w);
    if (on) on->resize(w);
    holes = 0;
}

void Compact(Engine::Internals::PhaseList& p, std::size_t Behaviour::*slot) {
    Compact(p.list, p.holes, [slot](Behaviour* b) -> std::size_t& { return b->*slot; }, &p.on);
}

}  // namespace

void Engine::Internals::Register(Behaviour* b) {
    // Registering again is a no-op while the behaviour still holds its slot.
    if (b->slot_ < behaviours.size() && behaviours[b->slot_] == b) return;
    b->slot_ = behaviours.size();
    behaviours.push_back(b);
    // A behaviour already known to have only the empty default stays out of that phase's list.
    if (!b->defaultUpdate_) AddTo(updates, b, b->updateSlot_, b->onEnabled_);
    if (!b->defaultLateUpdate_) AddTo(lateUpdates, b, b->lateUpdateSlot_, b->onEnabled_);
}

void Engine::Internals::Switched(Behaviour* b) {
    SetOn(updates, b, b->updateSlot_, b->onEnabled_);
    SetOn(lateUpdates, b, b->lateUpdateSlot_, b->onEnabled_);
}

void Engine::Internals::Unregister(Behaviour* b) {
    if (b->slot_ < behaviours.size() && behaviours[b->slot_] == b) {
        behaviours[b->slot_] = nullptr;
        ++holes;
    }
    b->slot_ = static_cast<std::size_t>(-1);
    DropFrom(updates, b, b->updateSlot_);
    DropFrom(lateUpdates, b, b->lateUpdateSlot_);
    // The start queue holds raw pointers, so an entry left behind would dangle.
    if (b->startQueued_) std::erase(pendingStart, b);
}

// Changes slots, so it belongs in cleanup, when no update pass is holding an index.
void Engine::Internals::CompactBehaviours() {
    Compact(behaviours, holes, [](Behaviour* b) -> std::size_t& { return b->slot_; });
    Compact(updates, &Behaviour::updateSlot_);
    Compact(lateUpdates, &Behaviour::lateUpdateSlot_);
}

// Clears process-wide state that an earlier engine may have left, then creates the persistent
// scene and an unnamed active one, so both pointers are set before any scene loads.
Engine::Engine() : in_(std::make_unique<Internals>()) {
    if (current_) Log::Error("a second Engine was created while one is running; the newer one takes over");
    current_ = this;
    Time::Reset();
    Input::Reset();
    Application::ClearQuitRequest();
    Application::paused_ = false;
    in_->scenes.push_back(SceneManager::NewScene("DontDestroyOnLoad", -1, true));
    in_->persistent = in_->scenes.back().get();
    in_->scenes.push_back(SceneManager::NewScene("", -1, false));
    in_->active = in_->scenes.back().get();
}

Engine::~Engine() {
    // Runs while the internals still exist, because behaviour destructors unregister themselves
    // there.
    Shutdown();
    in_->routines.Clear();
    in_.reset();
    // Left alone when a newer engine has taken over.
    if (current_ == this) current_ = nullptr;
}

namespace {
// Immediate teardown of one node and its subtree: OnDisable children first, OnDestroy children
// first, then it leaves the tree.
void DestroyNodeNow(Node* n) {
    NodeAccess::DestroyNow(n);
}
}  // namespace

// Hides the subtree first, then calls OnDestroy, clears queued destroys that point into it, and
// only then detaches and frees it.
void NodeAccess::DestroyNow(Node* n) {
    MarkPending(*n);
    n->dying_ = true;
    n->RefreshShowing();
    std::vector<Node*> post;
    auto collect = [&](auto&& self, Node* x) -> void {
        // Children are collected before their parent. A root with children A and B, where A has a
        // child C, gives C, A, B, root.
        for (auto& ch : x->children_) self(self, ch.get());
        post.push_back(x);
    };
    collect(collect, n);
    for (Node* x : post) {
        for (std::size_t i = 0; i < x->components_.size(); ++i) {
            Behaviour* b = x->components_[i]->AsBehaviour();
            if (!b) continue;
            b->StopAllCoroutines();
            if (b->awoken_ && !b->destroyed_) {
                // Set before the callback so a nested destroy cannot run OnDestroy twice.
                b->destroyed_ = true;
                SafeCall(b, "OnDestroy", [b] { b->OnDestroy(); });
            }
            // Covers behaviours that never woke: they get no OnDestroy, but must not wake from
            // here on.
            b->destroyed_ = true;
        }
    }
    // Queued destroys that point into this subtree would dangle once it is gone.
    auto& w = World();
    if (!w.destroyNodes.empty() || !w.destroyComponents.empty()) {
        std::unordered_set<const void*> gone(post.begin(), post.end());
        for (Node* x : post)
            for (auto& c : x->components_) gone.insert(c.get());
        std::erase_if(w.destroyNodes, [&](Node* q) { return gone.count(q) > 0; });
        std::erase_if(w.destroyComponents, [&](Component* q) { return gone.count(q) > 0; });
    }
    std::unique_ptr<Node> owned = n->Detach();
    owned.reset();
}

void NodeAccess::DestroyComponentNow(Component* c) {
    Node* n = c->node_;
    if (Behaviour* b = c->AsBehaviour()) {
        // Runs OnDisable and stops routines before OnDestroy, while the component is still
        // attached.
        b->Hidden(true);
        if (b->awoken_ && !b->destroyed_) {
            b->destroyed_ = true;
            SafeCall(b, "OnDestroy", [b] { b->OnDestroy(); });
        }
        b->destroyed_ = true;
    }
    auto& v = n->components_;
    auto it = std::find_if(v.begin(), v.end(), [c](const auto& p) { return p.get() == c; });
    // This frees the component, so c and b must not be used afterwards.
    if (it != v.end()) v.erase(it);
    n->MarkChanged();
    Node::MarkStructureChanged();
}

void Engine::ProcessDestroys() {
    auto& in = *in_;
    // Each round takes the queues as they stand, and destroys requested by callbacks collect for
    // the next round. The limit of 64 keeps callbacks that go on destroying from hanging the
    // frame.
    for (int round = 0; round < 64 && (!in.destroyComponents.empty() || !in.destroyNodes.empty()); ++round) {
        auto comps = std::move(in.destroyComponents);
        in.destroyComponents.clear();
        for (Component* c : comps) NodeAccess::DestroyComponentNow(c);
        auto nodes = std::move(in.destroyNodes);
        in.destroyNodes.clear();
        for (Node* n : nodes) DestroyNodeNow(n);
    }
    if (!in.destroyComponents.empty() || !in.destroyNodes.empty())
        Log::Warn("destroy callbacks keep destroying; the rest waits for the next frame");
}

void NodeAccess::TearDown(Scene* s) {
    for (auto& r : s->roots_) MarkPending(*r);
    // The last root is looked up afresh each time because callbacks can change the list. The guard
    // ends the loop if they keep adding roots.
    for (int guard = 0; !s->roots_.empty() && guard < 100000; ++guard) DestroyNodeNow(s->roots_.back().get());
}

template <class F>
static void Broadcast(Engine::Internals& in, const char* hook, F&& f) {
    // The count is taken once, so behaviours added by a hook miss this call. Entries are read one
    // by one because a hook may turn later ones into holes.
    std::size_t n = in.behaviours.size();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = in.behaviours[i];
        if (b && NodeAccess::Awake(b) && b->node()->activeInHierarchy() && !b->isPendingDestroy())
            SafeCall(b, hook, [&] { f(b); });
    }
}

void Engine::SetPaused(bool paused) {
    if (shutDown_ || in_->paused == paused) return;
    // Both flags change before the broadcast, so callbacks already see the new state.
    in_->paused = paused;
    Application::paused_ = paused;
    Broadcast(*in_, "OnApplicationPause", [paused](Behaviour* b) { NodeAccess::Pause(b, paused); });
}

void Engine::Shutdown() {
    if (shutDown_) return;
    // Sent before anything is torn down, so quit callbacks still find their nodes.
    Broadcast(*in_, "OnApplicationQuit", [](Behaviour* b) { NodeAccess::Quit(b); });
    shutDown_ = true;
    auto& in = *in_;
    ProcessDestroys();
    in.sceneState.loads.clear();
    // OnDestroy may create new nodes, even in a scene already emptied. A round that finds no roots
    // ends the loop, and eight rounds is the limit.
    for (int round = 0; round < 8; ++round) {
        bool any = false;
        for (std::size_t i = in.scenes.size(); i-- > 0;) {
            // Callbacks may have shortened the list since the index was taken.
            if (i >= in.scenes.size()) continue;
            if (!in.scenes[i]->roots_.empty()) any = true;
            NodeAccess::TearDown(in.scenes[i].get());
        }
        ProcessDestroys();
        if (!any) break;
    }
    in.routines.Clear();
    in.pendingStart.clear();
}

int Engine::AddHook(FramePhase phase, std::function<void()> fn, int order) {
    int id = in_->nextHook++;
    auto& h = in_->hooks;
    Internals::Hook hook{id, phase, order, std::move(fn)};
    // Finds the place after hooks of equal phase and order, so equals run in the order added. With
    // orders 0, 0, 10 in one phase, a new 0 goes third.
    auto pos = std::upper_bound(h.begin(), h.end(), hook, [](const auto& a, const auto& b) {
        return a.phase != b.phase ? a.phase < b.phase : a.order < b.order;
    });
    if (inFrame_)
        h.push_back(std::move(hook));  // keeps indices stable while hooks run; sorted at the frame's end
    else
        h.insert(pos, std::move(hook));
    return id;
}

void Engine::RemoveHook(int id) {
    // Only empties the function. Erasing here would shift entries under a running RunHooks; Frame
    // erases them in cleanup.
    for (auto& h : in_->hooks)
        if (h.id == id) h.fn = nullptr;
}

void Engine::RunHooks(FramePhase phase) {
    auto& h = in_->hooks;
    // The size is read each time, so a hook added during the frame for this phase runs in this
    // same pass. A copy of the function is called because adding a hook may reallocate the list.
    for (std::size_t i = 0; i < h.size(); ++i) {
        if (h[i].phase != phase || !h[i].fn) continue;
        auto fn = h[i].fn;  // the hook may remove itself
        try {
            fn();
        } catch (const std::exception& ex) {
            Log::Error("frame hook failed: {}", ex.what());
        }
    }
}

DispatchScope::DispatchScope() : engine_(Engine::current()) {
    if (engine_) ++engine_->internals().dispatchDepth;
}

DispatchScope::~DispatchScope() {
    // The remembered engine may have been destroyed or replaced inside the scope, so it is touched
    // only while still current.
    if (engine_ && Engine::current() == engine_) --engine_->internals().dispatchDepth;
}

std::size_t Engine::behaviourCount() const { return in_->behaviours.size() - in_->holes; }
std::size_t Engine::runningRoutineCount() const { return in_->routines.runningCount(); }

namespace {
// Behaviours added while this runs are beyond n and get their first call next frame.
void DispatchUpdates(Engine::Internals::PhaseList& phase, const char* hook, void (*call)(Behaviour*),
                     bool Behaviour::*ranDefault, std::size_t Behaviour::*slot) {
    // Behaviours added during the pass wait for the next frame. The flags follow every switch at
    // once, so one shown during the pass runs in it when it comes later in creation order.
    for (std::size_t i = 0, n = phase.list.size(); i < n; ++i) {
        if (!phase.on[i]) {
            // A hidden one: skip those after it eight at a time (the flags may move when a call
            // adds a behaviour, so they are read afresh).
            for (std::uint64_t eight; i + 9 <= n; i += 8) {
                // Reads flags i + 1 to i + 8, which the loop condition keeps inside the list. With
                // 20 entries all off, i goes 0, 8, 16, then the outer loop continues at 17. A
                // nonzero value means one of the eight is on, and they are then taken singly.
                std::memcpy(&eight, phase.on.data() + i + 1, sizeof eight);
                if (eight) break;
            }
            continue;
        }
        // DropFrom clears a hole's flag, so holes were already skipped above.
        Behaviour* b = phase.list[i];
        if (!NodeAccess::Updatable(b)) continue;
        try {
            call(b);
        } catch (const std::exception& ex) {
            Log::Error("{} of {} on {} failed: {}", hook, b->typeName(), b->name(), ex.what());
        }
        // Destroys wait for the end of the frame, so b is still alive here.
        if (b->*ranDefault) DropFrom(phase, b, b->*slot);
    }
}
}  // namespace

void Engine::Frame(const FrameInput& fi) {
    // A call from inside a running frame is ignored.
    if (shutDown_ || inFrame_) return;
    auto& in = *in_;
    inFrame_ = true;

    // Negative and NaN steps both become 0, so time does not run backwards.
    const double dt = fi.deltaTime > 0.0 ? fi.deltaTime : 0.0;
    ++Time::frameCount;
    Time::unscaledDeltaTime = static_cast<float>(dt);
    // A step of 0.02 at scale 0.5 gives a deltaTime of 0.01, while the unscaled value stays 0.02.
    Time::deltaTime = static_cast<float>(dt * Time::timeScale);
    Time::time += dt * Time::timeScale;
    Time::unscaledTime += dt;
    // A negative realtime means none was supplied, and the clock moves on by the step.
    Time::realtimeSinceStartup = fi.realtime >= 0.0 ? fi.realtime : Time::realtimeSinceStartup + dt;

    in.phase = EnginePhase::Input;
    Input::BeginFrame(fi.events, Time::realtimeSinceStartup);
    RunHooks(FramePhase::AfterInput);

    in.phase = EnginePhase::Start;
    std::vector<Behaviour*> starts;
    // Taking the queue first means behaviours queued during a Start call wait until the next
    // frame.
    starts.swap(in.pendingStart);
    for (Behaviour* b : starts) NodeAccess::StartIfDue(b);

    in.phase = EnginePhase::Update;
    DispatchUpdates(in.updates, "Update", &NodeAccess::Update, &Behaviour::defaultUpdate_, &Behaviour::updateSlot_);
    in.phase = EnginePhase::LateUpdate;
    DispatchUpdates(in.lateUpdates, "LateUpdate", &NodeAccess::LateUpdate, &Behaviour::defaultLateUpdate_,
                    &Behaviour::lateUpdateSlot_);
    RunHooks(FramePhase::AfterLateUpdate);

    in.phase = EnginePhase::Routines;
    in.routines.ResumeDue(false);

    in.phase = EnginePhase::Render;
    if (renderer_) {
        try {
            renderer_();
        } catch (const std::exception& ex) {
            Log::Error("drawing failed: {}", ex.what());
        }
    }
    RunHooks(FramePhase::Render);

    in.phase = EnginePhase::EndOfFrame;
    in.routines.ResumeDue(true);
    RunHooks(FramePhase::EndOfFrame);

    in.phase = EnginePhase::Cleanup;
    // Destroys requested this frame finish before scene changes. The second pass handles those the
    // scene changes themselves request.
    ProcessDestroys();
    SceneManager::ProcessPending();
    ProcessDestroys();
    in.CompactBehaviours();
    // Hooks added during the frame were appended unsorted. Emptied ones go first, then the stable
    // sort keeps equal hooks in the order they were added, matching AddHook.
    std::erase_if(in.hooks, [](const auto& h) { return !h.fn; });
    std::stable_sort(in.hooks.begin(), in.hooks.end(), [](const auto& a, const auto& b) {
        return a.phase != b.phase ? a.phase < b.phase : a.order < b.order;
    });

    in.phase = EnginePhase::Idle;
    inFrame_ = false;
}

}  // namespace engine
