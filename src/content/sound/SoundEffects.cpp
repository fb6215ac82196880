/*
 * Draws each effect by adding pitched voices, filtered noise and short grains into a silent float
 * buffer at the synthesiser's rate. An effect picks start times, pitches and level curves, and the
 * helpers add the samples on top of what is there, so layers can overlap in any order. Finish then
 * fades the ends and scales the peak, except for the engine loop, which has to join up with
 * itself. The noise seeds are fixed numbers, so a run repeats the same samples. The recipes are
 * called from several threads at once, so they share nothing but constant tables.
 */
#include "content/sound/SoundEffects.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>

#include "content/sound/Biquad.h"
#include "engine/audio/Synth.h"
#include "engine/core/Random.h"

namespace Tamberlo {

namespace {

using Buffer = std::vector<float>;
using Engine::Synth;

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kRate = Synth::kSampleRate;
// Partials above this are left out: they would fold back below Nyquist as harsh aliases.
constexpr double kHighestPartialHz = 0.45 * kRate;
// Every voice fades over its last few milliseconds, so that no voice ends on a jump.
constexpr float kVoiceTailSeconds = 0.005f;

struct Harmonic {
    double ratio;
    float amplitude;
};

// Rounds to the nearest sample instead of cutting off, so float error in a time such as 0.3 does
// not lose one. Times must not be negative, since the result is unsigned.
std::size_t At(float seconds) {
    return static_cast<std::size_t>(std::lround(static_cast<double>(seconds) * kRate));
}

Buffer Empty(float seconds) {
    return Synth::Silence(seconds);
}

// Note 69 is 440 Hz and twelve steps double the pitch: 81 gives 880 Hz, and 83 gives 440 *
// 2^(14/12), about 988 Hz.
double MidiHz(double midi) {
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

// Level of a struck sound: a short linear rise, then an exponential fall with time constant tau.
float Strike(float t, float attack, float tau) {
    // With an attack of zero this test fails from t = 0 on, so the fall starts at full level and
    // nothing is divided by zero. One tau after the attack the level is about 0.37.
    if (t < attack)
        return t / attack;
    return static_cast<float>(std::exp(-(t - attack) / tau));
}

float Ramp(float t, float from, float to) {
    // Both ends are tested before the division, so equal bounds give a step rather than a division
    // by zero. Effects multiply a rising ramp by one minus a later ramp to get a fade-in, a
    // plateau and a fade-out.
    if (t <= from)
        return 0.0f;
    if (t >= to)
        return 1.0f;
    return (t - from) / (to - from);
}

float Lerp(float a, float b, float k) {
    return a + (b - a) * std::clamp(k, 0.0f, 1.0f);
}

// Tells AddVoice whether it may use its recurrence, which only climbs from one multiple to the
// next. Starting from 0 also turns down ratios of zero or less, and a repeated or falling ratio
// fails too.
bool WholeMultiplesInOrder(const std::vector<Harmonic>& partials) {
    int last = 0;
    for (const Harmonic& h : partials) {
        const int k = static_cast<int>(std::lround(h.ratio));
        if (std::fabs(h.ratio - k) > 1e-9 || k <= last)
            return false;
        last = k;
    }
    return true;
}

// Adds a voice of harmonic (or inharmonic) partials whose pitch follows hzAt(t) and whose level
// follows levelAt(t), t in seconds from the voice's start.
template <class Hz, class Level>
void AddVoice(Buffer& out, float start, float length, const std::vector<Harmonic>& partials, Hz hzAt,
              Level levelAt) {
    const std::size_t first = At(start);
    const std::size_t count = At(length);
    const std::size_t tail = std::max<std::size_t>(1, At(kVoiceTailSeconds));
    // Whole multiples come from the fundamental by sin(k x) = 2 cos(x) sin((k-1) x) - sin((k-2) x):
    // two trigonometric calls per sample however many partials there are.
    const bool harmonic = WholeMultiplesInOrder(partials);
    // Counted in cycles, not radians, and summed sample by sample. Computing it as hz * t would
    // make the wave jump whenever the pitch moves.
    double phase = 0.0;
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        const float t = static_cast<float>(i / kRate);
        const double hz = hzAt(t);
        float level = levelAt(t);
        // The last sample of the voice has count - i equal to 1 and so keeps only 1/tail of its
        // level.
        if (count - i < tail)
            level *= static_cast<float>(count - i) / static_cast<float>(tail);
        double sum = 0.0;
        if (harmonic) {
            const double c = std::cos(kTwoPi * phase);
            // The recurrence starts from sin(0) and sin(x), so `current` belongs to multiple k =
            // 1.
            double previous = 0.0;
            double current = std::sin(kTwoPi * phase);
            int k = 1;
            for (const Harmonic& h : partials) {
                const int multiple = static_cast<int>(std::lround(h.ratio));
                // The multiples rise, so once one is too high the rest are as well.
                if (hz * multiple >= kHighestPartialHz)
                    break;
                // Steps over multiples the list leaves out: for the siren's partials 1, 2, 3 and
                // 5, reaching 5 takes two steps from 3.
                while (k < multiple) {
                    const double next = 2.0 * c * current - previous;
                    previous = current;
                    current = next;
                    ++k;
                }
                sum += h.amplitude * current;
            }
            phase += hz / kRate;
            // Dropping whole cycles keeps the phase small and precise, and changes nothing for
            // whole multiples.
            phase -= std::floor(phase);
        } else {
            for (const Harmonic& h : partials)
                if (hz * h.ratio < kHighestPartialHz)
                    sum += h.amplitude * std::sin(kTwoPi * phase * h.ratio);
            // The phase is not wrapped here: taking one cycle off would shift a partial of ratio
            // 2.76 by 2.76 cycles, which is not a whole number, and it would click.
            phase += hz / kRate;
        }
        out[first + i] += static_cast<float>(level * sum);
    }
}

template <class Level>
void AddTone(Buffer& out, float start, float length, const std::vector<Harmonic>& partials, double hz,
             Level levelAt) {
    AddVoice(
        out, start, length, partials, [hz](float) { return hz; }, levelAt);
}

// Adds white noise shaped by shape(sample, t) (a filter, usually) and scaled by levelAt(t).
template <class Shape, class Level>
void AddNoise(Buffer& out, float start, float length, std::uint64_t seed, Shape shape, Level levelAt) {
    Engine::Random random(seed);
    const std::size_t first = At(start);
    const std::size_t count = At(length);
    const std::size_t tail = std::max<std::size_t>(1, At(kVoiceTailSeconds));
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        const float t = static_cast<float>(i / kRate);
        float level = levelAt(t);
        if (count - i < tail)
            level *= static_cast<float>(count - i) / static_cast<float>(tail);
        // The shape runs on every sample, even where the level is zero, so a filter's memory
        // follows the noise without gaps.
        out[first + i] += level * shape(random.Range(-1.0f, 1.0f), t);
    }
}

// Short filtered noise grains at seeded times: splinters, crackle, debris.
void AddGrains(Buffer& out, float from, float to, int count, std::uint64_t seed, float centreHz, float gain,
               float decay) {
    Engine::Random random(seed);
    for (int i = 0; i < count; ++i) {
        // Each grain takes three draws in a fixed order: time, pitch, level. Adding, removing or
        // swapping a draw changes the sound of the grains after it.
        const float when = random.Range(from, to);
        const float hz = centreHz * random.Range(0.7f, 1.4f);
        // Later grains are quieter: the last factor falls from 1 at `from` to 0.4 at `to`, and is
        // 0.7 half way. `to` must lie after `from`.
        const float level = gain * random.Range(0.4f, 1.0f) * (1.0f - 0.6f * (when - from) / (to - from));
        // A new filter for each grain, so no ringing carries over from the one before.
        Biquad band;
        band.SetBandPass(hz, 1.5f);
        // Six decay times bring the level down to about a quarter of a percent. The derived seed
        // gives each grain its own noise: seed 12 with seven grains uses 1572 to 1578.
        AddNoise(
            out, when, decay * 6.0f, seed * 131 + static_cast<std::uint64_t>(i),
            [&band](float x, float) { return band.Process(x); },
            [level, decay](float t) { return level * Strike(t, 0.0008f, decay); });
    }
}

// Fades the very ends and scales to the wanted peak: every effect starts and ends at rest.
Buffer Finish(Buffer samples, float peak) {
    // The fades are cut to the buffer's size so that a very short sound is not indexed out of
    // range.
    const std::size_t in = std::min(samples.size(), At(0.002f));
    const std::size_t out = std::min(samples.size(), At(0.006f));
    for (std::size_t i = 0; i < in; ++i) samples[i] *= static_cast<float>(i) / static_cast<float>(in);
    for (std::size_t i = 0; i < out; ++i)
        samples[samples.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
    // Scaling comes after the fades, so the peak is measured on the samples that are returned.
    Synth::Normalize(samples, peak);
    return samples;
}

// Removes the slow drift that noise through low-pass filters leaves behind.
void RemoveRumbleBelow(Buffer& samples, float hz) {
    Synth::HighPass(samples, hz);
}

// The sine, chime and brass tables hold rising whole ratios and so take AddVoice's recurrence; the
// bell's fractional ratios cost one sine call per partial.
const std::vector<Harmonic> kSine = {{1.0, 1.0f}};
const std::vector<Harmonic> kChime = {{1.0, 1.0f}, {2.0, 0.22f}, {3.0, 0.1f}};
// Partial ratios of a small struck bar: bright but round.
const std::vector<Harmonic> kBell = {{1.0, 1.0f}, {2.76, 0.35f}, {5.4, 0.12f}};
const std::vector<Harmonic> kBrass = {{1.0, 1.0f}, {2.0, 0.7f},  {3.0, 0.5f}, {4.0, 0.32f},
                                      {5.0, 0.2f}, {6.0, 0.12f}, {7.0, 0.07f}};

// Amplitudes of 1/k are the series of a sawtooth, so a higher count gives a brighter, buzzier
// source.
std::vector<Harmonic> SawPartials(int count) {
    std::vector<Harmonic> partials;
    for (int k = 1; k <= count; ++k)
        partials.push_back({static_cast<double>(k), 1.0f / static_cast<float>(k)});
    return partials;
}

// Centre frequencies of the three resonances, in Hz.
struct Formants {
    float f1, f2, f3;
};

// A glottal source through three resonances: the shape of a sung or grunted vowel. The vowel and
// the pitch move with t, each given as a function.
template <class Pitch, class Vowel, class Level>
void AddVocal(Buffer& out, float start, float length, int partials, Pitch pitchAt, Vowel vowelAt,
              Level levelAt) {
    // The source is made at constant level in its own buffer, because the filters must hear it
    // alone; the level curve is applied to their output.
    Buffer source = Empty(length);
    AddVoice(source, 0.0f, length, SawPartials(partials), pitchAt, [](float) { return 1.0f; });
    Biquad b1, b2, b3;
    const std::size_t first = At(start);
    for (std::size_t i = 0; i < source.size() && first + i < out.size(); ++i) {
        const float t = static_cast<float>(i / kRate);
        // Retuning costs trigonometric calls, so it is done every 32 samples, which is often
        // enough for a slow vowel. Sample 0 is included, so the filters are tuned before they are
        // first used.
        if (i % 32 == 0) {
            const Formants f = vowelAt(t);
            b1.SetBandPass(f.f1, 5.0f);
            b2.SetBandPass(f.f2, 7.0f);
            b3.SetBandPass(f.f3, 9.0f);
        }
        const float x = source[i];
        const float shaped = b1.Process(x) + 0.55f * b2.Process(x) + 0.2f * b3.Process(x);
        out[first + i] += levelAt(t) * shaped;
    }
}

}  // namespace

// Two notes, about 988 and 1319 Hz. The first hardly decays and is still sounding for 10 ms when
// the second strikes, so there is no gap between them.
std::vector<float> SoundEffects::Coin() {
    Buffer b = Empty(0.38f);
    AddTone(b, 0.0f, 0.085f, kChime, MidiHz(83), [](float t) { return 0.8f * Strike(t, 0.002f, 0.5f); });
    AddTone(b, 0.075f, 0.305f, kChime, MidiHz(88), [](float t) { return Strike(t, 0.002f, 0.1f); });
    return Finish(std::move(b), 0.6f);
}

std::vector<float> SoundEffects::Damage() {
    Buffer b = Empty(0.5f);
    // The thump drops from 150 Hz towards 55 Hz and is near 90 Hz after 30 ms.
    AddVoice(
        b, 0.0f, 0.3f, kSine, [](float t) { return 55.0 + 95.0 * std::exp(-t / 0.03); },
        [](float t) { return Strike(t, 0.002f, 0.08f); });
    Biquad body;
    body.SetBandPass(750.0f, 0.8f);
    // The filter is captured by reference because its memory has to last from sample to sample;
    // AddNoise is done with it before returning.
    AddNoise(
        b, 0.0f, 0.35f, 11, [&body](float x, float) { return body.Process(x); },
        [](float t) { return 0.9f * Strike(t, 0.001f, 0.05f); });
    AddGrains(b, 0.015f, 0.25f, 7, 12, 2600.0f, 1.2f, 0.012f);
    Biquad dust;
    dust.SetLowPass(1200.0f, 0.7f);
    AddNoise(
        b, 0.03f, 0.45f, 13, [&dust](float x, float) { return dust.Process(x); },
        [](float t) { return 0.12f * Strike(t, 0.02f, 0.12f); });
    // Done before Finish, so that drift does not use up part of the peak.
    RemoveRumbleBelow(b, 30.0f);
    return Finish(std::move(b), 0.7f);
}

std::vector<float> SoundEffects::Nitro() {
    Buffer b = Empty(0.7f);
    Biquad sweep;
    AddNoise(
        b, 0.0f, 0.7f, 21,
        [&sweep](float x, float t) {
            // The band climbs from 400 Hz to 3000 Hz at 0.6 s and goes on rising while the level
            // fades out. The power makes equal times cover equal musical intervals.
            sweep.SetBandPass(400.0f * std::pow(7.5f, t / 0.6f), 1.2f);
            return sweep.Process(x);
        },
        [](float t) { return Ramp(t, 0.0f, 0.35f) * (1.0f - Ramp(t, 0.45f, 0.7f)); });
    // The engine has its own buffer so that the low-pass below dulls only this layer and leaves
    // the hiss bright.
    Buffer engine = Empty(0.7f);
    AddVoice(
        engine, 0.0f, 0.65f, SawPartials(10), [](float t) { return 110.0 * std::pow(4.0, t / 0.65); },
        [](float t) { return 0.35f * Ramp(t, 0.0f, 0.1f) * (1.0f - Ramp(t, 0.4f, 0.65f)); });
    Synth::LowPass(engine, 1500.0f);
    Synth::MixInto(b, engine, 0.0f);
    AddVoice(
        b, 0.42f, 0.28f, kChime, [](float t) { return 1760.0 * std::pow(1.5, t / 0.28); },
        [](float t) { return 0.18f * Strike(t, 0.01f, 0.08f); });
    return Finish(std::move(b), 0.7f);
}

std::vector<float> SoundEffects::Trophy() {
    Buffer b = Empty(0.95f);
    const int notes[] = {84, 88, 91};
    for (int i = 0; i < 3; ++i)
        AddTone(b, 0.09f * static_cast<float>(i), 0.5f, kBell, MidiHz(notes[i]),
                [](float t) { return 0.7f * Strike(t, 0.002f, 0.16f); });
    // The top note lands after the three rising ones and rings to the end of the buffer, 0.29 +
    // 0.66 = 0.95 s, with a softer note beneath it.
    AddTone(b, 0.29f, 0.66f, kBell, MidiHz(96), [](float t) { return Strike(t, 0.002f, 0.28f); });
    AddTone(b, 0.29f, 0.66f, kBell, MidiHz(91), [](float t) { return 0.4f * Strike(t, 0.002f, 0.3f); });
    return Finish(std::move(b), 0.65f);
}

std::vector<float> SoundEffects::Fireworks() {
    Buffer b = Empty(0.95f);
    // The whistle climbs from 900 to 2160 Hz and stops at 0.36 s, leaving 10 ms of quiet before
    // the burst at 0.37 s.
    AddVoice(
        b, 0.0f, 0.36f, kChime,
        [](float t) { return 900.0 * std::pow(2.4, t / 0.36) * (1.0 + 0.01 * std::sin(kTwoPi * 9.0 * t)); },
        [](float t) { return 0.35f * Ramp(t, 0.0f, 0.25f) * (1.0f - Ramp(t, 0.33f, 0.36f)); });
    Biquad pop;
    pop.SetLowPass(3000.0f, 0.7f);
    AddNoise(
        b, 0.37f, 0.4f, 31, [&pop](float x, float) { return pop.Process(x); },
        [](float t) { return Strike(t, 0.001f, 0.05f); });
    AddVoice(
        b, 0.37f, 0.3f, kSine, [](float t) { return 50.0 + 40.0 * std::exp(-t / 0.05); },
        [](float t) { return 0.8f * Strike(t, 0.002f, 0.08f); });
    AddGrains(b, 0.45f, 0.9f, 26, 32, 3200.0f, 0.9f, 0.004f);
    RemoveRumbleBelow(b, 30.0f);
    return Finish(std::move(b), 0.7f);
}

std::vector<float> SoundEffects::RocketLaunch() {
    Buffer b = Empty(0.95f);
    Biquad roar;
    AddNoise(
        b, 0.0f, 0.95f, 41,
        [&roar](float x, float t) {
            roar.SetLowPass(300.0f + 2200.0f * Ramp(t, 0.0f, 0.6f), 0.8f);
            return roar.Process(x);
        },
        [](float t) { return Ramp(t, 0.0f, 0.08f) * (1.0f - Ramp(t, 0.55f, 0.95f)); });
    AddVoice(
        b, 0.0f, 0.95f, {{1.0, 1.0f}, {2.0, 0.4f}}, [](float) { return 55.0; },
        [](float t) {
            // The hum trembles 13 times a second between 0.6 and 1.0 of its level.
            return 0.45f * (0.8f + 0.2f * std::sin(static_cast<float>(kTwoPi) * 13.0f * t)) *
                   Ramp(t, 0.0f, 0.05f) * (1.0f - Ramp(t, 0.4f, 0.95f));
        });
    Buffer whine = Empty(0.95f);
    AddVoice(
        whine, 0.05f, 0.85f, SawPartials(8), [](float t) { return 180.0 * std::pow(3.3, t / 0.85); },
        [](float t) { return 0.12f * Ramp(t, 0.0f, 0.2f) * (1.0f - Ramp(t, 0.5f, 0.85f)); });
    Synth::LowPass(whine, 1200.0f);
    Synth::MixInto(b, whine, 0.0f);
    RemoveRumbleBelow(b, 30.0f);
    return Finish(std::move(b), 0.7f);
}

std::vector<float> SoundEffects::Pig() {
    Buffer b = Empty(0.55f);
    struct Oink {
        float start;
        double fromHz;
        double toHz;
    };
    const Oink oinks[] = {{0.0f, 210.0, 150.0}, {0.27f, 235.0, 165.0}};
    for (const Oink& o : oinks) {
        AddVocal(
            b, o.start, 0.2f, 18,
            [o](float t) {
                // The roughness of a grunt: a fast wobble of the pitch.
                return (o.fromHz + (o.toHz - o.fromHz) * t / 0.2) *
                       (1.0 + 0.04 * std::sin(kTwoPi * 38.0 * t));
            },
            [](float t) {
                return Formants{Lerp(650.0f, 520.0f, t / 0.2f), Lerp(1250.0f, 1050.0f, t / 0.2f), 2400.0f};
            },
            [](float t) { return Ramp(t, 0.0f, 0.025f) * (1.0f - Ramp(t, 0.12f, 0.2f)); });
        // Declared inside the loop so that the second grunt starts with an empty filter memory,
        // like the first.
        Biquad nose;
        nose.SetBandPass(1000.0f, 2.0f);
        AddNoise(
            b, o.start, 0.2f, 51, [&nose](float x, float) { return nose.Process(x); },
            [](float t) { return 0.08f * Ramp(t, 0.0f, 0.02f) * (1.0f - Ramp(t, 0.1f, 0.2f)); });
    }
    return Finish(std::move(b), 0.7f);
}

std::vector<float> SoundEffects::TaskCompleted() {
    Buffer b = Empty(0.65f);
    AddTone(b, 0.0f, 0.3f, kChime, MidiHz(79), [](float t) { return 0.8f * Strike(t, 0.002f, 0.12f); });
    AddTone(b, 0.12f, 0.53f, kChime, MidiHz(84), [](float t) { return Strike(t, 0.002f, 0.18f); });
    AddTone(b, 0.12f, 0.53f, kBell, MidiHz(96), [](float t) { return 0.12f * Strike(t, 0.002f, 0.1f); });
    return Finish(std::move(b), 0.6f);
}

std::vector<float> SoundEffects::Purse() {
    Buffer b = Empty(0.6f);
    Biquad pouch;
    pouch.SetLowPass(600.0f, 0.7f);
    AddNoise(
        b, 0.0f, 0.15f, 61, [&pouch](float x, float) { return pouch.Process(x); },
        [](float t) { return 0.5f * Strike(t, 0.003f, 0.03f); });
    const std::vector<Harmonic> metal = {{1.0, 1.0f}, {2.4, 0.5f}, {3.9, 0.25f}, {5.6, 0.12f}};
    // Times and pitches are paired by index, and the loop below counts seven of each. The last
    // clink ends at 0.41 + 0.18 = 0.59 s, just inside the buffer.
    const float times[] = {0.02f, 0.07f, 0.12f, 0.17f, 0.25f, 0.32f, 0.41f};
    const double pitches[] = {2300.0, 3100.0, 2650.0, 3500.0, 2450.0, 2950.0, 3300.0};
    for (int i = 0; i < 7; ++i) {
        const float level = 0.45f * (1.0f - 0.08f * static_cast<float>(i));
        AddTone(b, times[i], 0.18f, metal, pitches[i],
                [level](float t) { return level * Strike(t, 0.001f, 0.045f); });
    }
    return Finish(std::move(b), 0.6f);
}

std::vector<float> SoundEffects::PoliceSiren() {
    constexpr float kLength = 2.4f;
    constexpr float kHalfCycle = 0.4f;
    Buffer b = Empty(kLength);
    AddVoice(
        b, 0.0f, kLength, {{1.0, 1.0f}, {2.0, 0.25f}, {3.0, 0.18f}, {5.0, 0.05f}},
        [](float t) {
            // High and low tones joined by a 20 ms glide, with a slight warble on top.
            const float inCycle = std::fmod(t, 2.0f * kHalfCycle);
            // In each 0.8 s cycle the difference of the two ramps is 0 for the high tone and 1 for
            // the low: at 0.2 s it gives 960 Hz, at 0.4 s 840 Hz and at 0.6 s 720 Hz. The climb
            // back ends exactly where the cycle wraps, so the pitch does not jump.
            const float toLow = Ramp(inCycle, kHalfCycle - 0.01f, kHalfCycle + 0.01f);
            const float toHigh = Ramp(inCycle, 2.0f * kHalfCycle - 0.02f, 2.0f * kHalfCycle);
            const double hz = Lerp(960.0f, 720.0f, toLow - toHigh);
            return hz * (1.0 + 0.006 * std::sin(kTwoPi * 6.0 * t));
        },
        [](float t) { return Ramp(t, 0.0f, 0.05f) * (1.0f - Ramp(t, kLength - 0.15f, kLength)); });
    // A steady tone sounds louder than a burst of the same peak.
    return Finish(std::move(b), 0.42f);
}

std::vector<float> SoundEffects::VehicleExplosion() {
    constexpr float kLength = 1.8f;
    Buffer b = Empty(kLength);
    AddVoice(
        b, 0.0f, 1.2f, kSine, [](float t) { return 30.0 + 60.0 * std::exp(-t / 0.15); },
        [](float t) { return Strike(t, 0.004f, 0.4f); });
    Biquad blast;
    AddNoise(
        b, 0.0f, kLength, 71,
        [&blast](float x, float t) {
            // The blast darkens as it fades, its cutoff falling from 1800 Hz towards 300 Hz.
            blast.SetLowPass(300.0f + 1500.0f * std::exp(-t / 0.3f), 0.7f);
            return blast.Process(x);
        },
        [](float t) { return 1.1f * Strike(t, 0.005f, 0.45f); });
    Biquad rumble;
    rumble.SetLowPass(180.0f, 0.7f);
    AddNoise(
        b, 0.05f, kLength - 0.05f, 72, [&rumble](float x, float) { return rumble.Process(x); },
        [](float t) { return 1.4f * Strike(t, 0.1f, 0.7f); });
    AddGrains(b, 0.25f, 1.4f, 22, 73, 1800.0f, 0.35f, 0.01f);
    // The cut lies below the 30 Hz that the opening thump sinks towards, so that thump is kept.
    RemoveRumbleBelow(b, 25.0f);
    return Finish(std::move(b), 0.8f);
}

std::vector<float> SoundEffects::Wow() {
    constexpr float kLength = 0.75f;
    Buffer b = Empty(kLength);
    AddVocal(
        b, 0.0f, kLength, 16,
        [](float t) {
            // The pitch rises from 200 to 330 Hz in the first quarter second, then sinks to 270 Hz
            // by the end; the vibrato comes in only once the fall has begun.
            const double rise = 200.0 + 130.0 * Ramp(t, 0.0f, 0.25f);
            return rise - 60.0 * Ramp(t, 0.3f, kLength) +
                   3.0 * std::sin(kTwoPi * 5.5 * t) * Ramp(t, 0.3f, 0.4f);
        },
        [](float t) {
            // "w" opens to "a", then closes to "oo".
            const float open = Ramp(t, 0.02f, 0.22f) * (1.0f - Ramp(t, 0.45f, 0.7f));
            return Formants{Lerp(320.0f, 760.0f, open), Lerp(720.0f, 1180.0f, open), 2500.0f};
        },
        [](float t) { return Ramp(t, 0.0f, 0.04f) * (1.0f - Ramp(t, 0.55f, kLength)); });
    return Finish(std::move(b), 0.7f);
}

std::vector<float> SoundEffects::LevelWin() {
    Buffer b = Empty(0.95f);
    const int lead[] = {67, 72, 76};
    // Notes start every 0.1 s but last 0.12 s, so each runs slightly into the next and the last
    // one into the chord at 0.3 s.
    for (int i = 0; i < 3; ++i)
        AddTone(b, 0.1f * static_cast<float>(i), 0.12f, kBrass, MidiHz(lead[i]),
                [](float t) { return 0.6f * Ramp(t, 0.0f, 0.01f) * (1.0f - Ramp(t, 0.09f, 0.12f)); });
    const int chord[] = {72, 76, 79, 84};
    for (int note : chord)
        AddVoice(
            b, 0.3f, 0.65f, kBrass,
            [hz = MidiHz(note)](float t) {
                return hz * (1.0 + 0.004 * std::sin(kTwoPi * 5.0 * t) * Ramp(t, 0.15f, 0.3f));
            },
            [](float t) {
                // The bracket adds an accent: it starts at 1.0 and settles towards 0.7 while the
                // chord is held.
                return 0.35f * Ramp(t, 0.0f, 0.02f) * (0.7f + 0.3f * Strike(t, 0.0f, 0.1f)) *
                       (1.0f - Ramp(t, 0.4f, 0.65f));
            });
    AddTone(b, 0.3f, 0.6f, kBell, MidiHz(96), [](float t) { return 0.15f * Strike(t, 0.002f, 0.2f); });
    return Finish(std::move(b), 0.75f);
}

std::vector<float> SoundEffects::LevelLost() {
    Buffer b = Empty(0.95f);
    struct Note {
        float start;
        float length;
        int midi;
    };
    const Note notes[] = {{0.0f, 0.2f, 67}, {0.2f, 0.2f, 66}, {0.4f, 0.2f, 65}, {0.6f, 0.35f, 64}};
    Buffer horn = Empty(0.95f);
    for (const Note& n : notes) {
        // The final note is recognised by its length alone and is the only one with vibrato, so
        // changing the lengths in the table can move or remove the vibrato.
        const bool last = n.length > 0.3f;
        AddVoice(
            horn, n.start, n.length, kBrass,
            [hz = MidiHz(n.midi), last](float t) {
                const double vibrato =
                    last ? 0.012 * std::sin(kTwoPi * 6.0 * t) * Ramp(t, 0.08f, 0.15f) : 0.0;
                return hz * (1.0 + vibrato);
            },
            [n](float t) { return Ramp(t, 0.0f, 0.02f) * (1.0f - Ramp(t, n.length - 0.05f, n.length)); });
    }
    // A mute opening and closing on each note: the "wah".
    Biquad wah;
    for (std::size_t i = 0; i < horn.size(); ++i) {
        const float t = static_cast<float>(i / kRate);
        if (i % 32 == 0) {
            // Repeats the start times of the note table: t = 0.3 gives 0.2, and from 0.6 on the
            // start stays put, since the longer last note would otherwise get a second "wah" at
            // 0.8 s. Change both together.
            const float noteStart = t < 0.6f ? 0.2f * std::floor(t / 0.2f) : 0.6f;
            const float opening = Ramp(t - noteStart, 0.0f, 0.12f);
            wah.SetBandPass(Lerp(450.0f, 1300.0f, opening), 1.4f);
        }
        // Some of the unfiltered horn is mixed back in, so the note keeps its body while the mute
        // is closed.
        horn[i] = 0.6f * wah.Process(horn[i]) + 0.15f * horn[i];
    }
    Synth::MixInto(b, horn, 0.0f);
    return Finish(std::move(b), 0.65f);
}

std::vector<float> SoundEffects::EngineLoop() {
    // Every component repeats a whole number of times in the loop, so the end runs into the start.
    constexpr float kLength = 0.4f;
    constexpr double kFiringHz = 50.0;  // 20 periods per loop
    constexpr double kLumpHz = 25.0;    // uneven firing, 10 periods per loop
    const std::size_t frames = At(kLength);
    Buffer b(frames, 0.0f);
    const float amplitudes[] = {1.0f, 0.8f, 0.45f, 0.5f, 0.25f, 0.2f, 0.12f, 0.1f, 0.06f, 0.05f};
    const double phases[] = {0.0, 0.9, 2.1, 0.4, 1.7, 2.8, 0.6, 1.2, 2.4, 0.3};
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Runs at half the firing rate, so every other firing is weaker; the factor moves between
        // 0.7 and 1.0.
        const double lump = 0.85 + 0.15 * std::sin(kTwoPi * kLumpHz * t);
        double sum = 0.0;
        for (int k = 0; k < 10; ++k)
            sum += amplitudes[k] * std::sin(kTwoPi * kFiringHz * (k + 1) * t + phases[k]);
        b[i] = static_cast<float>(lump * sum);
    }
    // Noise made periodic by filtering two laps of the same loop and keeping the second, whose filter
    // state at its start is the state at its end.
    Buffer noise = Synth::Noise(kLength, 81);
    Biquad rasp;
    rasp.SetLowPass(700.0f, 0.7f);
    for (int lap = 0; lap < 2; ++lap)
        for (std::size_t i = 0; i < frames; ++i) {
            const float filtered = rasp.Process(noise[i]);
            if (lap == 1) {
                const double t = static_cast<double>(i) / kRate;
                // The rasp swells once per firing period and falls to nothing half way between,
                // which ties the noise to the engine's beat.
                const double pulse = 0.5 + 0.5 * std::cos(kTwoPi * kFiringHz * t);
                b[i] += static_cast<float>(1.2 * pulse * filtered);
            }
        }
    // Only scaled, not passed through Finish: its fades would put a dip in the sound at every
    // repeat.
    Synth::Normalize(b, 0.42f);
    return b;
}

}  // namespace Tamberlo
