#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/RoutineHandle.h"

namespace Tamberlo::Engine {
class AudioSource;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

class VoidEventChannel;

/// The vehicle's engine sound: a looping source whose pitch eases towards the target the vehicle
/// controller sets from the driving buttons, silent while the sound switch is off.
class VehicleAudioController : public Engine::Behaviour {
public:
    /// Rate at which the pitch closes on its target, per second.
    static constexpr float kPitchRate = 5.0f;

    Engine::AudioSource* _audioSource = nullptr;      ///< the engine source on this object, fetched at creation
    VoidEventChannel* _audioStateChannel = nullptr;  ///< raised when a sound or music switch changes
    float pitchDestinationValue = 1.0f;              ///< target playback-rate multiplier

    /// Starts the engine after delay seconds of game time (at once when delay is 0 or less); nothing
    /// while the sound switch is off.
    void PlayEngineSound(float delay);
    /// Sets the pitch target; dropped while the sound switch is off.
    void SetEnginePitch(float pitchValue);
    /// True once PlayEngineSound has been asked for: the vehicle is in play and its engine should run.
    bool engineRequested() const { return _engineRequested; }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    void AudioStateChanged();
    void PlayNow();

    bool _engineRequested = false;
    Engine::RoutineHandle _delayedPlay;
};

}  // namespace Tamberlo
