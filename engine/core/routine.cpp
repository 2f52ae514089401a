/*
 * Runs coroutines as tasks of the frame loop. Start registers a task and resumes it at once; when
 * the coroutine waits, SuspendTask leads to Suspend, which stores where to continue and what to
 * wait for. ResumeDue later tests these waits and passes due ones to Run, which also ends routines
 * that are done or cancelled. Finish destroys the coroutine frame but leaves the task in tasks_,
 * so indexes stay valid until Compact runs outside a resume pass.
 */
#include "engine/core/routine.hpp"

#include "engine/core/async_operation.hpp"
#include "engine/core/engine_internals.hpp"
#include "engine/core/time.hpp"

namespace engine {

// Even a finished operation suspends the routine, so it continues on the next frame at the
// earliest.
bool Routine::OperationAwaiter::await_ready() const noexcept { return false; }

namespace {
std::string OwnerName(const detail::RoutineTask& t) {
    return t.owner ? t.owner->typeName() + " on " + t.owner->name() : std::string("a destroyed behaviour");
}
}  // namespace

// Without a task or an engine nothing is stored, and the coroutine stays suspended with no one to
// resume it.
void detail::SuspendTask(RoutineTask* task, std::coroutine_handle<> at, WaitRequest request) {
    if (!task || !Engine::current()) return;
    World().routines.Suspend(task, at, std::move(request));
}

RoutineHandle RoutineScheduler::Start(Behaviour* owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return {};
    auto t = std::make_unique<detail::RoutineTask>();
    t->id = nextId_++;
    t->owner = owner;
    t->root = h;
    // Must be set before Run, because the first wait finds its task through the promise.
    h.promise().task = t.get();
    ++owner->routineCount_;
    detail::RoutineTask* tp = t.get();
    tasks_.push_back(std::move(t));
    Run(*tp, h);
    return {tp->id};
}

void RoutineScheduler::Suspend(detail::RoutineTask* t, std::coroutine_handle<> at, detail::WaitRequest req) {
    Engine* e = Engine::current();
    EnginePhase phase = e->internals().phase;
    t->resumeAt = at;
    // Keeps a wait of 0 seconds or an already true predicate from resuming within the same frame.
    t->readyFrame = Time::frameCount + 1;
    switch (req.kind) {
        case detail::WaitKind::Seconds: t->until = Time::time + req.seconds; break;
        case detail::WaitKind::Realtime: t->until = Time::realtimeSinceStartup + req.seconds; break;
        case detail::WaitKind::EndOfFrame: {
            // Still this frame's end when suspended before the end-of-frame step.
            bool beforeEnd = e->inFrame() && phase != EnginePhase::EndOfFrame && phase != EnginePhase::Cleanup;
            // In frame 10 this gives 10 before the end-of-frame step and 11 during or after it.
            t->readyFrame = beforeEnd ? Time::frameCount : Time::frameCount + 1;
            break;
        }
        default: break;
    }
    t->wait = std::move(req);
}

void RoutineScheduler::Run(detail::RoutineTask& t, std::coroutine_handle<> at) {
    t.running = true;
    at.resume();
    t.running = false;
    // Cancel could not destroy a frame that was still executing, so its request is carried out
    // here.
    if (t.cancelled) {
        Finish(t);
        return;
    }
    if (t.root.done()) {
        if (auto err = t.root.promise().error) {
            try {
                std::rethrow_exception(err);
            } catch (const std::exception& ex) {
                Log::Error("routine of {} failed: {}", OwnerName(t), ex.what());
            } catch (...) {
                Log::Error("routine of {} failed", OwnerName(t));
            }
        }
        Finish(t);
    }
}

void RoutineScheduler::Cancel(detail::RoutineTask& t) {
    if (t.finished) return;
    if (t.running) {
        t.cancelled = true;  // destroyed once it next suspends
        return;
    }
    Finish(t);
}

void RoutineScheduler::Finish(detail::RoutineTask& t) {
    if (t.finished) return;
    // Marked before the frame is destroyed, so a call back from a destructor inside it returns
    // early.
    t.finished = true;
    t.wait = {};
    if (t.owner) --t.owner->routineCount_;
    if (t.root) {
        auto h = std::exchange(t.root, {});
        // Awaited child routines live in their parents' frames, so this destroys them too.
        h.destroy();
    }
}

void RoutineScheduler::Stop(Behaviour* owner, RoutineHandle handle) {
    for (std::size_t i = 0; i < tasks_.size(); ++i) {
        auto& t = *tasks_[i];
        if (t.id == handle.id && t.owner == owner) {
            Cancel(t);
            return;
        }
    }
}

void RoutineScheduler::StopAll(Behaviour* owner) {
    for (std::size_t i = 0; i < tasks_.size() && owner->routineCount_ > 0; ++i) {
        auto& t = *tasks_[i];
        if (t.owner == owner) Cancel(t);
    }
}

void RoutineScheduler::Forget(Behaviour* owner) {
    StopAll(owner);
    for (auto& t : tasks_)
        if (t->owner == owner) {
            // A task still running has only been flagged by StopAll; it is uncounted here because
            // Finish will find no owner to uncount.
            if (!t->finished) --owner->routineCount_;
            t->owner = nullptr;
        }
}

void RoutineScheduler::ResumeDue(bool endOfFrame) {
    ++resuming_;
    // Fixed up front, so routines started by resumed code are left for a later pass.
    std::size_t n = tasks_.size();
    for (std::size_t i = 0; i < n; ++i) {
        detail::RoutineTask* t = tasks_[i].get();
        if (t->finished || t->cancelled || t->running) continue;
        const detail::WaitKind k = t->wait.kind;
        if (k == detail::WaitKind::None || (k == detail::WaitKind::EndOfFrame) != endOfFrame) continue;
        if (Time::frameCount < t->readyFrame) continue;
        bool due = false;
        try {
            switch (k) {
                case detail::WaitKind::NextFrame:
                case detail::WaitKind::EndOfFrame: due = true; break;
                // The tolerance absorbs rounding in summed frame times: a target of 0.5 is due at
                // 0.4999999999.
                case detail::WaitKind::Seconds: due = Time::time + 1e-9 >= t->until; break;
                case detail::WaitKind::Realtime: due = Time::realtimeSinceStartup + 1e-9 >= t->until; break;
                case detail::WaitKind::Until: due = !t->wait.predicate || t->wait.predicate(); break;
                case detail::WaitKind::While: due = !t->wait.predicate || !t->wait.predicate(); break;
                case detail::WaitKind::Operation: due = !t->wait.operation || t->wait.operation->isDone(); break;
                case detail::WaitKind::None: break;
            }
        } catch (const std::exception& ex) {
            Log::Error("routine wait of {} failed: {}", OwnerName(*t), ex.what());
            Cancel(*t);
            continue;
        }
        if (!due) continue;
        // Both are cleared before resuming, since the coroutine may store its next wait during
        // Run.
        auto at = std::exchange(t->resumeAt, {});
        t->wait = {};
        Run(*t, at);
    }
    --resuming_;
    Compact();
}

void RoutineScheduler::Compact() {
    if (resuming_ > 0) return;
    std::erase_if(tasks_, [](const auto& t) { return t->finished && !t->running; });
}

void RoutineScheduler::Clear() {
    for (std::size_t i = 0; i < tasks_.size(); ++i) {
        tasks_[i]->running = false;
        Finish(*tasks_[i]);
    }
    tasks_.clear();
}

std::size_t RoutineScheduler::runningCount() const {
    std::size_t n = 0;
    for (const auto& t : tasks_) n += t->finished ? 0 : 1;
    return n;
}

}  // namespace engine
