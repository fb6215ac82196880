#pragma once

#include <functional>

#include "engine/anim/Ease.h"
#include "engine/core/Ref.h"

namespace Tamberlo::Engine {

class GameObject;

/// One running tween as the TweenSystem holds it: progress over a duration handed to an apply
/// function, tied to the life of a target object.
struct TweenState {
    /// Ease of a tween whose ease was not set.
    static constexpr Ease kDefaultEase = Ease::OutQuad;

    Ref<GameObject> target;            ///< the tween ends silently once this is gone
    float duration = 0.0f;             ///< seconds; 0 completes at the first advance
    float elapsed = 0.0f;              ///< seconds advanced so far
    Ease ease = kDefaultEase;          ///< shape of the progress
    bool unscaled = false;             ///< advances with real time instead of game time
    bool finished = false;             ///< completed, killed or its target gone: removed at the next pass
    std::function<void(float)> apply;  ///< receives the eased progress (0 start, 1 end)
    std::function<void()> onComplete;  ///< runs once, after the final value is applied

    /// Advances by this frame's time (the scaled or the unscaled one, by `unscaled`) and applies the
    /// value; completes when the duration is reached. An exception from apply or onComplete is
    /// logged as an error and ends the tween.
    void Advance(float scaledDeltaSeconds, float unscaledDeltaSeconds);
};

}  // namespace Tamberlo::Engine
