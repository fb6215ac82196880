#include "presentation/SoundFx.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "level/ObjectPool.h"
#include "level/PooledObject.h"

namespace Tamberlo {

void SoundFx::OnCreate() {
    audioSource = GetComponent<Engine::AudioSource>();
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
    // Replayed before its return came due, the player keeps only the later return.
    if (pendingReturn_.running())
        StopRoutine(pendingReturn_);
    pendingReturn_ = Invoke(clip->length() + kReturnMargin, [this] {
        pendingReturn_ = {};
        DisableSoundFx();
    });
}

void SoundFx::DisableSoundFx() {
    if (pendingReturn_.running())
        StopRoutine(pendingReturn_);
    pendingReturn_ = {};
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
