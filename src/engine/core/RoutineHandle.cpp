#include "engine/core/RoutineHandle.h"

#include "engine/core/RoutineTask.h"

namespace Tamberlo::Engine {

bool RoutineHandle::running() const {
    auto task = task_.lock();
    return task && !task->ended();
}

}  // namespace Tamberlo::Engine
