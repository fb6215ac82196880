/*
 * Checks that a clip gives the same view of its sound whether it holds floats or 16-bit integers.
 * Float clips are constructed directly, while 16-bit ones go through ToPcm16 and then FromPcm16,
 * and both are read back with Sample and DecodedSamples. Samples are interleaved by channel, so
 * frame counts and lengths divide by the channel count. Malformed input must throw an error that
 * names the argument at fault.
 */
#include "engine/audio/AudioClip.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/ArgumentOutOfRangeError.h"

namespace Tamberlo::Engine {
namespace {

TEST(AudioClipTest, FramesAndLengthCountPerChannel) {
    const AudioClip mono("beep", 44100, 1, std::vector<float>(22050, 0.1f));
    EXPECT_EQ(mono.frames(), 22050);
    EXPECT_FLOAT_EQ(mono.length(), 0.5f);
    EXPECT_EQ(mono.name(), "beep");

    // Four interleaved samples make two stereo frames. Sample(1, 0) therefore reads index 1 * 2 +
    // 0 = 2, which holds 0.3.
    const AudioClip stereo("wide", 22050, 2, {0.1f, 0.2f, 0.3f, 0.4f});
    EXPECT_EQ(stereo.frames(), 2);
    EXPECT_FLOAT_EQ(stereo.length(), 2.0f / 22050);
    EXPECT_FLOAT_EQ(stereo.Sample(1, 0), 0.3f);
    EXPECT_FLOAT_EQ(stereo.Sample(1, 1), 0.4f);
    // A mono clip answers for channel 1 with its only channel, so a stereo reader needs no special
    // case.
    EXPECT_FLOAT_EQ(mono.Sample(5, 1), 0.1f);
}

TEST(AudioClipTest, RejectsMalformedSoundNamingTheFault) {
    struct Case {
        int rate;
        int channels;
        std::vector<float> samples;
        const char* argument;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The row with 3 channels has three samples, a whole frame, so only the channel count is
    // wrong. Three samples in stereo leave half a frame over, which is blamed on the samples.
    const Case cases[] = {
        {44100, 0, {0.0f}, "channels"},     {44100, 3, {0.0f, 0.0f, 0.0f}, "channels"},
        {0, 1, {0.0f}, "sampleRate"},       {-44100, 1, {0.0f}, "sampleRate"},
        {1000000, 1, {0.0f}, "sampleRate"}, {44100, 2, {0.0f, 0.0f, 0.0f}, "samples"},
        {44100, 1, {0.0f, nan}, "samples"}, {44100, 1, {std::numeric_limits<float>::infinity()}, "samples"},
    };
    for (const Case& c : cases) {
        try {
            AudioClip clip("bad", c.rate, c.channels, c.samples);
            ADD_FAILURE() << "accepted a clip that should name " << c.argument;
        } catch (const ArgumentOutOfRangeError& e) {
            EXPECT_EQ(e.ArgumentName(), c.argument);
        }
    }
}

TEST(AudioClipTest, ToPcm16RoundsToTheNearestStepAndSaturatesInsteadOfWrapping) {
    struct Case {
        float in;
        std::int16_t out;
    };
    constexpr float step = 1.0f / AudioClip::kPcm16FullScale;
    const float huge = std::numeric_limits<float>::max();
    // Halves round away from zero: 0.5 * 32767 = 16383.5 gives 16384, and -0.5 gives -16384. The
    // range is symmetric, so -1 maps to -32767 and not to -32768. One step above 1 would be 32768,
    // which wraps to a negative number if it is not clamped first.
    const Case cases[] = {
        {0.0f, 0},           {1.0f, 32767},           {-1.0f, -32767},        {0.5f, 16384},
        {-0.5f, -16384},     {0.4f * step, 0},        {0.6f * step, 1},       {-0.6f * step, -1},
        {1.0f + step, 32767}, {1.5f, 32767},          {-1.5f, -32767},        {40000.0f, 32767},
        {-40000.0f, -32767}, {huge, 32767},           {-huge, -32767},
    };
    std::vector<float> in;
    for (const Case& c : cases) in.push_back(c.in);
    const std::vector<std::int16_t> out = AudioClip::ToPcm16(in);
    ASSERT_EQ(out.size(), in.size());
    for (std::size_t i = 0; i < in.size(); ++i) EXPECT_EQ(out[i], cases[i].out) << "from " << cases[i].in;

    // Loud finite values saturate, but NaN and the infinities are refused. The good 0.25 in front
    // means the check has to look past the first sample.
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                      -std::numeric_limits<float>::infinity()}) {
        try {
            AudioClip::ToPcm16({0.25f, bad});
            ADD_FAILURE() << "converted " << bad;
        } catch (const ArgumentOutOfRangeError& e) {
            EXPECT_EQ(e.ArgumentName(), "samples");
        }
    }
}

TEST(AudioClipTest, SixteenBitClipsReadBackWithinHalfAStepAtHalfTheMemory) {
    std::vector<float> wave(1001);
    // The phase grows with the square of the index, so the wave sweeps through many slopes and
    // levels. A peak of 0.97 stays below full scale, so saturation can't add to the rounding error
    // measured below.
    for (std::size_t i = 0; i < wave.size(); ++i)
        wave[i] = 0.97f * static_cast<float>(std::sin(0.0131 * static_cast<double>(i * i)));
    const AudioClip exact("wave", 44100, 1, wave);
    const auto packedClip = AudioClip::FromPcm16("wave", 44100, 1, AudioClip::ToPcm16(wave));
    const AudioClip& packed = *packedClip;
    EXPECT_EQ(exact.format(), SampleFormat::Float32);
    EXPECT_EQ(packed.format(), SampleFormat::Pcm16);
    EXPECT_EQ(packed.frames(), exact.frames());
    EXPECT_FLOAT_EQ(packed.length(), exact.length());
    EXPECT_EQ(packed.sampleBytes() * 2, exact.sampleBytes());
    // A clip fills just one of its two sample stores, and the other stays empty.
    EXPECT_TRUE(packed.floatSamples().empty());
    EXPECT_TRUE(exact.pcm16Samples().empty());

    // Rounding to the nearest step is off by at most 0.5 / 32767, about 1.53e-5. The extra 1e-7
    // allows for float arithmetic.
    const float halfStep = 0.5f / AudioClip::kPcm16FullScale + 1e-7f;
    const std::vector<float> decoded = packed.DecodedSamples();
    ASSERT_EQ(decoded.size(), wave.size());
    for (int i = 0; i < packed.frames(); ++i) {
        ASSERT_NEAR(packed.Sample(i, 0), wave[static_cast<std::size_t>(i)], halfStep) << "frame " << i;
        ASSERT_EQ(packed.Sample(i, 1), packed.Sample(i, 0)) << "mono feeds both channels, frame " << i;
        ASSERT_EQ(decoded[static_cast<std::size_t>(i)], packed.Sample(i, 0)) << "frame " << i;
    }
    EXPECT_EQ(exact.DecodedSamples(), wave);

    const auto stereoClip = AudioClip::FromPcm16("wide", 22050, 2, {100, -200, 32767, -32767});
    const AudioClip& stereo = *stereoClip;
    EXPECT_EQ(stereo.frames(), 2);
    EXPECT_FLOAT_EQ(stereo.Sample(0, 1), -200.0f / 32767.0f);
    EXPECT_FLOAT_EQ(stereo.Sample(1, 0), 1.0f);
    EXPECT_FLOAT_EQ(stereo.Sample(1, 1), -1.0f);
    EXPECT_EQ(ToString(SampleFormat::Pcm16), "Pcm16");
    EXPECT_EQ(ToString(SampleFormat::Float32), "Float32");
}

TEST(AudioClipTest, RejectsMalformedSixteenBitSoundNamingTheFault) {
    struct Case {
        int rate;
        int channels;
        std::vector<std::int16_t> samples;
        const char* argument;
    };
    // Rates of 7999 and 192001 must be refused, which is a tighter bracket than the 0 and 1000000
    // of the float test. Integers can't hold NaN, so here the samples can only fail by not filling
    // whole frames.
    const Case cases[] = {
        {44100, 0, {0}, "channels"},     {44100, 3, {0, 0, 0}, "channels"}, {7999, 1, {0}, "sampleRate"},
        {192001, 1, {0}, "sampleRate"}, {44100, 2, {0, 0, 0}, "samples"},
    };
    for (const Case& c : cases) {
        try {
            AudioClip::FromPcm16("bad", c.rate, c.channels, c.samples);
            ADD_FAILURE() << "accepted a clip that should name " << c.argument;
        } catch (const ArgumentOutOfRangeError& e) {
            EXPECT_EQ(e.ArgumentName(), c.argument);
        }
    }
}

}  // namespace
}  // namespace Tamberlo::Engine
