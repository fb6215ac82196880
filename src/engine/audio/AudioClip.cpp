#include "engine/audio/AudioClip.h"

#include <cmath>
#include <utility>

#include "engine/core/ArgumentOutOfRangeError.h"

namespace Tamberlo::Engine {

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples)
    : name_(std::move(name)), sampleRate_(sampleRate), channels_(channels), samples_(std::move(samples)) {
    if (channels_ != 1 && channels_ != 2)
        throw ArgumentOutOfRangeError("channels");
    if (sampleRate_ < 8000 || sampleRate_ > 192000)
        throw ArgumentOutOfRangeError("sampleRate");
    if (samples_.size() % static_cast<std::size_t>(channels_) != 0)
        throw ArgumentOutOfRangeError("samples");
    // One NaN would poison every voice it is mixed with, so it is refused here rather than heard later.
    for (float s : samples_)
        if (!std::isfinite(s))
            throw ArgumentOutOfRangeError("samples");
}

}  // namespace Tamberlo::Engine
