/*
 * Keeps one routine's stack of coroutine frames or its plain callback, along with the wait and
 * flags the scheduler reads. Frames are pushed as routines await one another and leave as they
 * finish, while the outermost stays until the scheduler ends the task.
 */
#include "engine/core/RoutineTask.h"

#include "engine/core/Behaviour.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Runtime.h"

namespace Tamberlo::Engine {

RoutineTask::RoutineTask(RoutineScheduler& scheduler, Behaviour& owner, std::coroutine_handle<> root)
    : scheduler_(&scheduler), owner_(&owner), ownerRaw_(&owner) {
    frames_.push_back(root);
}

RoutineTask::RoutineTask(RoutineScheduler& scheduler, Behaviour& owner, std::function<void()> callback)
    : scheduler_(&scheduler), owner_(&owner), ownerRaw_(&owner), callback_(std::move(callback)), plainCall_(true) {}

void RoutineTask::Reuse(Behaviour& owner, std::coroutine_handle<> root, std::function<void()> callback) {
    DestroyFrames();
    // Handles from the previous routine stop resolving here: one holding generation 3 no longer
    // matches a task at 4.
    ++generation_;
    owner_ = Ref<Behaviour>(&owner);
    ownerRaw_ = &owner;
    plainCall_ = !root;
    if (root)
        frames_.push_back(root);
    callback_ = std::move(callback);
    wait_ = Wait::Condition{};
    waitStartTime_ = 0.0;
    waitStartUnscaledTime_ = 0.0;
    waitFrame_ = 0;
    running_ = false;
    finished_ = false;
    stopped_ = false;
    ended_ = false;
}

RoutineTask::~RoutineTask() {
    DestroyFrames();
}

// All three clocks are stored whatever the kind of wait, and IsDue picks the one it needs.
void RoutineTask::BeginWait(Wait::Condition condition) {
    const Time& clocks = scheduler_->runtime_.time();
    wait_ = std::move(condition);
    waitStartTime_ = clocks.time();
    waitStartUnscaledTime_ = clocks.unscaledTime();
    waitFrame_ = clocks.frameCount();
}

void RoutineTask::PushFrame(std::coroutine_handle<> frame) {
    frames_.push_back(frame);
}

// With frames A and B, B finishing destroys B and returns A; A finishing sets finished_ and
// returns a no-op, so control goes back to Resume. After a failure or stop the awaiting frames are
// not resumed.
std::coroutine_handle<> RoutineTask::FrameFinished(std::coroutine_handle<> frame) noexcept {
    if (frames_.size() > 1 && !finished_ && !stopped_ && frames_.back() == frame) {
        frames_.pop_back();
        frame.destroy();
        return frames_.back();
    }
    finished_ = true;
    return std::noop_coroutine();
}

void RoutineTask::Fail(std::exception_ptr error) noexcept {
    finished_ = true;
    scheduler_->LogException(*this, error);
}

void RoutineTask::DestroyFrames() noexcept {
    while (!frames_.empty()) {
        std::coroutine_handle<> frame = frames_.back();
        // Popped before it is destroyed, so nothing its destructors call can reach the dying
        // handle through frames_.
        frames_.pop_back();
        frame.destroy();
    }
    callback_ = nullptr;
}

}  // namespace Tamberlo::Engine
