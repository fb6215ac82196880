/*
 * Generates sounds as vectors of float samples, shapes them and packs them into AudioClips. The
 * generators return a new vector while envelope, filters and gain work in place, so the order of
 * calls is the order of the processing chain. The Require helpers throw on a bad argument before
 * any sample is written.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/ArgumentOutOfRangeError.h"
#include "engine/core/Random.h"

namespace Tamberlo::Engine {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

void RequireSeconds(float seconds) {
    // Zero is allowed and yields an empty vector; the upper limit bounds the memory one call can
    // ask for.
    if (!std::isfinite(seconds) || seconds < 0.0f || seconds > Synth::kMaximumSeconds)
        throw ArgumentOutOfRangeError("seconds");
}

void RequireFrequency(float hz, const char* name) {
    // Half the sample rate is the highest frequency samples can represent. The limit also keeps
    // the phase increment below 0.5, so the two correction zones in PolyBlep cannot overlap.
    if (!std::isfinite(hz) || hz <= 0.0f || hz >= Synth::kSampleRate / 2.0f)
        throw ArgumentOutOfRangeError(name);
}

void RequireFinite(float value, const char* name) {
    if (!std::isfinite(value))
        throw ArgumentOutOfRangeError(name);
}

// Smooths the jump of a saw or square across one sample on each side, which removes most of the
// aliasing that makes naive digital square and saw waves sound harsh.
double PolyBlep(double phase, double increment) {
    // The correction runs from -1 at the wrap to 0 one increment later, and from 0 up to 1 in the
    // increment before it. For a saw this pulls both sides of the jump to 0.
    if (phase < increment) {
        const double x = phase / increment;
        return x + x - x * x - 1.0;
    }
    if (phase > 1.0 - increment) {
        const double x = (phase - 1.0) / increment;
        return x * x + x + x + 1.0;
    }
    return 0.0;
}

double Oscillator(Waveform waveform, double phase, double increment) {
    switch (waveform) {
        case Waveform::Sine:
            return std::sin(kTwoPi * phase);
        case Waveform::Square: {
            const double naive = phase < 0.5 ? 1.0 : -1.0;
            // A square jumps up at phase 0 and down at 0.5, so the second correction is shifted by
            // half a cycle and subtracted.
            return naive + PolyBlep(phase, increment) - PolyBlep(std::fmod(phase + 0.5, 1.0), increment);
        }
        case Waveform::Saw:
            return 2.0 * phase - 1.0 - PolyBlep(phase, increment);
        case Waveform::Triangle:
            // The 0.75 offset makes it start at 0 and rise like the sine: phases 0, 0.25, 0.5 and
            // 0.75 give 0, 1, 0 and -1. It has no jump to smooth.
            return 4.0 * std::fabs(std::fmod(phase + 0.75, 1.0) - 0.5) - 1.0;
    }
    return 0.0;
}

}  // namespace

int Synth::Frames(float seconds) {
    RequireSeconds(seconds);
    return static_cast<int>(std::lround(static_cast<double>(seconds) * kSampleRate));
}

std::vector<float> Synth::Silence(float seconds) {
    return std::vector<float>(static_cast<std::size_t>(Frames(seconds)), 0.0f);
}

std::vector<float> Synth::Tone(Waveform waveform, float frequencyHz, float seconds, float amplitude) {
    // Checked here as well so that the error names this method's parameter and not Sweep's
    // startHz.
    RequireFrequency(frequencyHz, "frequencyHz");
    return Sweep(waveform, frequencyHz, frequencyHz, seconds, amplitude);
}

std::vector<float> Synth::Sweep(Waveform waveform, float startHz, float endHz, float seconds,
                                float amplitude) {
    RequireFrequency(startHz, "startHz");
    RequireFrequency(endHz, "endHz");
    RequireFinite(amplitude, "amplitude");
    const int frames = Frames(seconds);
    std::vector<float> out(static_cast<std::size_t>(frames));
    const double ratio = static_cast<double>(endHz) / startHz;
    double phase = 0.0;
    for (int i = 0; i < frames; ++i) {
        // Reaches exactly 1 on the last frame; a single frame would otherwise divide by zero.
        const double progress = frames > 1 ? static_cast<double>(i) / (frames - 1) : 0.0;
        // The glide is exponential, covering equal musical intervals in equal times: from 200 to
        // 800 Hz it passes 400 at the midpoint, not 500. Equal ends give a constant increment,
        // which is how Tone works.
        const double increment = startHz * std::pow(ratio, progress) / kSampleRate;
        out[static_cast<std::size_t>(i)] =
            static_cast<float>(amplitude * Oscillator(waveform, phase, increment));
        // Summing increments keeps the wave continuous while the frequency changes; dropping whole
        // cycles keeps phase in the range Oscillator expects.
        phase += increment;
        phase -= std::floor(phase);
    }
    return out;
}

std::vector<float> Synth::Noise(float seconds, std::uint64_t seed, float amplitude) {
    RequireFinite(amplitude, "amplitude");
    std::vector<float> out(static_cast<std::size_t>(Frames(seconds)));
    // Local to the call and started from seed, so noise made earlier does not shift the sequence.
    Random random(seed);
    for (float& s : out) s = amplitude * random.Range(-1.0f, 1.0f);
    return out;
}

std::vector<float> Synth::Fm(float carrierHz, float modulatorHz, float index, float seconds,
                             float amplitude) {
    RequireFrequency(carrierHz, "carrierHz");
    RequireFrequency(modulatorHz, "modulatorHz");
    RequireFinite(index, "index");
    RequireFinite(amplitude, "amplitude");
    std::vector<float> out(static_cast<std::size_t>(Frames(seconds)));
    const double carrierStep = static_cast<double>(carrierHz) / kSampleRate;
    const double modulatorStep = static_cast<double>(modulatorHz) / kSampleRate;
    double carrier = 0.0;
    double modulator = 0.0;
    for (float& s : out) {
        // The modulator shifts the carrier's phase, by at most index radians; an index of 0 leaves
        // a plain sine.
        s = static_cast<float>(amplitude * std::sin(kTwoPi * carrier + index * std::sin(kTwoPi * modulator)));
        carrier += carrierStep;
        carrier -= std::floor(carrier);
        modulator += modulatorStep;
        modulator -= std::floor(modulator);
    }
    return out;
}

void Synth::ApplyEnvelope(std::vector<float>& samples, const Adsr& envelope) {
    envelope.Validate();
    const float duration = static_cast<float>(samples.size()) / kSampleRate;
    // Fits the release inside the buffer: 1 second of samples with a release of 0.3 gives a gate
    // of 0.7. A buffer shorter than the release gets a gate of 0.
    const float gate = std::max(0.0f, duration - envelope.release);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] *= envelope.LevelAt(static_cast<float>(i) / kSampleRate, gate);
}

void Synth::LowPass(std::vector<float>& samples, float cutoffHz) {
    RequireFrequency(cutoffHz, "cutoffHz");
    // Share of the remaining distance covered per sample, between 0 and 1 and larger for a higher
    // cutoff. If it were 0.5, a constant input of 1 would come out as 0.5, 0.75, 0.875.
    const double a = 1.0 - std::exp(-kTwoPi * cutoffHz / kSampleRate);
    double y = 0.0;
    for (float& s : samples) {
        y += a * (s - y);
        s = static_cast<float>(y);
    }
}

void Synth::HighPass(std::vector<float>& samples, float cutoffHz) {
    RequireFrequency(cutoffHz, "cutoffHz");
    const double a = 1.0 - std::exp(-kTwoPi * cutoffHz / kSampleRate);
    double low = 0.0;
    for (float& s : samples) {
        low += a * (s - low);
        // What the same low-pass lets through is taken away, so a constant input dies out: 0.5,
        // 0.25, 0.125 with a factor of 0.5.
        s = static_cast<float>(s - low);
    }
}

void Synth::Scale(std::vector<float>& samples, float gain) {
    RequireFinite(gain, "gain");
    for (float& s : samples) s *= gain;
}

void Synth::MixInto(std::vector<float>& target, const std::vector<float>& source, float atSeconds,
                    float gain) {
    RequireFinite(gain, "gain");
    const auto offset = static_cast<std::size_t>(Frames(atSeconds));
    // Grows the target with silence when the source runs past its end, and never shortens it. Sums
    // are not clipped, so they may exceed 1.
    if (target.size() < offset + source.size())
        target.resize(offset + source.size(), 0.0f);
    for (std::size_t i = 0; i < source.size(); ++i) target[offset + i] += gain * source[i];
}

void Synth::Normalize(std::vector<float>& samples, float peak) {
    // Written as a negated range so that NaN, which fails both comparisons, is rejected too.
    if (!(peak > 0.0f && peak <= 1.0f))
        throw ArgumentOutOfRangeError("peak");
    float loudest = 0.0f;
    for (float s : samples) loudest = std::max(loudest, std::fabs(s));
    // Silent or empty samples stay as they are, since the gain would divide by zero.
    if (loudest == 0.0f)
        return;
    // Works both ways: a loudest sample of 0.25 and a peak of 0.5 double everything, while a
    // loudest of 2 is brought down.
    const float gain = peak / loudest;
    for (float& s : samples) s *= gain;
}

std::unique_ptr<AudioClip> Synth::ToClip(std::string name, std::vector<float> samples) {
    return std::make_unique<AudioClip>(std::move(name), kSampleRate, 1, std::move(samples));
}

std::unique_ptr<AudioClip> Synth::ToStereoClip(std::string name, const std::vector<float>& left,
                                               const std::vector<float>& right) {
    // The shorter channel is padded with silence: 3 left and 2 right samples make 6 values, the
    // last one 0.
    const std::size_t frames = std::max(left.size(), right.size());
    std::vector<float> interleaved(frames * 2, 0.0f);
    for (std::size_t i = 0; i < left.size(); ++i) interleaved[2 * i] = left[i];
    for (std::size_t i = 0; i < right.size(); ++i) interleaved[2 * i + 1] = right[i];
    return std::make_unique<AudioClip>(std::move(name), kSampleRate, 2, std::move(interleaved));
}

}  // namespace Tamberlo::Engine
