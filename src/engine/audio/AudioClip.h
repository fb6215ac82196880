#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/SampleFormat.h"
#include "engine/core/Asset.h"

namespace Tamberlo::Engine {

/// A named piece of PCM sound held in memory: interleaved samples in -1..1, kept either as floats or,
/// at half the memory, as signed 16-bit integers that the mixer converts as it reads them.
class AudioClip : public Asset {
public:
    /// Sample rate every synthesised clip uses and the mixer outputs, in frames per second.
    static constexpr int kDefaultSampleRate = 44100;
    /// The 16-bit value of a sample of 1.0; -1.0 is its negative, so the scale is symmetric.
    static constexpr int kPcm16FullScale = 32767;

    /// Takes interleaved float samples; rejects a channel count other than 1 or 2, a sample rate
    /// outside 8000..192000, a sample count that is not a whole number of frames, or a non-finite
    /// sample.
    AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples);
    /// A clip of interleaved 16-bit samples (kPcm16FullScale is 1.0), with the same checks of
    /// channels, sample rate and whole frames as the float constructor.
    static std::unique_ptr<AudioClip> FromPcm16(std::string name, int sampleRate, int channels,
                                                std::vector<std::int16_t> samples);

    /// Float samples as 16-bit ones: rounded to the nearest step, anything beyond ±1 saturating at
    /// ±kPcm16FullScale rather than wrapping; a non-finite sample throws ArgumentOutOfRangeError.
    static std::vector<std::int16_t> ToPcm16(const std::vector<float>& samples);

    /// The name sounds are looked up by.
    const std::string& name() const { return name_; }
    /// Frames per second.
    int sampleRate() const { return sampleRate_; }
    /// 1 (mono) or 2 (stereo, left first).
    int channels() const { return channels_; }
    /// How the samples are stored.
    SampleFormat format() const { return format_; }
    /// The stored float samples; empty for a 16-bit clip.
    const std::vector<float>& floatSamples() const { return float_; }
    /// The stored 16-bit samples; empty for a float clip.
    const std::vector<std::int16_t>& pcm16Samples() const { return pcm16_; }
    /// Every sample as a float in the clip's own order, whatever the storage (a copy).
    std::vector<float> DecodedSamples() const;
    /// Number of samples over all channels.
    std::size_t sampleCount() const { return format_ == SampleFormat::Pcm16 ? pcm16_.size() : float_.size(); }
    /// Memory the samples take, in bytes.
    std::size_t sampleBytes() const {
        return format_ == SampleFormat::Pcm16 ? pcm16_.size() * sizeof(std::int16_t) : float_.size() * sizeof(float);
    }
    /// Number of frames (samples per channel).
    int frames() const { return static_cast<int>(sampleCount()) / channels_; }
    /// Duration in seconds.
    float length() const { return static_cast<float>(frames()) / static_cast<float>(sampleRate_); }

    /// Sample of one channel at a frame, in -1..1; a mono clip answers the same for both channels.
    float Sample(int frame, int channel) const {
        const auto at = static_cast<std::size_t>(frame * channels_ + (channels_ == 2 ? channel : 0));
        if (format_ == SampleFormat::Pcm16)
            return static_cast<float>(pcm16_[at]) * kPcm16Step;
        return float_[at];
    }

private:
    static constexpr float kPcm16Step = 1.0f / static_cast<float>(kPcm16FullScale);

    // A separate tag keeps a braced list of floats from matching both constructors.
    struct Pcm16Tag {};
    AudioClip(Pcm16Tag, std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples);

    void CheckLayout(std::size_t sampleCount) const;

    std::string name_;
    int sampleRate_;
    int channels_;
    SampleFormat format_;
    std::vector<float> float_;
    std::vector<std::int16_t> pcm16_;
};

}  // namespace Tamberlo::Engine
