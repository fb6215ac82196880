/*
 * Waits until its object has moved left to a given world x, then drives height, scale and opacity
 * from one progress value until the object switches itself off.
 */
#include "ui/promo/PromoCollectable.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"

namespace Tamberlo {

void PromoCollectable::OnUpdate() {
    Engine::GameObject& object = gameObject();
    Engine::Transform& transform = object.transform();
    if (!collected_) {
        if (transform.position().x > collectX) return;
        collected_ = true;
        // The resting height is taken at the pickup and in local space, because the rise is
        // written there too.
        baseY_ = transform.localPosition().y;
    }
    elapsed_ += time().deltaTime();
    // Halfway through the default 0.35 s, t is 0.5: the object is 0.6 higher, 1.25 times as large
    // and half transparent. A duration of 0 or less finishes in one frame, without dividing by it.
    const float t = duration > 0.0f ? std::clamp(elapsed_ / duration, 0.0f, 1.0f) : 1.0f;
    // Only y is replaced, so any sideways movement made elsewhere is kept.
    glm::vec3 position = transform.localPosition();
    position.y = baseY_ + riseHeight * t;
    transform.SetLocalPosition(position);
    const float scale = 1.0f + 0.5f * t;
    transform.SetLocalScale({scale, scale, 1.0f});
    for (Engine::SpriteRenderer* renderer : object.GetComponentsInChildren<Engine::SpriteRenderer>())
        renderer->color.a = 1.0f - t;
    if (t >= 1.0f) object.SetActive(false);
}

}  // namespace Tamberlo
