#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Adsr.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/Waveform.h"

namespace Tamberlo::Engine {

/// Building blocks for synthesised sounds: mono float buffers at kSampleRate, the same output for
/// the same arguments on every run. Invalid arguments throw ArgumentOutOfRangeError naming them.
class Synth {
public:
    /// Frames per second of every buffer made here.
    static constexpr int kSampleRate = AudioClip::kDefaultSampleRate;
    /// Longest buffer accepted, in seconds.
    static constexpr float kMaximumSeconds = 600.0f;

    /// Number of frames in a duration in seconds (rounded to the nearest frame).
    static int Frames(float seconds);
    /// A buffer of zeros lasting seconds.
    static std::vector<float> Silence(float seconds);
    /// A steady tone of frequencyHz; square and saw are band-limited to keep them from sounding harsh.
    static std::vector<float> Tone(Waveform waveform, float frequencyHz, float seconds,
                                   float amplitude = 1.0f);
    /// A tone gliding from startHz to endHz over its length, evenly in pitch (exponentially in Hz).
    static std::vector<float> Sweep(Waveform waveform, float startHz, float endHz, float seconds,
                                    float amplitude = 1.0f);
    /// White noise in -amplitude..amplitude; the same seed gives the same samples.
    static std::vector<float> Noise(float seconds, std::uint64_t seed, float amplitude = 1.0f);
    /// A sine carrier at carrierHz whose phase a sine at modulatorHz swings by index radians.
    static std::vector<float> Fm(float carrierHz, float modulatorHz, float index, float seconds,
                                 float amplitude = 1.0f);

    /// Shapes samples with an envelope whose release ends with the buffer.
    static void ApplyEnvelope(std::vector<float>& samples, const Adsr& envelope);
    /// One-pole low-pass filter with a cutoff in Hz.
    static void LowPass(std::vector<float>& samples, float cutoffHz);
    /// One-pole high-pass filter with a cutoff in Hz (what the low-pass takes away).
    static void HighPass(std::vector<float>& samples, float cutoffHz);
    /// Multiplies every sample by gain.
    static void Scale(std::vector<float>& samples, float gain);
    /// Adds source × gain into target starting atSeconds in, growing target as needed.
    static void MixInto(std::vector<float>& target, const std::vector<float>& source, float atSeconds,
                        float gain = 1.0f);
    /// Scales so that the loudest sample has magnitude peak (0..1]; silence is left as it is.
    static void Normalize(std::vector<float>& samples, float peak = 0.9f);

    /// A mono clip of the samples.
    static std::unique_ptr<AudioClip> ToClip(std::string name, std::vector<float> samples);
    /// A stereo clip; the shorter channel is padded with silence.
    static std::unique_ptr<AudioClip> ToStereoClip(std::string name, const std::vector<float>& left,
                                                   const std::vector<float>& right);
};

}  // namespace Tamberlo::Engine
