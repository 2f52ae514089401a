#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

class AsyncOperation;

namespace detail {
struct RoutineTask;
enum class WaitKind { None, NextFrame, Seconds, Realtime, EndOfFrame, Until, While, Operation };
struct WaitRequest {
    WaitKind kind = WaitKind::None;
    double seconds = 0.0;
    std::function<bool()> predicate;
    std::shared_ptr<AsyncOperation> operation;
};
void SuspendTask(RoutineTask* task, std::coroutine_handle<> resumeAt, WaitRequest request);
}  // namespace detail

// A deferred routine: a C++20 coroutine owned by a behaviour and resumed by the frame loop.
//
//   engine::Routine Fade() {
//       co_await engine::WaitForSeconds(0.5f);   // scaled time
//       co_await engine::NextFrame();            // or: co_await nullptr;
//       co_await OtherRoutine();                 // runs it to its end first
//       co_await sceneLoad;                      // a std::shared_ptr<AsyncOperation>
//   }
//   StartCoroutine(Fade());
//
// Routines do not run until started; StartCoroutine runs one at once up to its first wait.
// Write routines as member functions or capture-less lambdas taking parameters by value: a
// lambda's captures live in the lambda object, which is usually gone before the routine resumes.
class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept {
            auto cont = h.promise().continuation;
            return cont ? cont : std::noop_coroutine();
        }
        void await_resume() const noexcept {}
    };

    struct ChildAwaiter;
    struct NullAwaiter;
    struct OperationAwaiter;

    struct promise_type {
        detail::RoutineTask* task = nullptr;
        std::coroutine_handle<> continuation;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }

        template <class T>
        T&& await_transform(T&& awaitable) noexcept { return std::forward<T>(awaitable); }
        NullAwaiter await_transform(std::nullptr_t) noexcept;
        OperationAwaiter await_transform(std::shared_ptr<AsyncOperation> op) noexcept;
        ChildAwaiter await_transform(Routine&& child) noexcept;
        ChildAwaiter await_transform(Routine& child) noexcept;
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool valid() const { return static_cast<bool>(h_); }
    Handle release() { return std::exchange(h_, {}); }

private:
    explicit Routine(Handle h) : h_(h) {}
    void Reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

// Names a running routine so it can be stopped. An empty handle (routine not started) is false.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

namespace detail {
// Shared by the plain waits: the awaiting coroutine's task is found through its promise.
struct WaitAwaiter {
    WaitRequest request;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { SuspendTask(h.promise().task, h, std::move(request)); }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Resumes once `seconds` of scaled time (Time::time) have passed, never before the next frame.
struct WaitForSeconds : detail::WaitAwaiter {
    explicit WaitForSeconds(double seconds) : WaitAwaiter{{detail::WaitKind::Seconds, seconds, {}, {}}} {}
};
// Like WaitForSeconds on the real clock, unaffected by Time::timeScale.
struct WaitForSecondsRealtime : detail::WaitAwaiter {
    explicit WaitForSecondsRealtime(double seconds)
        : WaitAwaiter{{detail::WaitKind::Realtime, seconds, {}, {}}} {}
};
// Resumes after this frame is drawn (or after the next one when already past drawing).
struct WaitForEndOfFrame : detail::WaitAwaiter {
    WaitForEndOfFrame() : WaitAwaiter{{detail::WaitKind::EndOfFrame, 0.0, {}, {}}} {}
};
// Resumes on the next frame, after Update and LateUpdate.
struct NextFrame : detail::WaitAwaiter {
    NextFrame() : WaitAwaiter{{detail::WaitKind::NextFrame, 0.0, {}, {}}} {}
};
// Checked once per frame from the next frame on; resumes when the predicate is true.
struct WaitUntil : detail::WaitAwaiter {
    explicit WaitUntil(std::function<bool()> pred) : WaitAwaiter{{detail::WaitKind::Until, 0.0, std::move(pred), {}}} {}
};
// Checked once per frame from the next frame on; resumes when the predicate is false.
struct WaitWhile : detail::WaitAwaiter {
    explicit WaitWhile(std::function<bool()> pred) : WaitAwaiter{{detail::WaitKind::While, 0.0, std::move(pred), {}}} {}
};

struct Routine::NullAwaiter : NextFrame {};

struct Routine::OperationAwaiter {
    std::shared_ptr<AsyncOperation> op;
    bool await_ready() const noexcept;
    void await_suspend(Handle h) {
        detail::SuspendTask(h.promise().task, h, {detail::WaitKind::Operation, 0.0, {}, op});
    }
    void await_resume() const noexcept {}
};

struct Routine::ChildAwaiter {
    Routine child;
    bool await_ready() const noexcept { return !child.valid(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept {
        auto& p = child.h_.promise();
        p.task = parent.promise().task;
        p.continuation = parent;
        return child.h_;  // the child runs now; its end resumes the parent
    }
    void await_resume() {
        if (child.valid() && child.h_.promise().error) std::rethrow_exception(child.h_.promise().error);
    }
};

inline Routine::NullAwaiter Routine::promise_type::await_transform(std::nullptr_t) noexcept { return {}; }
inline Routine::OperationAwaiter Routine::promise_type::await_transform(std::shared_ptr<AsyncOperation> op) noexcept {
    return {std::move(op)};
}
inline Routine::ChildAwaiter Routine::promise_type::await_transform(Routine&& child) noexcept {
    return {std::move(child)};
}
inline Routine::ChildAwaiter Routine::promise_type::await_transform(Routine& child) noexcept {
    return {std::move(child)};
}

}  // namespace engine
