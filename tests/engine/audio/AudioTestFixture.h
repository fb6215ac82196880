#pragma once

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace Tamberlo::Engine {

/// A runtime with a headless mixer, clips in its registry and helpers to read what was mixed.
class AudioTestFixture : public ::testing::Test {
protected:
    AudioClip& SineClip(const std::string& name, float hz, float seconds, float amplitude = 0.5f) {
        return runtime.assets().Add(name,
                                    Synth::ToClip(name, Synth::Tone(Waveform::Sine, hz, seconds, amplitude)));
    }
    /// A mono clip holding the same level in every frame, so the mix level shows the gain directly.
    AudioClip& ConstantClip(const std::string& name, float level, int frames) {
        return runtime.assets().Add(
            name, Synth::ToClip(name, std::vector<float>(static_cast<std::size_t>(frames), level)));
    }
    /// A clip whose frame i holds i × step, so a mixed level tells the position it came from.
    AudioClip& RampClip(const std::string& name, int frames, float step) {
        std::vector<float> samples(static_cast<std::size_t>(frames));
        for (int i = 0; i < frames; ++i) samples[static_cast<std::size_t>(i)] = static_cast<float>(i) * step;
        return runtime.assets().Add(name, Synth::ToClip(name, std::move(samples)));
    }
    AudioSource& Source(AudioClip* clip, const std::string& name = "Speaker") {
        GameObject& object = runtime.CreateGameObject(name);
        auto& source = object.AddComponent<AudioSource>();
        source.SetClip(clip);
        return source;
    }
    /// One channel of everything captured so far.
    std::vector<float> Channel(int channel) const {
        const auto& all = mixer.CapturedSamples();
        std::vector<float> out;
        out.reserve(all.size() / 2);
        for (std::size_t i = static_cast<std::size_t>(channel); i < all.size(); i += 2) out.push_back(all[i]);
        return out;
    }
    std::vector<float> Left() const { return Channel(0); }
    /// Mixes a number of frames in blocks of blockFrames, as uneven device top-ups would.
    void MixInBlocks(int frames, int blockFrames) {
        for (int done = 0; done < frames; done += blockFrames)
            mixer.MixHeadless(std::min(blockFrames, frames - done));
    }
    static int ZeroCrossings(const std::vector<float>& samples, std::size_t from = 0,
                             std::size_t to = static_cast<std::size_t>(-1)) {
        to = std::min(to, samples.size());
        int count = 0;
        int previous = 0;
        for (std::size_t i = from; i < to; ++i) {
            const int sign = samples[i] > 0.0f ? 1 : (samples[i] < 0.0f ? -1 : 0);
            if (sign != 0 && previous != 0 && sign != previous)
                ++count;
            if (sign != 0)
                previous = sign;
        }
        return count;
    }
    static float Peak(const std::vector<float>& samples, std::size_t from, std::size_t to) {
        float peak = 0.0f;
        for (std::size_t i = from; i < std::min(to, samples.size()); ++i)
            peak = std::max(peak, std::fabs(samples[i]));
        return peak;
    }

    Runtime runtime;
    AudioMixer& mixer = AudioMixer::Of(runtime);
};

}  // namespace Tamberlo::Engine
