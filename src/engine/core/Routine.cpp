/*
 * Implements the steps by which routines wait, nest and finish, passing control through the
 * RoutineTask that a started routine belongs to.
 */
#include "engine/core/Routine.h"

#include "engine/core/RoutineTask.h"

namespace Tamberlo::Engine {

void Routine::WaitAwaiter::await_suspend(std::coroutine_handle<>) {
    task_->BeginWait(std::move(condition_));
}

Routine::NestedAwaiter::~NestedAwaiter() {
    if (inner_)
        inner_.destroy();
}

std::coroutine_handle<> Routine::NestedAwaiter::await_suspend(std::coroutine_handle<>) {
    Handle inner = inner_;
    // Ownership passes to the task here; otherwise the awaiter's destructor would destroy a frame
    // it no longer owns.
    inner_ = nullptr;
    inner.promise().SetTask(task_);
    task_->PushFrame(inner);
    return inner;
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle finishing) noexcept {
    RoutineTask* task = finishing.promise().task();
    // With no task there is no frame to continue, so control returns to whoever resumed this one.
    if (!task)
        return std::noop_coroutine();
    return task->FrameFinished(finishing);
}

void Routine::promise_type::unhandled_exception() noexcept {
    if (task_)
        task_->Fail(std::current_exception());
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_)
            handle_.destroy();
        handle_ = other.Release();
    }
    return *this;
}

Routine::~Routine() {
    if (handle_)
        handle_.destroy();
}

}  // namespace Tamberlo::Engine
