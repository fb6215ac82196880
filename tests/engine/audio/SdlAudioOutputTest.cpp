/*
 * Checks the SDL sound output on two levels: the float to 16-bit conversion as a plain function,
 * and the open, queue and close path of a real output object. The fixture selects the dummy driver
 * before each device test and resets the hint afterwards, and the test skips itself where that
 * driver can't be opened.
 */
#include "engine/audio/SdlAudioOutput.h"

#include <limits>
#include <vector>

#include <gtest/gtest.h>

namespace Tamberlo::Engine {
namespace {

TEST(SdlAudioOutputTest, ConvertsFloatSamplesToSixteenBitWithClamping) {
    struct Case {
        float in;
        std::int16_t out;
    };
    // Full scale is 32767 on both sides, so -1 gives -32767 and not -32768. Half scale is 0.5 ×
    // 32767 = 16383.5, which must round to 16384 rather than be cut to 16383.
    const Case cases[] = {{0.0f, 0},
                          {1.0f, 32767},
                          {-1.0f, -32767},
                          {0.5f, 16384},
                          {-0.5f, -16384},
                          {3.0f, 32767},
                          {-3.0f, -32767},
                          {std::numeric_limits<float>::infinity(), 32767},
                          {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const Case& c : cases) EXPECT_EQ(SdlAudioOutput::ToS16(c.in), c.out) << c.in;
}

// SDL's dummy driver accepts a device without sound hardware, so the real open/queue/close path runs.
class SdlAudioOutputDeviceTest : public ::testing::Test {
protected:
    void SetUp() override { SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE); }
    void TearDown() override { SDL_ResetHint(SDL_HINT_AUDIODRIVER); }
};

TEST_F(SdlAudioOutputDeviceTest, OpensQueuesAndClosesTheDevice) {
    SdlAudioOutput output;
    if (!output.Open())
        GTEST_SKIP() << "SDL has no dummy audio driver here: " << output.lastError();
    EXPECT_TRUE(output.isOpen());
    EXPECT_FALSE(output.isLost());
    EXPECT_TRUE(output.format() == AUDIO_F32SYS || output.format() == AUDIO_S16SYS);
    EXPECT_EQ(output.BytesPerFrame(), output.format() == AUDIO_F32SYS ? 8 : 4);

    const std::vector<float> samples(2 * 4410, 0.25f);
    EXPECT_TRUE(output.Queue(samples));
    // The 8820 floats are 4410 stereo frames. This is only an upper bound because the device may
    // already have taken some of them.
    EXPECT_LE(output.QueuedBytes(), static_cast<std::uint32_t>(4410 * output.BytesPerFrame()));

    output.Close();
    EXPECT_FALSE(output.isOpen());
    EXPECT_EQ(output.QueuedBytes(), 0u);
    EXPECT_FALSE(output.Queue(samples));
    EXPECT_FALSE(output.lastError().empty());
    EXPECT_TRUE(output.Open()) << "a closed output opens again";
}

}  // namespace
}  // namespace Tamberlo::Engine
