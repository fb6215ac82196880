/*
 * Turns a move, a scale or a plain value change into a function of eased progress and queues it on
 * the tween system of the owner's runtime. A transform's start value is read once, when the tween
 * is made, so a change made to it meanwhile is overwritten at the next advance. Ease, clock and
 * completion callback are set afterwards through the returned handle.
 */
#include "engine/anim/Tween.h"

#include <cmath>
#include <memory>
#include <utility>

#include "engine/anim/TweenState.h"
#include "engine/anim/TweenSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Tamberlo::Engine {

namespace {

// A weighted sum rather than a + (b - a) * t, so that progress 1 gives exactly b.
template <class T>
T Blend(const T& a, const T& b, float t) {
    return a * (1.0f - t) + b * t;
}

TweenHandle Start(GameObject& owner, float seconds, std::function<void(float)> apply) {
    auto tween = std::make_shared<TweenState>();
    tween->target = Ref<GameObject>(&owner);
    // NaN, infinite and negative durations become 0, which completes at the first advance.
    tween->duration = std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f;
    tween->apply = std::move(apply);
    return TweenSystem::Of(owner.runtime()).Add(std::move(tween));
}

}  // namespace

TweenHandle Tween::MoveLocal(Transform& transform, glm::vec3 to, float seconds) {
    const Ref<GameObject> target(&transform.gameObject());
    const glm::vec3 from = transform.localPosition();
    // The closure keeps a Ref, not the transform's address, and looks the object up again on each
    // call.
    return Start(transform.gameObject(), seconds, [target, from, to](float progress) {
        if (GameObject* object = target.get())
            object->transform().SetLocalPosition(Blend(from, to, progress));
    });
}

TweenHandle Tween::ScaleLocal(Transform& transform, glm::vec3 to, float seconds) {
    const Ref<GameObject> target(&transform.gameObject());
    const glm::vec3 from = transform.localScale();
    return Start(transform.gameObject(), seconds, [target, from, to](float progress) {
        if (GameObject* object = target.get())
            object->transform().SetLocalScale(Blend(from, to, progress));
    });
}

TweenHandle Tween::Value(GameObject& owner, float from, float to, float seconds,
                         std::function<void(float)> setter) {
    return Start(owner, seconds, [from, to, setter = std::move(setter)](float progress) {
        // Calling an empty std::function throws, so without a setter the tween just runs out its
        // time.
        if (setter)
            setter(Blend(from, to, progress));
    });
}

}  // namespace Tamberlo::Engine
