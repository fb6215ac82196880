#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/ArgumentOutOfRangeError.h"

namespace Tamberlo::Engine {

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples)
    : name_(std::move(name)),
      sampleRate_(sampleRate),
      channels_(channels),
      format_(SampleFormat::Float32),
      float_(std::move(samples)) {
    CheckLayout(float_.size());
    // One NaN would poison every voice it is mixed with, so it is refused here rather than heard later.
    for (float s : float_)
        if (!std::isfinite(s))
            throw ArgumentOutOfRangeError("samples");
}

std::unique_ptr<AudioClip> AudioClip::FromPcm16(std::string name, int sampleRate, int channels,
                                                std::vector<std::int16_t> samples) {
    return std::unique_ptr<AudioClip>(new AudioClip(Pcm16Tag{}, std::move(name), sampleRate, channels, std::move(samples)));
}

AudioClip::AudioClip(Pcm16Tag, std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples)
    : name_(std::move(name)),
      sampleRate_(sampleRate),
      channels_(channels),
      format_(SampleFormat::Pcm16),
      pcm16_(std::move(samples)) {
    CheckLayout(pcm16_.size());
}

void AudioClip::CheckLayout(std::size_t sampleCount) const {
    if (channels_ != 1 && channels_ != 2)
        throw ArgumentOutOfRangeError("channels");
    if (sampleRate_ < 8000 || sampleRate_ > 192000)
        throw ArgumentOutOfRangeError("sampleRate");
    if (sampleCount % static_cast<std::size_t>(channels_) != 0)
        throw ArgumentOutOfRangeError("samples");
}

std::vector<std::int16_t> AudioClip::ToPcm16(const std::vector<float>& samples) {
    std::vector<std::int16_t> out(samples.size());
    constexpr float scale = static_cast<float>(kPcm16FullScale);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const float s = samples[i];
        if (!std::isfinite(s))
            throw ArgumentOutOfRangeError("samples");
        // Clamping before the cast is what makes a too-loud sample stick at full scale: a cast of an
        // out-of-range value would wrap round to the opposite sign, a loud click.
        const float scaled = std::clamp(s * scale, -scale, scale);
        out[i] = static_cast<std::int16_t>(std::lround(scaled));
    }
    return out;
}

std::vector<float> AudioClip::DecodedSamples() const {
    if (format_ == SampleFormat::Float32)
        return float_;
    std::vector<float> out(pcm16_.size());
    for (std::size_t i = 0; i < pcm16_.size(); ++i) out[i] = static_cast<float>(pcm16_[i]) * kPcm16Step;
    return out;
}

}  // namespace Tamberlo::Engine
