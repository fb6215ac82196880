/*
 * Turns changes to a behaviour's own flags into calls on the runtime, and hands routine work to
 * the runtime's scheduler. SetEnabled has the runtime reconsider the whole behaviour, while
 * SleepHooks and WakeHooks move single per-frame hooks out of and into its lists. These three
 * write the flag before calling the runtime and return early when nothing changes.
 */
#include "engine/core/Behaviour.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineHandle.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/RoutineTask.h"
#include "engine/core/Runtime.h"

namespace Tamberlo::Engine {

Behaviour::Behaviour() {
    behaviour_ = true;
}

Behaviour::~Behaviour() = default;

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    GameObject& object = gameObject();
    object.runtime().UpdateBehaviourState(*this, object.HooksReady());
}

void Behaviour::SleepHooks(std::uint8_t hooks) {
    // Keeps only known hooks that are still awake, so none is unlisted twice: hooks 5 with 4
    // already asleep gives 1.
    const std::uint8_t falling = static_cast<std::uint8_t>(hooks & kAllHooks & ~sleepingHooks_);
    if (!falling)
        return;
    sleepingHooks_ = static_cast<std::uint8_t>(sleepingHooks_ | falling);
    // An unregistered behaviour only records the bits here.
    if (runtimeSlot_ != kUnregistered)
        runtime().UnlistHooks(*this, falling);
}

void Behaviour::WakeHooks(std::uint8_t hooks) {
    const std::uint8_t waking = static_cast<std::uint8_t>(hooks & sleepingHooks_);
    if (!waking)
        return;
    sleepingHooks_ = static_cast<std::uint8_t>(sleepingHooks_ & ~waking);
    if (runtimeSlot_ != kUnregistered)
        runtime().ListHooks(*this, waking);
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && gameObject().activeInHierarchy();
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    return runtime().routines().Start(*this, std::move(routine));
}

void Behaviour::StopRoutine(const RoutineHandle& handle) {
    auto task = handle.task();
    // The owner test keeps a behaviour from stopping another one's routine through its handle.
    if (task && task->owner() == this)
        runtime().routines().Stop(handle);
}

void Behaviour::StopAllRoutines() {
    // With no unfinished routines the scheduler is not called.
    if (routineCount_ > 0)
        runtime().routines().StopAll(*this);
}

RoutineHandle Behaviour::Invoke(float delaySeconds, std::function<void()> fn) {
    return runtime().routines().StartCall(*this, delaySeconds, std::move(fn));
}

}  // namespace Tamberlo::Engine
