/*
 * Each call locks the weak pointer first, so a handle may outlive its tween, and the setters leave
 * a finished tween untouched even while the system still holds it.
 */
#include "engine/anim/TweenHandle.h"

#include <utility>

#include "engine/anim/TweenState.h"

namespace Tamberlo::Engine {

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
    if (auto tween = tween_.lock(); tween && !tween->finished)
        tween->onComplete = std::move(callback);
    return *this;
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (auto tween = tween_.lock(); tween && !tween->finished)
        tween->ease = ease;
    return *this;
}

TweenHandle& TweenHandle::SetUnscaled(bool unscaled) {
    if (auto tween = tween_.lock(); tween && !tween->finished)
        tween->unscaled = unscaled;
    return *this;
}

void TweenHandle::Kill() {
    if (auto tween = tween_.lock()) {
        tween->finished = true;
        // If apply kills its own tween on the last advance, Advance still goes on to the callback,
        // so it is cleared here.
        tween->onComplete = nullptr;
    }
}

bool TweenHandle::IsActive() const {
    auto tween = tween_.lock();
    return tween && !tween->finished;
}

}  // namespace Tamberlo::Engine
