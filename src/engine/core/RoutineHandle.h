#pragma once

#include <memory>

namespace Tamberlo::Engine {

class RoutineTask;

/// A copyable reference to a started routine. An empty handle (a routine that could not start)
/// and the handle of an ended routine both report not running.
class RoutineHandle {
public:
    RoutineHandle() = default;
    /// Refers to a started routine (engine use).
    explicit RoutineHandle(std::weak_ptr<RoutineTask> task) : task_(std::move(task)) {}

    /// True until the routine finishes, fails or is stopped.
    bool running() const;
    /// The routine referred to, null when empty or released (engine use).
    std::shared_ptr<RoutineTask> task() const { return task_.lock(); }

private:
    std::weak_ptr<RoutineTask> task_;
};

}  // namespace Tamberlo::Engine
