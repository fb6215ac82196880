#pragma once

#include <cstdint>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Tamberlo::Engine {

/// Plays one clip at a time through the runtime's AudioMixer. Only a live source sounds: disabling it
/// or deactivating its object stops it, and destroying it ends its voice.
class AudioSource : public Behaviour {
public:
    /// Lowest playback-rate multiplier accepted.
    static constexpr float kMinimumPitch = 0.05f;
    /// Highest playback-rate multiplier accepted.
    static constexpr float kMaximumPitch = 4.0f;

    /// The clip to play; null when none or when its asset has been destroyed.
    AudioClip* clip() const { return clip_.get(); }
    /// Changes the clip; a different clip stops what is playing.
    void SetClip(AudioClip* clip);
    /// Whether playback wraps to the start at the end of the clip.
    bool loop() const { return loop_; }
    /// Sets whether playback wraps.
    void SetLoop(bool loop) { loop_ = loop; }
    /// Playback-rate multiplier (1 plays at the clip's own speed; 2 is an octave up).
    float pitch() const { return pitch_; }
    /// Sets the multiplier, clamped to kMinimumPitch..kMaximumPitch; a non-finite value is refused.
    void SetPitch(float pitch);
    /// Linear gain, 0..1.
    float volume() const { return volume_; }
    /// Sets the gain, clamped to 0..1; a non-finite value is refused.
    void SetVolume(float volume);
    /// A muted source keeps its place in the clip but is not heard.
    bool mute() const { return mute_; }
    /// Mutes or unmutes.
    void SetMute(bool mute) { mute_ = mute; }
    /// Whether the source starts playing each time it becomes live.
    bool playOnAwake() const { return playOnAwake_; }
    /// Sets whether it starts when it becomes live.
    void SetPlayOnAwake(bool playOnAwake) { playOnAwake_ = playOnAwake; }

    /// Starts the clip from its beginning.
    void Play();
    /// Starts the clip from its beginning after a delay of mixed output, in seconds.
    void PlayDelayed(float delaySeconds);
    /// Holds playback at the current position.
    void Pause();
    /// Resumes from where Pause held it.
    void UnPause();
    /// Ends playback and rewinds to the beginning.
    void Stop();

    /// True while playing or waiting out a delay; false when stopped, paused or finished.
    bool isPlaying() const { return playing_ && !paused_; }
    /// True while held by Pause.
    bool isPaused() const { return playing_ && paused_; }
    /// Position in the clip, in seconds.
    float time() const;

    /// Starts the clip when playOnAwake is set.
    void OnEnable() override;
    /// Stops playback: a source that is not live is silent.
    void OnDisable() override;

private:
    friend class AudioMixer;
    void Start(float delaySeconds);

    Ref<AudioClip> clip_;
    bool loop_ = false;
    float pitch_ = 1.0f;
    float volume_ = 1.0f;
    bool mute_ = false;
    bool playOnAwake_ = false;

    bool playing_ = false;
    bool paused_ = false;
    double position_ = 0.0;         ///< in clip frames
    std::int64_t delayFrames_ = 0;  ///< output frames still to wait before the clip starts
    std::uint64_t playId_ = 0;      ///< changes at every start, so the mixer sees a restart
};

}  // namespace Tamberlo::Engine
