/*
 * Drives routines from start to end: a start appends a task to tasks_, each frame's pass resumes
 * those whose wait is over, and End destroys the frames of a task that finished, failed or was
 * stopped. Ended tasks stay in the list until Compact moves them to the spares, from which Adopt
 * serves later starts. Compacting shifts indices, so it must wait until passDepth_ is 0, when no
 * pass or StopAll loop is walking the list. Code run by a routine may start or stop others at any
 * point, which is why the loops use indices and a running task is only flagged.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineTask.h"
#include "engine/core/Runtime.h"

namespace Tamberlo::Engine {

namespace {
// Clock sums drift by float rounding; a wait this close to its end counts as over.
constexpr double kWaitTolerance = 1e-6;
// Ended tasks kept for reuse; more than this many routines ending at once give the rest back.
constexpr std::size_t kMaximumSpareTasks = 64;
}  // namespace

RoutineScheduler::RoutineScheduler(Runtime& runtime) : runtime_(runtime) {}

RoutineScheduler::~RoutineScheduler() {
    StopAll();
    tasks_.clear();
}

RoutineHandle RoutineScheduler::Start(Behaviour& owner, Routine routine) {
    if (!routine.valid() || owner.destroyed_ || !owner.gameObject().activeInHierarchy())
        return {};
    // Compacting before Adopt turns tasks that have just ended into spares this start can use.
    if (passDepth_ == 0 && needsCompaction_)
        Compact();
    Routine::Handle root = routine.Release();
    RoutineTask& task = Adopt(owner, root, nullptr);
    root.promise().SetTask(&task);
    // The handle is taken before Resume, as the routine may start others and tasks_.back() would
    // then be a different task.
    RoutineHandle handle = HandleOf(tasks_.back());
    Resume(task);
    return handle;
}

RoutineHandle RoutineScheduler::StartCall(Behaviour& owner, float delaySeconds, std::function<void()> fn) {
    if (owner.destroyed_ || !owner.gameObject().activeInHierarchy())
        return {};
    if (passDepth_ == 0 && needsCompaction_)
        Compact();
    RoutineTask& task = Adopt(owner, nullptr, std::move(fn));
    // The wait counts from now: a call with delay 0 made in frame 5 runs in frame 6 at the
    // earliest.
    task.BeginWait(Wait::Seconds(delaySeconds));
    return HandleOf(tasks_.back());
}

RoutineTask& RoutineScheduler::Adopt(Behaviour& owner, std::coroutine_handle<> root, std::function<void()> callback) {
    std::shared_ptr<RoutineTask> task;
    // A spare someone still holds (a handle being stopped) is left for later.
    if (!spareTasks_.empty() && spareTasks_.back().use_count() == 1) {
        task = std::move(spareTasks_.back());
        spareTasks_.pop_back();
        task->Reuse(owner, root, std::move(callback));
    } else if (root) {
        task = std::make_shared<RoutineTask>(*this, owner, root);
    } else {
        task = std::make_shared<RoutineTask>(*this, owner, std::move(callback));
    }
    tasks_.push_back(std::move(task));
    // End takes this back, so routineCount_ is the number of the owner's tasks that have not
    // ended.
    ++owner.routineCount_;
    return *tasks_.back();
}

RoutineHandle RoutineScheduler::HandleOf(const std::shared_ptr<RoutineTask>& task) const {
    return RoutineHandle(task, task->generation());
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    if (auto task = handle.task())
        StopTask(*task);
}

void RoutineScheduler::StopAll(Behaviour& owner) {
    ++passDepth_;
    // The count lets the loop stop early; a running task is only flagged and keeps its count, so
    // the loop then goes on to the end of the list.
    for (std::size_t i = 0; i < tasks_.size() && owner.routineCount_ > 0; ++i) {
        RoutineTask& task = *tasks_[i];
        if (!task.ended_ && task.ownerRaw_ == &owner)
            StopTask(task);
    }
    --passDepth_;
}

void RoutineScheduler::StopAll() {
    ++passDepth_;
    // The size is read again on each turn, so a routine started by a destructor during this loop
    // is stopped too.
    for (std::size_t i = 0; i < tasks_.size(); ++i) StopTask(*tasks_[i]);
    --passDepth_;
    if (passDepth_ == 0 && needsCompaction_)
        Compact();
}

int RoutineScheduler::runningCount() const {
    return static_cast<int>(
        std::count_if(tasks_.begin(), tasks_.end(), [](const auto& t) { return !t->ended_; }));
}

void RoutineScheduler::ResumeDue() {
    ++passDepth_;
    // The length is fixed up front: routines started by a resumed one are first looked at in a
    // later pass.
    for (std::size_t i = 0, n = tasks_.size(); i < n; ++i) {
        RoutineTask& task = *tasks_[i];
        if (task.ended_ || task.running_)
            continue;
        if (IsDue(task))
            Resume(task);
    }
    --passDepth_;
    if (passDepth_ == 0 && needsCompaction_)
        Compact();
}

bool RoutineScheduler::IsDue(RoutineTask& task) {
    const Time& clocks = runtime_.time();
    if (clocks.frameCount() <= task.waitFrame_)
        return false;
    switch (task.wait_.kind) {
        case WaitKind::NextFrame:
            return true;
        // A wait of 0.5 begun at 10.0 is over at 10.4999995, since 0.4999995 plus the tolerance of
        // 0.000001 exceeds 0.5.
        case WaitKind::Seconds:
            return clocks.time() - task.waitStartTime_ + kWaitTolerance >=
                   static_cast<double>(task.wait_.seconds);
        case WaitKind::Realtime:
            return clocks.unscaledTime() - task.waitStartUnscaledTime_ + kWaitTolerance >=
                   static_cast<double>(task.wait_.seconds);
        case WaitKind::Until: {
            // Marked running so that a predicate stopping its own routine does not free itself mid-call.
            task.running_ = true;
            bool over = false;
            try {
                over = task.wait_.predicate();
            } catch (...) {
                task.running_ = false;
                // A throwing predicate ends the routine without resuming it, so the routine's own
                // code never sees the exception.
                LogException(task, std::current_exception());
                End(task);
                return false;
            }
            task.running_ = false;
            // StopTask only set the flag while the predicate ran, so the stop is carried out here.
            if (task.stopped_) {
                End(task);
                return false;
            }
            return over;
        }
    }
    return true;
}

void RoutineScheduler::Resume(RoutineTask& task) {
    task.running_ = true;
    // The old wait is cleared before the code runs, because that code may record its next one
    // through BeginWait.
    task.wait_ = Wait::Condition{};
    if (task.plainCall_) {
        try {
            if (task.callback_)
                task.callback_();
            task.finished_ = true;
        } catch (...) {
            task.Fail(std::current_exception());
        }
    } else {
        // The handle is copied out first, as the resumed code may push or pop frames_.
        std::coroutine_handle<> innermost = task.frames_.back();
        innermost.resume();
    }
    task.running_ = false;
    if (task.finished_ || task.stopped_)
        End(task);
}

void RoutineScheduler::StopTask(RoutineTask& task) {
    if (task.ended_)
        return;
    // A coroutine may be destroyed only while suspended, and a callback must not be cleared during
    // its own call; Resume or IsDue ends the task once control is back.
    if (task.running_) {
        task.stopped_ = true;
        return;
    }
    End(task);
}

void RoutineScheduler::End(RoutineTask& task) {
    if (task.ended_)
        return;
    // Set before the frames go, so that a destructor in them that stops this same routine finds it
    // already ended.
    task.ended_ = true;
    if (Behaviour* owner = task.owner())
        --owner->routineCount_;
    task.wait_ = Wait::Condition{};
    task.DestroyFrames();
    needsCompaction_ = true;
}

// Closes the gaps while keeping start order: with A and C ended, A B C D becomes B D, and A and C
// become spares.
void RoutineScheduler::Compact() {
    needsCompaction_ = false;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < tasks_.size(); ++i) {
        if (!tasks_[i]->ended_) {
            if (kept != i)
                tasks_[kept] = std::move(tasks_[i]);
            ++kept;
            continue;
        }
        if (spareTasks_.size() < kMaximumSpareTasks)
            spareTasks_.push_back(std::move(tasks_[i]));
        else
            tasks_[i].reset();
    }
    tasks_.resize(kept);
}

void RoutineScheduler::LogException(RoutineTask& task, std::exception_ptr error) {
    // Nothing may escape from here: Fail is noexcept, so an exception thrown while building the
    // message would terminate the program.
    try {
        std::string what = "unknown exception";
        try {
            if (error)
                std::rethrow_exception(error);
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {
        }
        if (Behaviour* owner = task.owner()) {
            runtime_.LogHookException(*owner, what.c_str());
        } else {
            Log::Error("Exception in a routine whose behaviour is gone: " + what);
        }
    } catch (...) {
    }
}

}  // namespace Tamberlo::Engine
