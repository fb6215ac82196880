#include "presentation/SoundFx.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "level/ObjectPool.h"
#include "level/PooledObject.h"

namespace Tamberlo {
namespace {

// The same allowance a timed wait has, so the player goes back in the frame it always did.
constexpr double kWaitTolerance = 1e-6;

}  // namespace

void SoundFx::OnCreate() {
    audioSource = GetComponent<Engine::AudioSource>();
    SleepHooks(kLateUpdateHook);
}

void SoundFx::OnLateUpdate() {
    if (!returnPending_) {
        SleepHooks(kLateUpdateHook);
        return;
    }
    if (ReturnDue())
        DisableSoundFx();
}

void SoundFx::OnDisable() {
    returnPending_ = false;
}

bool SoundFx::ReturnDue() const {
    const Engine::Time& clocks = time();
    return clocks.frameCount() > returnFrame_ &&
           clocks.time() - returnFrom_ + kWaitTolerance >= static_cast<double>(returnAfter_);
}

void SoundFx::Play(Engine::AudioClip* clip, bool loop) {
    if (!clip)
        return;
    // A player without a source can never sound; handing it back at once keeps the pool from
    // filling up with players that stay busy for ever.
    if (!audioSource) {
        DisableSoundFx();
        return;
    }
    audioSource->SetClip(clip);
    audioSource->SetLoop(loop);
    audioSource->Play();
    // A timer rather than a routine: players start and end all through play, and a routine costs
    // allocations each time. Replayed before its return came due, the player keeps only the later
    // return. An inactive player gets no return, as no routine would start on it.
    returnPending_ = false;
    if (!gameObject().activeInHierarchy())
        return;
    const Engine::Time& clocks = time();
    returnPending_ = true;
    returnFrom_ = clocks.time();
    returnAfter_ = clip->length() + kReturnMargin;
    returnFrame_ = clocks.frameCount();
    WakeHooks(kLateUpdateHook);
}

void SoundFx::DisableSoundFx() {
    returnPending_ = false;
    auto* pooled = GetComponent<PooledObject>();
    if (pooled && pooled->pool) {
        // An idle player is on its pool's stack already; a second return would hand it to two users.
        if (!gameObject().activeSelf())
            return;
        pooled->pool->ReturnObject(&gameObject());
        return;
    }
    if (audioSource)
        audioSource->Stop();
}

}  // namespace Tamberlo
