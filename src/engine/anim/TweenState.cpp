/*
 * Moves one tween forward by a frame: it checks the target, adds time, applies the eased value and
 * then completes. Ending only sets finished; the system erases the tween after its pass, so the
 * state is still alive while its own callbacks run. Exceptions from those callbacks are caught
 * here, which lets the pass go on to the next tween.
 */
#include "engine/anim/TweenState.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Tamberlo::Engine {

namespace {

void LogFailure(const GameObject* target, const char* what) {
    Log::Error(std::string("Exception in a tween on '") + (target ? target->name() : std::string("?")) +
               "': " + what);
}

}  // namespace

void TweenState::Advance(float scaledDeltaSeconds, float unscaledDeltaSeconds) {
    if (finished)
        return;
    GameObject* object = target.get();
    if (!object || object->destroyRequested()) {
        finished = true;
        onComplete = nullptr;
        return;
    }
    const float step = unscaled ? unscaledDeltaSeconds : scaledDeltaSeconds;
    // A negative or non-finite step adds no time, yet the current value is still applied.
    if (std::isfinite(step) && step > 0.0f)
        elapsed += step;
    // A duration of 0 counts as complete, which keeps it out of the division below.
    const bool complete = !(duration > 0.0f) || elapsed >= duration;
    const float linear = complete ? 1.0f : std::clamp(elapsed / duration, 0.0f, 1.0f);
    try {
        if (apply)
            apply(EaseProgress(ease, linear));
        if (!complete)
            return;
        finished = true;
        // Taken out first so that a callback which starts tweens or kills this one cannot run it twice.
        std::function<void()> done = std::move(onComplete);
        onComplete = nullptr;
        if (done)
            done();
    } catch (const std::exception& e) {
        finished = true;
        // Looked up again because the callback may have destroyed the object.
        LogFailure(target.get(), e.what());
    } catch (...) {
        finished = true;
        LogFailure(target.get(), "unknown exception");
    }
}

}  // namespace Tamberlo::Engine
