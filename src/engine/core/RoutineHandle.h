#pragma once

#include <cstdint>
#include <memory>

namespace Tamberlo::Engine {

class RoutineTask;

/// A copyable reference to a started routine. An empty handle (a routine that could not start)
/// and the handle of an ended routine both report not running.
class RoutineHandle {
public:
    RoutineHandle() = default;
    /// Refers to the routine a task runs in its given generation (engine use).
    RoutineHandle(std::weak_ptr<RoutineTask> task, std::uint64_t generation)
        : task_(std::move(task)), generation_(generation) {}

    /// True until the routine finishes, fails or is stopped.
    bool running() const;
    /// The routine referred to, null when empty, released, or its task reused for another (engine use).
    std::shared_ptr<RoutineTask> task() const;

private:
    std::weak_ptr<RoutineTask> task_;
    std::uint64_t generation_ = 0;
};

}  // namespace Tamberlo::Engine
