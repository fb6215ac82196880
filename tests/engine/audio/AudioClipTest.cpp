#include "engine/audio/AudioClip.h"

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

    const AudioClip stereo("wide", 22050, 2, {0.1f, 0.2f, 0.3f, 0.4f});
    EXPECT_EQ(stereo.frames(), 2);
    EXPECT_FLOAT_EQ(stereo.length(), 2.0f / 22050);
    EXPECT_FLOAT_EQ(stereo.Sample(1, 0), 0.3f);
    EXPECT_FLOAT_EQ(stereo.Sample(1, 1), 0.4f);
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

}  // namespace
}  // namespace Tamberlo::Engine
