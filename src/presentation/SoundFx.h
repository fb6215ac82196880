#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"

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

    /// True while a return to the pool is due later.
    bool returnPending() const { return returnPending_; }

    /// Takes the audio source.
    void OnCreate() override;
    /// Hands the player back once its return is due; asleep while none is.
    void OnLateUpdate() override;
    /// A deactivated player forgets its return, as its object's routines would stop.
    void OnDisable() override;

private:
    bool ReturnDue() const;

    bool returnPending_ = false;
    double returnFrom_ = 0.0;        ///< game seconds when the wait for the return began
    float returnAfter_ = 0.0f;       ///< seconds of game time the wait lasts
    std::int64_t returnFrame_ = 0;   ///< frame in which the wait began
};

}  // namespace Tamberlo
