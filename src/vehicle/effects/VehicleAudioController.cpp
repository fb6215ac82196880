#include "vehicle/effects/VehicleAudioController.h"

#include <algorithm>

#include "core/GameSettings.h"
#include "core/VoidEventChannel.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace Tamberlo {

void VehicleAudioController::OnCreate() {
    _audioSource = GetComponent<Engine::AudioSource>();
}

void VehicleAudioController::OnEnable() {
    if (_audioStateChannel)
        _audioStateChannel->OnEventRaised.Add(this, &VehicleAudioController::AudioStateChanged);
}

void VehicleAudioController::OnDisable() {
    if (_audioStateChannel)
        _audioStateChannel->OnEventRaised.Remove(this, &VehicleAudioController::AudioStateChanged);
}

void VehicleAudioController::AudioStateChanged() {
    if (!_audioSource)
        return;
    if (!GameSettings::SoundEnabled()) {
        _audioSource->Stop();
        return;
    }
    // The same channel reports the music switch, and the menu's vehicles never start their engines:
    // only an engine that play has asked for is (re)started, and a running loop is not cut back to
    // its beginning.
    if (_engineRequested && !_audioSource->isPlaying())
        _audioSource->Play();
}

void VehicleAudioController::PlayEngineSound(float delay) {
    _engineRequested = true;
    if (!GameSettings::SoundEnabled())
        return;
    if (!(delay > 0.0f)) {
        PlayNow();
        return;
    }
    StopRoutine(_delayedPlay);
    _delayedPlay = Invoke(delay, [this] {
        // The switch may have been turned off during the wait.
        if (GameSettings::SoundEnabled())
            PlayNow();
    });
}

void VehicleAudioController::PlayNow() {
    if (_audioSource)
        _audioSource->Play();
}

void VehicleAudioController::SetEnginePitch(float pitchValue) {
    if (GameSettings::SoundEnabled())
        pitchDestinationValue = pitchValue;
}

void VehicleAudioController::OnUpdate() {
    if (!_audioSource || !GameSettings::SoundEnabled())
        return;
    const float pitch = _audioSource->pitch();
    const float fraction = std::clamp(time().deltaTime() * kPitchRate, 0.0f, 1.0f);
    _audioSource->SetPitch(pitch + (pitchDestinationValue - pitch) * fraction);
}

}  // namespace Tamberlo
