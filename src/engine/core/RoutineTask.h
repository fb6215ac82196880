#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Wait.h"

namespace Tamberlo::Engine {

class Behaviour;
class RoutineScheduler;

/// One started routine: the stack of routine frames (the started one first, the innermost awaited
/// one last), or a plain call made once its first wait is over, its current wait and its state.
/// Owned by the RoutineScheduler, which reuses ended ones for later routines; engine use.
class RoutineTask {
public:
    /// A routine of coroutine frames, starting with root.
    RoutineTask(RoutineScheduler& scheduler, Behaviour& owner, std::coroutine_handle<> root);
    /// A routine that calls callback (when set) once its first wait is over, then ends.
    RoutineTask(RoutineScheduler& scheduler, Behaviour& owner, std::function<void()> callback);
    ~RoutineTask();
    RoutineTask(const RoutineTask&) = delete;
    RoutineTask& operator=(const RoutineTask&) = delete;

    /// The behaviour that started it (null once that behaviour is gone).
    Behaviour* owner() const { return owner_.get(); }
    /// True once it has finished, failed or been stopped and its frames are gone.
    bool ended() const { return ended_; }
    /// Changes each time the task is reused for another routine: handles keep the one they got.
    std::uint64_t generation() const { return generation_; }

    /// Records the wait the innermost frame has begun.
    void BeginWait(Wait::Condition condition);
    /// Pushes an awaited routine frame as the new innermost one.
    void PushFrame(std::coroutine_handle<> frame);
    /// Called as the innermost frame finishes; returns the frame to resume next.
    std::coroutine_handle<> FrameFinished(std::coroutine_handle<> frame) noexcept;
    /// Logs an exception that escaped a frame and ends the routine.
    void Fail(std::exception_ptr error) noexcept;

private:
    friend class RoutineScheduler;
    /// Destroys the frames, innermost first, and the callback.
    void DestroyFrames() noexcept;
    /// Takes an ended task up again for a new routine (frames or a callback, not both).
    void Reuse(Behaviour& owner, std::coroutine_handle<> root, std::function<void()> callback);

    RoutineScheduler* scheduler_;
    Ref<Behaviour> owner_;
    Behaviour* ownerRaw_;  ///< for the routine count, valid while the owner lives
    std::vector<std::coroutine_handle<>> frames_;
    std::function<void()> callback_;  ///< a routine without frames: called when its wait is over
    bool plainCall_ = false;          ///< the routine is callback_, not frames_
    std::uint64_t generation_ = 0;
    Wait::Condition wait_;
    double waitStartTime_ = 0.0;          ///< game seconds when the wait began
    double waitStartUnscaledTime_ = 0.0;  ///< real seconds when the wait began
    std::int64_t waitFrame_ = 0;          ///< frame in which the wait began
    bool running_ = false;                ///< a frame of it is executing
    bool finished_ = false;               ///< the started frame returned (or failed)
    bool stopped_ = false;                ///< stop requested while it was executing
    bool ended_ = false;
};

}  // namespace Tamberlo::Engine
