/*
 * Holds the playback state of one source as plain fields that AudioMixer reads and advances; no
 * sound is made here. Play and PlayDelayed both go through Start, and Stop returns the fields to
 * rest, so a change is heard once the mixer renders its next block.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Tamberlo::Engine {

void AudioSource::SetClip(AudioClip* clip) {
    if (clip == clip_.get())
        return;
    // Must come before the swap, since position_ counts frames of the old clip.
    Stop();
    clip_ = Ref<AudioClip>(clip);
}

void AudioSource::SetPitch(float pitch) {
    if (!std::isfinite(pitch)) {
        Log::Warning("AudioSource on '" + gameObject().name() + "': pitch must be a finite number");
        return;
    }
    pitch_ = std::clamp(pitch, kMinimumPitch, kMaximumPitch);
}

void AudioSource::SetVolume(float volume) {
    if (!std::isfinite(volume)) {
        Log::Warning("AudioSource on '" + gameObject().name() + "': volume must be a finite number");
        return;
    }
    volume_ = std::clamp(volume, 0.0f, 1.0f);
}

void AudioSource::Play() {
    Start(0.0f);
}

void AudioSource::PlayDelayed(float delaySeconds) {
    Start(delaySeconds);
}

void AudioSource::Start(float delaySeconds) {
    if (!isActiveAndEnabled()) {
        Log::Warning("AudioSource on '" + gameObject().name() + "' is not active and cannot play");
        return;
    }
    if (!clip_) {
        Log::Warning("AudioSource on '" + gameObject().name() + "' has no clip to play");
        return;
    }
    // A negative or non-finite delay means an immediate start.
    const double delay = std::isfinite(delaySeconds) ? std::max(0.0, static_cast<double>(delaySeconds)) : 0.0;
    playing_ = true;
    paused_ = false;
    position_ = 0.0;
    delayFrames_ = std::llround(delay * AudioClip::kDefaultSampleRate);
    // Stop and Play between two blocks would otherwise look to the mixer like uninterrupted
    // playback.
    ++playId_;
}

void AudioSource::Pause() {
    if (playing_)
        paused_ = true;
}

void AudioSource::UnPause() {
    paused_ = false;
}

void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
    position_ = 0.0;
    delayFrames_ = 0;
}

float AudioSource::time() const {
    const AudioClip* c = clip_.get();
    // Uses the clip's own rate: frame 11025 at 22050 per second is 0.5 seconds, whatever the
    // pitch.
    return c ? static_cast<float>(position_ / c->sampleRate()) : 0.0f;
}

void AudioSource::OnEnable() {
    if (playOnAwake_ && clip_)
        Play();
}

void AudioSource::OnDisable() {
    Stop();
}

}  // namespace Tamberlo::Engine
