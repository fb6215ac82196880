#pragma once

#include <string>
#include <vector>

#include "engine/core/Asset.h"

namespace Tamberlo::Engine {

/// A named piece of PCM sound held in memory: interleaved float samples in -1..1.
class AudioClip : public Asset {
public:
    /// Sample rate every synthesised clip uses and the mixer outputs, in frames per second.
    static constexpr int kDefaultSampleRate = 44100;

    /// Takes interleaved samples; rejects a channel count other than 1 or 2, a sample rate outside
    /// 8000..192000, a sample count that is not a whole number of frames, or a non-finite sample.
    AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples);

    /// The name sounds are looked up by.
    const std::string& name() const { return name_; }
    /// Frames per second.
    int sampleRate() const { return sampleRate_; }
    /// 1 (mono) or 2 (stereo, left first).
    int channels() const { return channels_; }
    /// The interleaved samples.
    const std::vector<float>& samples() const { return samples_; }
    /// Number of frames (samples per channel).
    int frames() const { return static_cast<int>(samples_.size()) / channels_; }
    /// Duration in seconds.
    float length() const { return static_cast<float>(frames()) / static_cast<float>(sampleRate_); }

    /// Sample of one channel at a frame; a mono clip answers the same for both channels.
    float Sample(int frame, int channel) const {
        return samples_[static_cast<std::size_t>(frame * channels_ + (channels_ == 2 ? channel : 0))];
    }

private:
    std::string name_;
    int sampleRate_;
    int channels_;
    std::vector<float> samples_;
};

}  // namespace Tamberlo::Engine
