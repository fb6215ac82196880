#pragma once

#include <coroutine>
#include <utility>

#include "engine/core/Wait.h"

namespace Tamberlo::Engine {

class RoutineTask;

/// A routine: a coroutine that a behaviour starts with StartRoutine and the runtime resumes in
/// frame step 4. Inside it, `co_await` a Wait (Wait::Seconds, Realtime, NextFrame, Until) or another
/// Routine, which starts at once; the awaiting routine goes on in the same routine pass in which
/// the awaited one finishes. Move-only; a routine that is never started does not run.
class Routine {
public:
    class promise_type;
    /// The coroutine handle of one routine frame.
    using Handle = std::coroutine_handle<promise_type>;

    /// Suspends at a Wait until the scheduler finds it over.
    class WaitAwaiter {
    public:
        /// Binds a wait to the routine it suspends.
        WaitAwaiter(RoutineTask* task, Wait::Condition condition)
            : task_(task), condition_(std::move(condition)) {}
        /// Coroutine protocol: never ready; suspending records the wait with the routine.
        bool await_ready() const noexcept { return task_ == nullptr; }
        void await_suspend(std::coroutine_handle<> awaiting);
        void await_resume() const noexcept {}

    private:
        RoutineTask* task_;
        Wait::Condition condition_;
    };

    /// Starts an awaited routine at once and resumes the awaiting one when it finishes.
    class NestedAwaiter {
    public:
        /// Takes the awaited routine's frame.
        NestedAwaiter(RoutineTask* task, Handle inner) : task_(task), inner_(inner) {}
        NestedAwaiter(const NestedAwaiter&) = delete;
        NestedAwaiter& operator=(const NestedAwaiter&) = delete;
        /// Destroys the frame if it was never handed over.
        ~NestedAwaiter();
        /// Coroutine protocol: an empty routine is over at once; otherwise it runs now.
        bool await_ready() const noexcept { return !inner_ || task_ == nullptr; }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<> awaiting);
        void await_resume() const noexcept {}

    private:
        RoutineTask* task_;
        Handle inner_;  ///< owned until handed to the task
    };

    /// Hands control on when a routine frame finishes: to the routine that awaited it, or back to
    /// the scheduler.
    class FinalAwaiter {
    public:
        /// Coroutine protocol: always suspends, then transfers to the next frame.
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle finishing) noexcept;
        void await_resume() const noexcept {}
    };

    /// The coroutine promise (compiler use).
    class promise_type {
    public:
        /// Coroutine protocol: a new routine is suspended until the scheduler starts it.
        Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        /// Logs the exception like a hook exception and ends the whole routine.
        void unhandled_exception() noexcept;
        /// `co_await Wait::...` and `co_await SomeRoutine()` are what a routine may wait on.
        WaitAwaiter await_transform(Wait::Condition condition) {
            return WaitAwaiter(task_, std::move(condition));
        }
        NestedAwaiter await_transform(Routine&& inner) { return NestedAwaiter(task_, inner.Release()); }

        /// The started routine this frame belongs to (null before it is started).
        RoutineTask* task() const { return task_; }
        /// Binds the frame to a started routine (engine use).
        void SetTask(RoutineTask* task) { task_ = task; }

    private:
        RoutineTask* task_ = nullptr;
    };

    /// An empty routine (starting it does nothing).
    Routine() = default;
    /// Takes over another routine's frame.
    Routine(Routine&& other) noexcept : handle_(other.Release()) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    /// Destroys a frame that was never started.
    ~Routine();

    /// True while it holds a coroutine that has not been handed to the scheduler.
    bool valid() const { return static_cast<bool>(handle_); }
    /// Gives up the coroutine frame (engine use: the scheduler owns started routines).
    Handle Release() noexcept {
        Handle h = handle_;
        handle_ = nullptr;
        return h;
    }

private:
    explicit Routine(Handle handle) : handle_(handle) {}
    Handle handle_;
};

}  // namespace Tamberlo::Engine
