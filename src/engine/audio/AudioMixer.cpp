/*
 * Turns the state of the runtime's audio sources into blocks of interleaved stereo and hands them
 * to an output device. Each render step enters through Pump, which settles the device's state,
 * works out how many frames are due and calls Mix. Mix pairs sources with the voices kept from the
 * last block, turns abandoned voices into short fading tails, sums both into block_ and applies
 * master gain and soft clipping. Position and delay live in the AudioSource and are advanced here;
 * a Voice keeps its own copy of what a fade needs, so the fade can outlast the source.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace Tamberlo::Engine {

namespace {

// Largest gain change per output frame: a drop from 1 to 0.5 is spread over 128 frames.
constexpr float kRampStep = 1.0f / static_cast<float>(AudioMixer::kRampFrames);

// Linear interpolation between neighbouring frames. Past the end a looping clip continues from its
// first frame, so the wrap has no seam; a clip that does not loop continues into silence.
void SampleAt(const AudioClip& clip, double position, bool loop, float& left, float& right) {
    const int frames = clip.frames();
    // Position starts at 0 and only grows between wraps, so the cast rounds down: 2.25 gives frame
    // 2 and frac 0.25, a quarter of the way to frame 3.
    const int i0 = static_cast<int>(position);
    const float frac = static_cast<float>(position - i0);
    int i1 = i0 + 1;
    if (i1 >= frames)
        i1 = loop ? 0 : -1;
    const float l0 = clip.Sample(i0, 0);
    const float r0 = clip.Sample(i0, 1);
    const float l1 = i1 >= 0 ? clip.Sample(i1, 0) : 0.0f;
    const float r1 = i1 >= 0 ? clip.Sample(i1, 1) : 0.0f;
    left = l0 + (l1 - l0) * frac;
    right = r0 + (r1 - r0) * frac;
}

// Moves position on by step; false when a clip that does not loop has run out.
bool Advance(double& position, double step, int frames, bool loop) {
    position += step;
    if (position < frames)
        return true;
    if (!loop)
        return false;
    // One step can be longer than a short clip, so a single subtraction would not do: with 3
    // frames, position 6.5 becomes 0.5. Frames must not be 0, which Mix sees to by skipping empty
    // clips.
    position = std::fmod(position, static_cast<double>(frames));
    return true;
}

float MoveTowards(float current, float target) {
    return current + std::clamp(target - current, -kRampStep, kRampStep);
}

}  // namespace

AudioMixer::AudioMixer(Runtime& runtime) : runtime_(runtime) {}

AudioMixer::~AudioMixer() {
    if (output_)
        output_->Close();
}

AudioMixer& AudioMixer::Of(Runtime& runtime) {
    if (auto* mixer = runtime.GetSystem<AudioMixer>())
        return *mixer;
    return runtime.AddSystem<AudioMixer>(runtime);
}

void AudioMixer::SetOutput(std::unique_ptr<AudioOutput> output) {
    if (output_)
        output_->Close();
    output_ = std::move(output);
    // The old device's history must not carry over: a stale removal report would make the next
    // Pump drop the new device, and lost_ would log its first opening as a reopening.
    lost_ = false;
    removalReported_ = false;
    openFailureLogged_ = false;
    retryInterval_ = kReopenIntervalSeconds;
    if (output_)
        TryOpen();
}

void AudioMixer::SetMasterVolume(float volume) {
    if (!std::isfinite(volume)) {
        Log::Warning("AudioMixer: master volume must be a finite number");
        return;
    }
    // Only the target moves here; masterGain_ follows it frame by frame in Mix, so the change
    // makes no click.
    masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
}

void AudioMixer::OnRender(Runtime& runtime) {
    Pump(runtime.time().unscaledDeltaTime());
}

void AudioMixer::Pump(float realDeltaSeconds) {
    // A NaN would stay in headlessFrames_ and retryIn_ for good, and a negative time would run
    // both backwards, so either counts as no time.
    const float dt = std::isfinite(realDeltaSeconds) ? std::max(0.0f, realDeltaSeconds) : 0.0f;
    if (output_) {
        if (output_->isOpen() && (removalReported_ || output_->isLost()))
            DropDevice("lost");
        // Cleared even if the device was already closed, so an old report cannot drop the one that
        // may be opened just below.
        removalReported_ = false;
        if (!output_->isOpen()) {
            retryIn_ -= dt;
            if (retryNow_ || retryIn_ <= 0.0f)
                TryOpen();
        }
    }
    if (deviceOpen()) {
        headlessFrames_ = 0.0;
        // With a device the queue sets the pace, not dt: what has been played since the last call
        // is what gets replaced.
        const int frames = FramesToQueue(output_->QueuedBytes(), output_->BytesPerFrame());
        if (frames <= 0)
            return;
        Mix(frames);
        // Mix has already moved the sources on, so a refused block is lost rather than mixed
        // again.
        if (!output_->Queue(block_))
            DropDevice("refused samples");
        return;
    }
    // The fraction carries over so that rounding never slows playback: three calls worth 800.4
    // frames each mix 800, 800 and 801, leaving 0.2.
    headlessFrames_ += static_cast<double>(dt) * kSampleRate;
    const int frames = static_cast<int>(headlessFrames_);
    headlessFrames_ -= frames;
    if (frames > 0)
        Mix(frames);
}

void AudioMixer::OnDeviceEvent(const SDL_Event& event) {
    if (!output_)
        return;
    // For a removal SDL passes the id of an opened device, which Owns can compare; for an addition
    // it passes a device index, so any new playback device prompts a retry.
    if (event.type == SDL_AUDIODEVICEREMOVED && event.adevice.iscapture == 0 &&
        output_->Owns(event.adevice.which)) {
        removalReported_ = true;
    } else if (event.type == SDL_AUDIODEVICEADDED && event.adevice.iscapture == 0 && !output_->isOpen()) {
        retryNow_ = true;
    }
}

void AudioMixer::TryOpen() {
    retryNow_ = false;
    if (output_->Open()) {
        Log::Info(lost_ ? "Audio device reopened" : "Audio device opened");
        lost_ = false;
        openFailureLogged_ = false;
        retryInterval_ = kReopenIntervalSeconds;
        return;
    }
    if (!openFailureLogged_) {
        Log::Warning("Audio device could not be opened (" + output_->lastError() +
                     "); playing without sound");
        openFailureLogged_ = true;
    }
    // The wait is taken before the interval doubles, so repeated failures wait 1, 2, 4, 8, 16 and
    // then 30 seconds each time.
    retryIn_ = retryInterval_;
    retryInterval_ = std::min(retryInterval_ * 2.0f, kMaximumReopenIntervalSeconds);
}

void AudioMixer::DropDevice(const char* why) {
    Log::Warning(std::string("Audio device ") + why + "; playing without sound until it returns");
    output_->Close();
    lost_ = true;
    // The first reopen comes at once: losing headphones usually leaves another default device
    // ready, and a device that is really gone costs one failed attempt before the back-off starts.
    retryIn_ = 0.0f;
    retryInterval_ = kReopenIntervalSeconds;
    openFailureLogged_ = false;
}

void AudioMixer::MixHeadless(int frames) {
    if (frames <= 0)
        return;
    // Goes through the same Mix as Pump, so sources advance here too; the capture grows with each
    // call until ClearCaptured.
    Mix(frames);
    captured_.insert(captured_.end(), block_.begin(), block_.end());
}

int AudioMixer::FramesToQueue(std::uint32_t queuedBytes, int bytesPerFrame) {
    if (bytesPerFrame <= 0)
        return 0;
    // Adding 0.5 makes the cast round to nearest. If the target were 3840 frames, 8000 queued
    // bytes at 8 per frame would count as 1000 and leave 2840 to mix.
    constexpr auto target = static_cast<std::int64_t>(kTargetQueueSeconds * kSampleRate + 0.5f);
    const std::int64_t queued = queuedBytes / static_cast<std::uint32_t>(bytesPerFrame);
    return queued >= target ? 0 : static_cast<int>(target - queued);
}

float AudioMixer::SoftClip(float sample) {
    if (std::isnan(sample))
        return 0.0f;
    // Working on the magnitude and restoring the sign keeps the curve symmetric. An input of 1.0
    // gives 0.75 + 0.25 * tanh(1), about 0.94; infinity gives 1.
    const float magnitude = std::fabs(sample);
    if (magnitude <= kSoftClipKnee)
        return sample;
    constexpr float headroom = 1.0f - kSoftClipKnee;
    // tanh has slope 1 at 0, so the curve joins the straight part without a kink.
    const float bent = kSoftClipKnee + headroom * std::tanh((magnitude - kSoftClipKnee) / headroom);
    return std::copysign(std::min(bent, 1.0f), sample);
}

void AudioMixer::Mix(int frames) {
    block_.assign(static_cast<std::size_t>(frames) * 2, 0.0f);

    for (Voice& v : voices_) v.seen = false;
    // Runs parallel to voices_, index by index. The raw pointers serve this one call and are
    // rebuilt in the next.
    matched_.assign(voices_.size(), nullptr);
    // Creation order of the behaviours fixes the summing order, so a mix repeats bit for bit.
    for (AudioSource* source : runtime_.BehavioursOfType<AudioSource>()) {
        if (!source->isPlaying() || !source->isActiveAndEnabled())
            continue;
        AudioClip* clip = source->clip();
        if (!clip || clip->frames() == 0) {
            // Without this the source would report itself as playing for ever, since no voice
            // would reach an end on its behalf.
            source->Stop();
            continue;
        }
        auto it = std::find_if(voices_.begin(), voices_.end(),
                               [source](const Voice& v) { return v.source.get() == source; });
        // A restart or a new clip since the last block: the old sound leaves as a tail, which must
        // be copied before the fields are overwritten, and the voice is reused. Gain starts at its
        // target, so the new sound's attack is not faded in.
        if (it != voices_.end() && (it->playId != source->playId_ || it->clip.get() != clip)) {
            BeginTail(*it);
            it->sounding = false;
            it->finished = false;
            it->playId = source->playId_;
            it->clip = Ref<AudioClip>(clip);
            it->gain = source->mute() ? 0.0f : source->volume();
        }
        if (it == voices_.end()) {
            Voice fresh;
            fresh.source = Ref<AudioSource>(source);
            fresh.playId = source->playId_;
            fresh.clip = Ref<AudioClip>(clip);
            fresh.gain = source->mute() ? 0.0f : source->volume();
            voices_.push_back(fresh);
            matched_.push_back(nullptr);
            // The push may have moved the vector's storage, which invalidates the old iterator.
            it = voices_.end() - 1;
        }
        it->seen = true;
        matched_[static_cast<std::size_t>(it - voices_.begin())] = source;
    }

    // A voice no source claims any more was stopped, paused, disabled or destroyed since the last
    // block; it fades out from where it was instead of cutting off.
    std::size_t kept = 0;
    // Compacts in place and in order, moving matched_ along with voices_. If the second of three
    // voices is unclaimed, the third moves to index 1 and kept ends at 2.
    for (std::size_t i = 0; i < voices_.size(); ++i) {
        if (!voices_[i].seen) {
            BeginTail(voices_[i]);
            continue;
        }
        if (kept != i) {
            voices_[kept] = voices_[i];
            matched_[kept] = matched_[i];
        }
        ++kept;
    }
    voices_.resize(kept);
    matched_.resize(kept);

    for (std::size_t i = 0; i < voices_.size(); ++i) RenderVoice(*matched_[i], voices_[i], frames);
    // Tails begun above are rendered in this same block, so they carry on right where the previous
    // block ended.
    for (Tail& t : tails_) RenderTail(t, frames);
    std::erase_if(tails_, [](const Tail& t) { return t.remaining <= 0; });
    std::erase_if(voices_, [](const Voice& v) { return v.finished; });

    // Both channels share one gain step per frame, which keeps the stereo balance during a ramp.
    // Clipping comes last because the sum of several voices can exceed 1.
    for (std::size_t i = 0; i < block_.size(); i += 2) {
        masterGain_ = MoveTowards(masterGain_, masterVolume_);
        block_[i] = SoftClip(block_[i] * masterGain_);
        block_[i + 1] = SoftClip(block_[i + 1] * masterGain_);
    }
}

void AudioMixer::RenderVoice(AudioSource& source, Voice& voice, int frames) {
    int first = 0;
    if (source.delayFrames_ > 0) {
        // A delay can span blocks: 300 frames with blocks of 256 leave the first silent and start
        // the clip at frame 44 of the second. Until then sounding stays false, so a stop during
        // the wait leaves no tail.
        const auto wait = std::min<std::int64_t>(source.delayFrames_, frames);
        source.delayFrames_ -= wait;
        first = static_cast<int>(wait);
        if (first >= frames)
            return;
    }
    const AudioClip& clip = *voice.clip.get();
    const int clipFrames = clip.frames();
    const bool loop = source.loop();
    // Corrects for the clip's rate as well as pitch: a clip at half the output rate with pitch 1.5
    // moves 0.75 clip frames per output frame.
    const double step = static_cast<double>(source.pitch()) * clip.sampleRate() / kSampleRate;
    const float target = source.mute() ? 0.0f : source.volume();
    double position = source.position_;
    float gain = voice.gain;
    bool running = true;
    for (int i = first; i < frames && running; ++i) {
        float left;
        float right;
        SampleAt(clip, position, loop, left, right);
        gain = MoveTowards(gain, target);
        block_[2 * static_cast<std::size_t>(i)] += left * gain;
        block_[2 * static_cast<std::size_t>(i) + 1] += right * gain;
        running = Advance(position, step, clipFrames, loop);
    }
    voice.sounding = true;
    voice.gain = gain;
    voice.step = step;
    voice.loop = loop;
    if (running) {
        source.position_ = position;
        voice.position = position;
        return;
    }
    // Makes Mix erase the voice, so a later Play gets a fresh one. The end position is not stored
    // because Stop rewinds the source.
    voice.finished = true;
    source.Stop();
}

void AudioMixer::BeginTail(const Voice& voice) {
    // A voice that was not heard, has reached its end, is silent or has lost its clip has nothing
    // to fade.
    if (!voice.sounding || voice.finished || voice.gain <= 0.0f || !voice.clip)
        return;
    tails_.push_back({voice.clip, voice.position, voice.step, voice.gain, voice.loop, kFadeFrames});
}

void AudioMixer::RenderTail(Tail& tail, int frames) {
    const AudioClip* clip = tail.clip.get();
    if (!clip) {
        tail.remaining = 0;
        return;
    }
    const int clipFrames = clip->frames();
    for (int i = 0; i < frames && tail.remaining > 0; ++i) {
        // Linear fade from the voice's last gain: full at 256 remaining, half at 128, 1/256 on the
        // last frame. Remaining persists between calls, so a fade may cross blocks.
        const float gain = tail.gain * static_cast<float>(tail.remaining) / kFadeFrames;
        float left;
        float right;
        SampleAt(*clip, tail.position, tail.loop, left, right);
        block_[2 * static_cast<std::size_t>(i)] += left * gain;
        block_[2 * static_cast<std::size_t>(i) + 1] += right * gain;
        --tail.remaining;
        if (!Advance(tail.position, tail.step, clipFrames, tail.loop))
            tail.remaining = 0;
    }
}

}  // namespace Tamberlo::Engine
