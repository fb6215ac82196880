#pragma once

#include <functional>

#include <glm/glm.hpp>

#include "engine/anim/TweenHandle.h"

namespace Tamberlo::Engine {

class GameObject;
class Transform;

/// Starts tweens: values moved from where they are to a target over a duration, in the TweenSystem
/// of the target object's runtime. A tween advances in frame step 4 (after OnLateUpdate), with game
/// time unless SetUnscaled(true), eased with OutQuad unless SetEase is called; on its last advance it
/// sets exactly the target value and then runs OnComplete once. It ends silently, without OnComplete,
/// when its object is destroyed.
class Tween {
public:
    Tween() = delete;

    /// Moves transform's local position from its current value to `to` (world units) in seconds
    /// (0 or less: at the next advance).
    static TweenHandle MoveLocal(Transform& transform, glm::vec3 to, float seconds);
    /// Scales transform's local scale from its current value to `to` in seconds.
    static TweenHandle ScaleLocal(Transform& transform, glm::vec3 to, float seconds);
    /// Hands setter the values from `from` to `to` over seconds. The tween belongs to owner: it runs
    /// in owner's runtime and ends with it, so a setter that reaches into owner is never called after
    /// owner is gone.
    static TweenHandle Value(GameObject& owner, float from, float to, float seconds,
                             std::function<void(float)> setter);
};

}  // namespace Tamberlo::Engine
