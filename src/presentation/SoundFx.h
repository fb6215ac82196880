#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/RoutineHandle.h"

namespace Tamberlo::Engine {
class AudioClip;
class AudioSource;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

/// One pooled effect player: plays a clip on its own audio source and hands itself back to its pool
/// once the clip has had time to finish.
class SoundFx : public Engine::Behaviour {
public:
    /// Seconds of game time the player is held after the clip's length before it goes back.
    static constexpr float kReturnMargin = 0.1f;

    Engine::AudioSource* audioSource = nullptr;  ///< the player on this object, taken at creation

    /// Plays clip from its start (looping when loop is set) and returns the player to its pool after
    /// the clip's length + kReturnMargin seconds of game time; nothing happens without a clip.
    void Play(Engine::AudioClip* clip, bool loop);
    /// Returns this object to the pool that made it (which deactivates it) unless it is idle already;
    /// a player that no pool made is only stopped.
    void DisableSoundFx();

    /// Takes the audio source.
    void OnCreate() override;

private:
    Engine::RoutineHandle pendingReturn_;
};

}  // namespace Tamberlo
