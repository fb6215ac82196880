#include "engine/core/RoutineTask.h"

#include "engine/core/Behaviour.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Runtime.h"

namespace Tamberlo::Engine {

RoutineTask::RoutineTask(RoutineScheduler& scheduler, Behaviour& owner, std::coroutine_handle<> root)
    : scheduler_(&scheduler), owner_(&owner), ownerRaw_(&owner) {
    frames_.push_back(root);
}

RoutineTask::~RoutineTask() {
    DestroyFrames();
}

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
        frames_.pop_back();
        frame.destroy();
    }
}

}  // namespace Tamberlo::Engine
