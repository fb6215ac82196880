/*
 * Decides at creation whether to pulse at all, then alternates between Show and Hide on a timer
 * advanced by the frame update. Only a set-up that passes both checks in OnCreate sets pulsing_;
 * without it OnUpdate does nothing. Show and Hide record the state together with switching the
 * object and its emitters, and OnUpdate picks the time limit from that state.
 */
#include "objects/contact/PulseEnableController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"

namespace Tamberlo {

void PulseEnableController::OnCreate() {
    Engine::GameObject* target = objectToPulse.get();
    if (!pulseEnabled) {
        if (target) target->SetActive(true);
        return;
    }
    // Hiding this object or one above it would also stop this behaviour, and the object would never
    // come back: such a set-up is shown and left alone.
    if (target && transform().IsChildOf(target->transform())) {
        Engine::Log::Warning("PulseEnableController on '" + gameObject().name() +
                             "' would hide itself with '" + target->name() + "'; it is shown and does not pulse.");
        target->SetActive(true);
        return;
    }
    _particleSystems.clear();
    for (Engine::ParticleSystem* emitter : gameObject().GetComponentsInChildren<Engine::ParticleSystem>(true))
        _particleSystems.emplace_back(emitter);
    pulsing_ = true;
    // The upper bound is excluded, so 5 to 9 start shown and 0 to 4 hidden, an even chance.
    if (runtime().random().Range(0, 10) >= 5)
        Show();
    else
        Hide();
}

void PulseEnableController::OnUpdate() {
    if (!pulsing_) return;
    deltaTime += time().deltaTime();
    const bool due = state == kShown ? deltaTime >= activeTime : deltaTime >= inactiveTime;
    if (!due) return;
    // Time past the limit is dropped, not carried over: with activeTime 1 and frames of 0.3 s, the
    // object hides at 1.2 s and the hidden phase counts from 0.
    deltaTime = 0.0f;
    if (state == kShown)
        Hide();
    else
        Show();
}

void PulseEnableController::Show() {
    state = kShown;
    if (Engine::GameObject* target = objectToPulse.get()) target->SetActive(true);
    for (const auto& emitter : _particleSystems)
        if (Engine::ParticleSystem* particles = emitter.get()) particles->Play();
}

void PulseEnableController::Hide() {
    state = kHidden;
    if (Engine::GameObject* target = objectToPulse.get()) target->SetActive(false);
    for (const auto& emitter : _particleSystems)
        if (Engine::ParticleSystem* particles = emitter.get()) particles->Stop();
}

}  // namespace Tamberlo
