/*
 * Waits until its object has moved left to a given world x, then swaps the whole piece for
 * fragments and moves them by hand. Each fragment's velocity is both its starting value and its
 * running state, so the flight changes it.
 */
#include "ui/promo/PromoBreakable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Tamberlo {

void PromoBreakable::OnStart() {
    for (const Fragment& fragment : fragments)
        if (fragment.piece) fragment.piece->gameObject().SetActive(false);
}

void PromoBreakable::OnUpdate() {
    if (!broken_) {
        // The frame of the hit does not return, so the fragments already move in the frame that
        // shows them.
        if (gameObject().transform().position().x > hitX) return;
        broken_ = true;
        if (intact) intact->SetActive(false);
        for (const Fragment& fragment : fragments)
            if (fragment.piece) fragment.piece->gameObject().SetActive(true);
    }
    const float dt = time().deltaTime();
    for (Fragment& fragment : fragments) {
        if (!fragment.piece) continue;
        // Speed changes before position: with gravity 14 and a 0.1 s frame, an upward 3 becomes
        // 1.6 and the piece rises 0.16.
        fragment.velocity.y -= gravity * dt;
        glm::vec3 position = fragment.piece->localPosition();
        position.x += fragment.velocity.x * dt;
        position.y += fragment.velocity.y * dt;
        fragment.piece->SetLocalPosition(position);
        const float angle = fragment.piece->localEulerAngles().z + fragment.spin * dt;
        fragment.piece->SetLocalEulerAngles({0.0f, 0.0f, angle});
    }
}

}  // namespace Tamberlo
