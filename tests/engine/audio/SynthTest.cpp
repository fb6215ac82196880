/*
 * Checks the synthesiser by measuring the buffers it returns rather than comparing them with
 * stored sound. Small analysis helpers count sign changes, take the RMS and peak, and pick out one
 * frequency, and the tests compare those figures with values worked out from theory. Later tests
 * cover the envelope, mixing and clip building on short buffers whose samples can be computed by
 * hand, and the last one checks that bad arguments throw.
 */
#include "engine/audio/Synth.h"

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <numeric>

#include <gtest/gtest.h>

#include "engine/core/ArgumentOutOfRangeError.h"

namespace Tamberlo::Engine {
namespace {

constexpr int kRate = Synth::kSampleRate;

// Counts sign changes between neighbouring samples in [from, to), with zero taken as positive. A
// periodic tone changes sign twice per period, so the result is about twice the frequency times
// the duration.
int ZeroCrossings(const std::vector<float>& s, std::size_t from, std::size_t to) {
    int count = 0;
    for (std::size_t i = from + 1; i < to; ++i)
        if ((s[i - 1] < 0.0f) != (s[i] < 0.0f))
            ++count;
    return count;
}

// The from index lets a caller leave out the start of a buffer. It must be below the buffer's
// size, or the mean divides by zero.
float Rms(const std::vector<float>& s, std::size_t from) {
    double sum = 0.0;
    for (std::size_t i = from; i < s.size(); ++i) sum += static_cast<double>(s[i]) * s[i];
    return static_cast<float>(std::sqrt(sum / static_cast<double>(s.size() - from)));
}

// Amplitude of one frequency in a buffer that holds a whole number of its periods.
double Amplitude(const std::vector<float>& s, double hz) {
    // This is a single bin of a Fourier transform: the buffer is correlated with a cosine and a
    // sine, so the phase of the tone doesn't matter. A real tone puts half its amplitude into this
    // bin, hence the factor 2 on return.
    double re = 0.0;
    double im = 0.0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double angle = 2.0 * std::numbers::pi * hz * static_cast<double>(i) / kRate;
        re += s[i] * std::cos(angle);
        im -= s[i] * std::sin(angle);
    }
    return 2.0 * std::hypot(re, im) / static_cast<double>(s.size());
}

float Peak(const std::vector<float>& s) {
    float peak = 0.0f;
    for (float x : s) peak = std::max(peak, std::fabs(x));
    return peak;
}

TEST(SynthTest, EveryWaveformHasItsFrequencyAndStaysWithinItsAmplitude) {
    for (Waveform w : {Waveform::Sine, Waveform::Square, Waveform::Saw, Waveform::Triangle}) {
        SCOPED_TRACE(std::string(ToString(w)));
        const auto tone = Synth::Tone(w, 441.0f, 1.0f, 0.8f);
        ASSERT_EQ(tone.size(), static_cast<std::size_t>(kRate));
        // One second of 441 Hz has 882 crossings. The margin of 2 allows for the ends of the
        // buffer.
        EXPECT_NEAR(ZeroCrossings(tone, 0, tone.size()), 2 * 441, 2);
        EXPECT_LE(Peak(tone), 0.8f * 1.0001f);
        EXPECT_GT(Peak(tone), 0.7f);
        // This holds for the square wave too, which therefore can't begin at full level.
        EXPECT_NEAR(tone.front(), 0.0f, 0.01f) << "starts without a click";
    }
}

TEST(SynthTest, SweepGlidesFromTheStartToTheEndFrequency) {
    // The glide is exponential: 200 Hz × 4^t over one second. The first tenth averages about 215
    // Hz, the last about 750 Hz, and the middle is 400 Hz. A linear glide would be at 500 Hz there
    // and give 100 crossings instead of 80.
    const auto sweep = Synth::Sweep(Waveform::Sine, 200.0f, 800.0f, 1.0f);
    const std::size_t tenth = kRate / 10;
    // Crossings per tenth of a second: twice the frequency over ten.
    EXPECT_NEAR(ZeroCrossings(sweep, 0, tenth), 2 * 215 / 10, 3);
    EXPECT_NEAR(ZeroCrossings(sweep, sweep.size() - tenth, sweep.size()), 2 * 750 / 10, 3);
    EXPECT_NEAR(ZeroCrossings(sweep, sweep.size() / 2 - tenth / 2, sweep.size() / 2 + tenth / 2),
                2 * 400 / 10, 3)
        << "half way in time is half way in pitch (an octave above 200 Hz)";
}

TEST(SynthTest, NoiseIsTheSameForTheSameSeedAndDiffersOtherwise) {
    const auto a = Synth::Noise(0.1f, 42, 0.5f);
    EXPECT_EQ(a, Synth::Noise(0.1f, 42, 0.5f));
    EXPECT_NE(a, Synth::Noise(0.1f, 43, 0.5f));
    EXPECT_LE(Peak(a), 0.5f);
    EXPECT_GT(Peak(a), 0.45f);
    const double mean = std::accumulate(a.begin(), a.end(), 0.0) / static_cast<double>(a.size());
    EXPECT_NEAR(mean, 0.0, 0.02);
    // Uniform noise in ±a has an RMS of a / √3, here about 0.289. The peak checks alone would also
    // accept noise that rarely leaves zero.
    EXPECT_NEAR(Rms(a, 0), 0.5f / std::sqrt(3.0f), 0.01f) << "uniform, not clustered";
}

TEST(SynthTest, FmWithoutModulationIsAPlainSineAndWithItStaysBounded) {
    const auto plain = Synth::Fm(440.0f, 110.0f, 0.0f, 0.2f, 0.7f);
    const auto sine = Synth::Tone(Waveform::Sine, 440.0f, 0.2f, 0.7f);
    ASSERT_EQ(plain.size(), sine.size());
    for (std::size_t i = 0; i < plain.size(); ++i) ASSERT_NEAR(plain[i], sine[i], 1e-5f) << i;

    // Phase modulation by index I puts amplitude × J1(I) into the first sideband, at carrier + modulator.
    const auto bell = Synth::Fm(440.0f, 110.0f, 3.0f, 0.2f, 0.7f);
    EXPECT_LE(Peak(bell), 0.7f * 1.0001f);
    // 550 Hz is 440 + 110, and J1(3) is about 0.339, so about 0.237 is expected. The 0.2 second
    // buffer holds 110 whole periods of 550 Hz, as Amplitude requires.
    EXPECT_NEAR(Amplitude(bell, 550.0), 0.7 * std::cyl_bessel_j(1.0, 3.0), 0.005);
    EXPECT_NEAR(Amplitude(plain, 550.0), 0.0, 0.005);
}

TEST(SynthTest, FiltersPassTheirBandAndDampTheOther) {
    struct Case {
        const char* name;
        std::function<void(std::vector<float>&, float)> filter;
        float toneHz;
        float minGain;
        float maxGain;
    };
    const auto low = [](std::vector<float>& s, float hz) { Synth::LowPass(s, hz); };
    const auto high = [](std::vector<float>& s, float hz) { Synth::HighPass(s, hz); };
    const Case cases[] = {
        {"low-pass, low tone", low, 100.0f, 0.9f, 1.0f},
        {"low-pass, high tone", low, 5000.0f, 0.0f, 0.2f},
        {"high-pass, high tone", high, 5000.0f, 0.9f, 1.0f},
        {"high-pass, low tone", high, 100.0f, 0.0f, 0.3f},
    };
    for (const Case& c : cases) {
        auto tone = Synth::Tone(Waveform::Sine, c.toneHz, 0.5f);
        // Both levels skip the first tenth of a second, so the filter's settling at the start
        // doesn't count towards the gain.
        const float before = Rms(tone, kRate / 10);
        c.filter(tone, 500.0f);
        const float gain = Rms(tone, kRate / 10) / before;
        EXPECT_GE(gain, c.minGain) << c.name;
        EXPECT_LE(gain, c.maxGain) << c.name;
    }
}

TEST(SynthTest, EnvelopeShapesTheBufferAndItsReleaseEndsWithIt) {
    std::vector<float> samples(static_cast<std::size_t>(kRate), 1.0f);
    // Attack and decay take 0.1 s each, the sustain level is 0.5 and the release takes the last
    // 0.2 s. The samples below sit half way up the attack, at its top, in the sustain, and half
    // way through the release at 0.9 s, where 0.5 has fallen to 0.25.
    const Adsr envelope{0.1f, 0.1f, 0.5f, 0.2f};
    Synth::ApplyEnvelope(samples, envelope);
    EXPECT_FLOAT_EQ(samples[0], 0.0f);
    EXPECT_NEAR(samples[kRate / 20], 0.5f, 1e-3f);
    EXPECT_NEAR(samples[kRate / 10], 1.0f, 1e-3f);
    EXPECT_NEAR(samples[kRate / 2], 0.5f, 1e-3f);
    EXPECT_NEAR(samples[kRate * 9 / 10], 0.25f, 1e-3f);
    EXPECT_NEAR(samples.back(), 0.0f, 1e-3f);

    std::vector<float> shorter(100, 1.0f);
    EXPECT_THROW(Synth::ApplyEnvelope(shorter, Adsr{-1.0f, 0.0f, 1.0f, 0.0f}), ArgumentOutOfRangeError);
    EXPECT_FLOAT_EQ(shorter[50], 1.0f) << "a rejected envelope leaves the buffer alone";
}

TEST(SynthTest, MixIntoPlacesAndGrowsAndNormalizeSetsThePeak) {
    std::vector<float> song = Synth::Silence(0.01f);
    ASSERT_EQ(song.size(), 441u);
    // The start of 0.01 s is sample 441, just past the end, so the buffer grows to 441 + 100
    // samples. The gain of 2 turns 0.5 into 1.0.
    Synth::MixInto(song, std::vector<float>(100, 0.5f), 0.01f, 2.0f);
    ASSERT_EQ(song.size(), 541u);
    EXPECT_FLOAT_EQ(song[440], 0.0f);
    EXPECT_FLOAT_EQ(song[441], 1.0f);
    Synth::MixInto(song, std::vector<float>(10, 0.25f), 0.0f);
    EXPECT_FLOAT_EQ(song[5], 0.25f);
    EXPECT_EQ(song.size(), 541u);

    // The peak is 1.0 at this point, so everything is scaled by 0.8 and the 0.25 at sample 5
    // becomes 0.2.
    Synth::Normalize(song, 0.8f);
    EXPECT_FLOAT_EQ(Peak(song), 0.8f);
    EXPECT_FLOAT_EQ(song[5], 0.2f);
    std::vector<float> silence(50, 0.0f);
    // Silence has no peak to scale by and must stay zero instead of turning into NaN.
    Synth::Normalize(silence);
    EXPECT_FLOAT_EQ(Peak(silence), 0.0f);
    EXPECT_THROW(Synth::Normalize(song, 0.0f), ArgumentOutOfRangeError);
    EXPECT_THROW(Synth::Normalize(song, 1.5f), ArgumentOutOfRangeError);
}

TEST(SynthTest, ClipsCarryTheSamplesAndStereoPadsTheShorterSide) {
    const auto mono = Synth::ToClip("Nitro", Synth::Tone(Waveform::Square, 300.0f, 0.25f));
    EXPECT_EQ(mono->name(), "Nitro");
    EXPECT_EQ(mono->channels(), 1);
    EXPECT_EQ(mono->sampleRate(), kRate);
    EXPECT_FLOAT_EQ(mono->length(), 0.25f);

    // The right side has one sample against three on the left, so its last two frames are filled
    // with zeros.
    const auto stereo = Synth::ToStereoClip("Wide", {0.1f, 0.2f, 0.3f}, {-0.1f});
    EXPECT_EQ(stereo->frames(), 3);
    EXPECT_FLOAT_EQ(stereo->Sample(2, 0), 0.3f);
    EXPECT_FLOAT_EQ(stereo->Sample(0, 1), -0.1f);
    EXPECT_FLOAT_EQ(stereo->Sample(2, 1), 0.0f);
}

TEST(SynthTest, BadArgumentsAreRejectedByName) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* argument;
        std::function<void()> call;
    };
    // The cases cover zero, negative, NaN and oversized values. 30000 Hz is above half the sample
    // rate, and a million seconds is refused by its length.
    const Case cases[] = {
        {"frequencyHz", [] { Synth::Tone(Waveform::Sine, 0.0f, 1.0f); }},
        {"frequencyHz", [] { Synth::Tone(Waveform::Sine, 30000.0f, 1.0f); }},
        {"frequencyHz", [nan] { Synth::Tone(Waveform::Sine, nan, 1.0f); }},
        {"seconds", [] { Synth::Tone(Waveform::Sine, 440.0f, -1.0f); }},
        {"seconds", [] { Synth::Noise(1e6f, 1); }},
        {"amplitude", [nan] { Synth::Noise(1.0f, 1, nan); }},
        {"endHz", [] { Synth::Sweep(Waveform::Saw, 100.0f, -5.0f, 1.0f); }},
        {"modulatorHz", [] { Synth::Fm(440.0f, 0.0f, 1.0f, 1.0f); }},
        {"index", [nan] { Synth::Fm(440.0f, 100.0f, nan, 1.0f); }},
        {"cutoffHz",
         [] {
             std::vector<float> s(10);
             Synth::LowPass(s, 0.0f);
         }},
        {"gain",
         [nan] {
             std::vector<float> s(10);
             Synth::Scale(s, nan);
         }},
        {"seconds",
         [] {
             std::vector<float> s(10);
             Synth::MixInto(s, s, -1.0f);
         }},
    };
    for (const Case& c : cases) {
        try {
            c.call();
            // Reached only if the call returns normally. An exception of another type isn't caught
            // here and fails the test through GoogleTest.
            ADD_FAILURE() << "accepted a bad " << c.argument;
        } catch (const ArgumentOutOfRangeError& e) {
            EXPECT_EQ(e.ArgumentName(), c.argument);
        }
    }
}

}  // namespace
}  // namespace Tamberlo::Engine
