/*
 * Resolves a weak reference to its task, treating a task since reused under a newer generation as
 * gone; an ended one not yet reused still resolves.
 */
#include "engine/core/RoutineHandle.h"

#include "engine/core/RoutineTask.h"

namespace Tamberlo::Engine {

bool RoutineHandle::running() const {
    auto found = task();
    return found && !found->ended();
}

std::shared_ptr<RoutineTask> RoutineHandle::task() const {
    auto locked = task_.lock();
    if (locked && locked->generation() != generation_)
        return nullptr;
    return locked;
}

}  // namespace Tamberlo::Engine
