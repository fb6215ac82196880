/*
 * Steps a sprite renderer through a list of pictures on a timer whose period is drawn once per
 * sheep at the start.
 */
#include "objects/contact/SheepController.h"

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"

namespace Tamberlo {

void SheepController::OnStart() {
    Engine::Random& random = runtime().random();
    switchTime = random.Range(kMinSwitchTime, kMaxSwitchTime);
    // A draw below 5 leaves the animator as it was authored.
    const bool animate = random.Range(0.0f, 10.0f) >= 5.0f;
    if (animate)
        if (Engine::Animator* playing = animator.get()) playing->SetEnabled(true);
}

void SheepController::OnUpdate() {
    deltaTime += time().deltaTime();
    if (deltaTime < switchTime) return;
    // The overshoot is dropped, not carried over: with switchTime 0.4 and frames of 0.25 s, a
    // picture lasts 0.5 s.
    deltaTime = 0.0f;
    if (sprites.empty()) return;
    const auto count = static_cast<std::int32_t>(sprites.size());
    // An authored index past the end starts the cycle over rather than reading outside the list.
    if (spriteIndex < 0 || spriteIndex >= count) spriteIndex = 0;
    if (Engine::SpriteRenderer* renderer = spriteRenderer.get())
        renderer->sprite = sprites[static_cast<std::size_t>(spriteIndex)];
    // With three pictures the index runs 0, 1, 2, 0.
    spriteIndex = spriteIndex + 1 >= count ? 0 : spriteIndex + 1;
}

}  // namespace Tamberlo
