#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <SDL.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/core/System.h"

namespace Tamberlo::Engine {

class Runtime;

/// Mixes every playing AudioSource of a runtime into stereo float samples and keeps the sound
/// device's queue topped up, all on the main thread during the render step. Without a device (none
/// given, none found, or unplugged) it goes on mixing at the pace of real time and discards the
/// result, so positions and delays advance exactly as they would with sound; MixHeadless renders
/// into a buffer that tests read.
class AudioMixer : public System {
public:
    /// Output frames per second.
    static constexpr int kSampleRate = AudioClip::kDefaultSampleRate;
    /// How much sound is kept queued ahead of the device, in seconds.
    static constexpr float kTargetQueueSeconds = 0.08f;
    /// Frames over which a voice that stops, pauses or vanishes fades to silence.
    static constexpr int kFadeFrames = 256;
    /// Frames a gain change (volume, mute, master volume) takes from 0 to 1.
    static constexpr int kRampFrames = 256;
    /// Absolute level up to which SoftClip leaves a sample unchanged.
    static constexpr float kSoftClipKnee = 0.75f;
    /// First wait before trying to reopen a missing device, in seconds; doubles after each failure.
    static constexpr float kReopenIntervalSeconds = 1.0f;
    /// Longest wait between two reopen attempts, in seconds.
    static constexpr float kMaximumReopenIntervalSeconds = 30.0f;

    /// A mixer without a device; give it one with SetOutput.
    explicit AudioMixer(Runtime& runtime);
    ~AudioMixer() override;
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    /// The runtime's mixer, added (without a device) when it has none yet.
    static AudioMixer& Of(Runtime& runtime);

    /// Replaces the device (null: none) and tries to open it at once.
    void SetOutput(std::unique_ptr<AudioOutput> output);
    /// The device, null when none was given.
    AudioOutput* output() const { return output_.get(); }
    /// True while samples go to an open device.
    bool deviceOpen() const { return output_ && output_->isOpen(); }

    /// Gain applied to the whole mix, 0..1.
    float masterVolume() const { return masterVolume_; }
    /// Sets the master gain, clamped to 0..1; a non-finite value is refused.
    void SetMasterVolume(float volume);

    /// Frame step 6: Pump with the frame's real duration.
    void OnRender(Runtime& runtime) override;
    /// One frame of audio work for realDeltaSeconds of real time: notices a lost device, retries a
    /// missing one, then tops up the device queue or, without a device, mixes that much time.
    void Pump(float realDeltaSeconds);
    /// Takes SDL_AUDIODEVICEREMOVED (for this device) and SDL_AUDIODEVICEADDED (retry now) events;
    /// other events are ignored. Acted on at the next Pump.
    void OnDeviceEvent(const SDL_Event& event);

    /// Mixes frames of output and appends them to the captured samples.
    void MixHeadless(int frames);
    /// Everything MixHeadless produced, interleaved stereo.
    const std::vector<float>& CapturedSamples() const { return captured_; }
    /// Forgets the captured samples.
    void ClearCaptured() { captured_.clear(); }

    /// Voices being mixed, fading tails included.
    int voiceCount() const { return static_cast<int>(voices_.size() + tails_.size()); }

    /// Frames to generate so that, with queuedBytes already queued, about kTargetQueueSeconds are
    /// queued; never more than that, however long the queue ran dry.
    static int FramesToQueue(std::uint32_t queuedBytes, int bytesPerFrame);
    /// Identity up to kSoftClipKnee, then bends smoothly towards ±1, never beyond; NaN becomes 0.
    static float SoftClip(float sample);

private:
    struct Voice {
        Ref<AudioSource> source;
        std::uint64_t playId = 0;
        Ref<AudioClip> clip;
        double position = 0.0;  ///< clip frames, where the last block ended
        double step = 1.0;      ///< clip frames per output frame
        float gain = 0.0f;      ///< current gain; moves towards the source's at kRampFrames
        bool loop = false;
        bool sounding = false;  ///< some of the clip has been heard (the delay is over)
        bool finished = false;  ///< reached the end of a clip that does not loop
        bool seen = false;
    };
    struct Tail {
        Ref<AudioClip> clip;
        double position;
        double step;
        float gain;
        bool loop;
        int remaining;
    };

    void Mix(int frames);
    void RenderVoice(AudioSource& source, Voice& voice, int frames);
    void RenderTail(Tail& tail, int frames);
    void BeginTail(const Voice& voice);
    void TryOpen();
    void DropDevice(const char* why);

    Runtime& runtime_;
    std::unique_ptr<AudioOutput> output_;
    float masterVolume_ = 1.0f;
    float masterGain_ = 1.0f;
    std::vector<Voice> voices_;
    std::vector<Tail> tails_;
    std::vector<AudioSource*> matched_;
    std::vector<float> block_;
    std::vector<float> captured_;
    double headlessFrames_ = 0.0;  ///< fractional frames of real time not yet mixed
    float retryIn_ = 0.0f;         ///< seconds until the next reopen attempt
    float retryInterval_ = kReopenIntervalSeconds;
    bool retryNow_ = false;
    bool removalReported_ = false;
    bool lost_ = false;
    bool openFailureLogged_ = false;
};

}  // namespace Tamberlo::Engine
