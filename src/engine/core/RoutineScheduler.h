#pragma once

#include <coroutine>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/RoutineHandle.h"

namespace Tamberlo::Engine {

class Behaviour;
class Runtime;
class RoutineTask;

/// Runs the routines of one runtime. A routine runs inside Start until its first wait, then is
/// resumed in frame step 4 (after every OnUpdate) once its wait is over, in start order. A wait
/// begun in frame N is over at the earliest in frame N+1, so a routine never resumes twice in one
/// pass and a zero wait still lasts until the next frame.
class RoutineScheduler {
public:
    explicit RoutineScheduler(Runtime& runtime);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    /// Starts a routine owned by a behaviour. Returns an empty handle (and drops the routine) when
    /// the routine is empty or the behaviour's object is inactive or being destroyed.
    RoutineHandle Start(Behaviour& owner, Routine routine);
    /// Starts a routine owned by a behaviour that waits delaySeconds of game time, then calls fn
    /// (when set) and ends: a routine of one wait and one call, run without a coroutine. Returns an
    /// empty handle (and drops fn) when the behaviour's object is inactive or being destroyed.
    RoutineHandle StartCall(Behaviour& owner, float delaySeconds, std::function<void()> fn);
    /// Stops one routine; its frames are destroyed (at its next wait when it is the one running).
    void Stop(const RoutineHandle& handle);
    /// Stops every routine of a behaviour.
    void StopAll(Behaviour& owner);
    /// Stops every routine.
    void StopAll();
    /// Routines that have not ended.
    int runningCount() const;

private:
    friend class Runtime;
    friend class RoutineTask;
    /// Frame step 4: resumes the routines whose wait is over.
    void ResumeDue();
    bool IsDue(RoutineTask& task);
    void Resume(RoutineTask& task);
    void StopTask(RoutineTask& task);
    void End(RoutineTask& task);
    void Compact();
    /// An ended task taken up again, or a new one, registered and counted for owner.
    RoutineTask& Adopt(Behaviour& owner, std::coroutine_handle<> root, std::function<void()> callback);
    RoutineHandle HandleOf(const std::shared_ptr<RoutineTask>& task) const;
    void LogException(RoutineTask& task, std::exception_ptr error);

    Runtime& runtime_;
    std::vector<std::shared_ptr<RoutineTask>> tasks_;  ///< start order
    std::vector<std::shared_ptr<RoutineTask>> spareTasks_;  ///< ended, kept for the next starts
    int passDepth_ = 0;
    bool needsCompaction_ = false;
};

}  // namespace Tamberlo::Engine
