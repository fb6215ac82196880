/*
 * Checks how the mixer turns playing sources into stereo output, first without a device and then
 * with a fake one. The headless tests start sources, call MixHeadless or MixInBlocks, and read the
 * captured samples. The device tests hand the mixer a scripted output and drive it with Pump,
 * which fills the device queue or, with no open device, mixes by elapsed time. Cases in a loop
 * share one mixer, so those that compare samples destroy their sources and mix kFadeFrames more
 * before the next case. Otherwise the fading tail of one case would be heard in the next.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioTestFixture.h"
#include "engine/audio/FakeAudioOutput.h"
#include "engine/core/Log.h"

namespace Tamberlo::Engine {
namespace {

constexpr int kRate = AudioMixer::kSampleRate;
constexpr int kTargetFrames = 3528;  // 80 ms at 44100 Hz

using AudioMixerTest = AudioTestFixture;

TEST_F(AudioMixerTest, OfFindsTheRuntimesMixerAndAddsOneOnlyWhenMissing) {
    EXPECT_EQ(&AudioMixer::Of(runtime), &mixer);
    EXPECT_EQ(runtime.GetSystem<AudioMixer>(), &mixer);
    EXPECT_FALSE(mixer.deviceOpen());
}

TEST_F(AudioMixerTest, TwoVoicesSumAndSoftClippingKeepsTheMixWithinRange) {
    struct Case {
        float a;
        float b;
    };
    // The sums run from 0.5, which passes unchanged, to 2.0, which would leave the range without
    // the soft clip. The clip is applied to the sum of the voices and not to each voice alone.
    const Case cases[] = {{0.3f, 0.2f}, {-0.4f, 0.1f}, {0.7f, 0.7f}, {-0.9f, -0.9f}, {1.0f, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " + " << c.b);
        // Each case registers its clips under the same two names and so replaces those of the case
        // before. By then the sources that played them have been destroyed.
        AudioSource& first = Source(&ConstantClip("a", c.a, kRate), "First");
        AudioSource& second = Source(&ConstantClip("b", c.b, kRate), "Second");
        first.Play();
        second.Play();
        mixer.ClearCaptured();
        mixer.MixHeadless(100);
        for (float s : mixer.CapturedSamples()) {
            ASSERT_FLOAT_EQ(s, AudioMixer::SoftClip(c.a + c.b));
            ASSERT_LE(std::fabs(s), 1.0f);
        }
        runtime.DestroyImmediate(first.gameObject());
        runtime.DestroyImmediate(second.gameObject());
        // Destroying a source only starts its fade. Mixing this many frames uses up the tail, so
        // the next case starts from silence.
        mixer.MixHeadless(AudioMixer::kFadeFrames);
    }
    EXPECT_FLOAT_EQ(AudioMixer::SoftClip(0.5f), 0.5f);
}

TEST_F(AudioMixerTest, SixteenBitClipsMixLikeTheirFloatOriginalsWithinOneStep) {
    struct Case {
        const char* what;
        int channels;
        float pitch;
        float volume;
        bool mute;
        bool loop;
    };
    const Case cases[] = {
        {"plain", 1, 1.0f, 1.0f, false, false},   {"pitched down", 1, 0.73f, 1.0f, false, false},
        {"pitched up, looping", 1, 1.9f, 0.8f, false, true},
        {"quiet", 1, 1.0f, 0.3f, false, false},  {"muted", 1, 1.2f, 1.0f, true, true},
        {"stereo, pitched", 2, 1.37f, 0.9f, false, true},
    };
    constexpr int kClipFrames = 4410;
    constexpr int kMixFrames = 12000;
    constexpr float kStep = 1.0f / AudioClip::kPcm16FullScale;
    // Room for two channels: the stereo case takes all 8820 values as interleaved pairs, and the
    // mono cases take the first 4410.
    std::vector<float> wave(static_cast<std::size_t>(kClipFrames) * 2);
    // A peak of 0.7 stays where the soft clip changes nothing, so the two mixes differ only by how
    // the samples were stored.
    for (std::size_t i = 0; i < wave.size(); ++i)
        wave[i] = 0.7f * static_cast<float>(std::sin(0.02 * static_cast<double>(i) + 1e-5 * static_cast<double>(i * i)));

    int serial = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<float> samples(wave.begin(), wave.begin() + kClipFrames * c.channels);
        std::vector<float> mixes[2];
        for (int packed = 0; packed < 2; ++packed) {
            // The running number gives every clip its own name, so adding one never replaces
            // another.
            const std::string name = "clip" + std::to_string(serial++);
            AudioClip& clip =
                packed ? runtime.assets().Add(name, AudioClip::FromPcm16(name, kRate, c.channels, AudioClip::ToPcm16(samples)))
                       : runtime.assets().Add(name, std::make_unique<AudioClip>(name, kRate, c.channels, samples));
            AudioSource& source = Source(&clip);
            source.SetPitch(c.pitch);
            source.SetVolume(c.volume);
            source.SetMute(c.mute);
            source.SetLoop(c.loop);
            source.Play();
            mixer.ClearCaptured();
            MixInBlocks(kMixFrames, 735);
            mixes[packed] = mixer.CapturedSamples();
            // The slowest one-shot, at pitch 0.73, lasts 4410 / 0.73, about 6041 frames. The 12000
            // mixed frames outlast it, so only looping sources are still playing here.
            EXPECT_EQ(source.isPlaying(), c.loop);
            runtime.DestroyImmediate(source.gameObject());
            mixer.MixHeadless(AudioMixer::kFadeFrames);
        }
        ASSERT_EQ(mixes[0].size(), mixes[1].size());
        float difference = 0.0f;
        for (std::size_t i = 0; i < mixes[0].size(); ++i)
            difference = std::max(difference, std::fabs(mixes[0][i] - mixes[1][i]));
        // Storing a sample moves it by at most half a step, and neither blending neighbours nor a
        // volume up to 1 makes that larger. The rest of the step is room for float arithmetic.
        EXPECT_LE(difference, kStep);
        const float peak = Peak(mixes[0], 0, mixes[0].size());
        // Two silent mixes would agree whatever the storage did. The unmuted cases must therefore
        // be loud enough, for example above 0.18 at volume 0.3, while the muted one must be
        // exactly zero.
        if (c.mute)
            EXPECT_EQ(Peak(mixes[1], 0, mixes[1].size()), 0.0f);
        else
            EXPECT_GT(peak, 0.6f * c.volume) << "the case must be heard to show anything";
    }
}

TEST_F(AudioMixerTest, TooLoudSynthesisStoredAsSixteenBitsPlaysAtFullScaleWithItsSign) {
    struct Case {
        float level;
        float heard;
    };
    // Saturation happens when the samples are stored, before the mixer's own soft clip. A level of
    // 1.8 becomes 32767, reads back as 1.0 and is then bent, while 0.5 becomes 16384 / 32767 and
    // passes unbent.
    const Case cases[] = {{1.8f, AudioMixer::SoftClip(1.0f)}, {-7.0f, AudioMixer::SoftClip(-1.0f)},
                          {0.5f, 16384.0f / AudioClip::kPcm16FullScale}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level);
        const std::string name = "loud" + std::to_string(c.level);
        AudioClip& clip = runtime.assets().Add(
            name, AudioClip::FromPcm16(name, kRate, 1, AudioClip::ToPcm16(std::vector<float>(500, c.level))));
        AudioSource& source = Source(&clip);
        source.Play();
        mixer.ClearCaptured();
        // 400 frames of a 500-frame clip keep its end out of the captured samples, so every one of
        // them must have the same value.
        mixer.MixHeadless(400);
        for (float s : mixer.CapturedSamples()) ASSERT_FLOAT_EQ(s, c.heard);
        runtime.DestroyImmediate(source.gameObject());
        mixer.MixHeadless(AudioMixer::kFadeFrames);
    }
}

TEST(AudioMixerSoftClipTest, LeavesQuietSamplesAloneAndBendsLoudOnesBelowOne) {
    struct Case {
        float in;
        float low;
        float high;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // Rows with equal bounds demand an exact result: quiet input is untouched, infinities give
    // exactly 1 or -1, and NaN becomes silence. Both comparisons below are false for NaN, so a NaN
    // result would fail too.
    const Case cases[] = {{0.0f, 0.0f, 0.0f},       {0.5f, 0.5f, 0.5f},
                          {-0.75f, -0.75f, -0.75f}, {1.0f, 0.8f, 0.99f},
                          {-1.0f, -0.99f, -0.8f},   {1.5f, 0.95f, 1.0f},
                          {100.0f, 0.999f, 1.0f},   {inf, 1.0f, 1.0f},
                          {-inf, -1.0f, -1.0f},     {std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f}};
    for (const Case& c : cases) {
        const float out = AudioMixer::SoftClip(c.in);
        EXPECT_GE(out, c.low) << c.in;
        EXPECT_LE(out, c.high) << c.in;
    }
    float previous = AudioMixer::SoftClip(-4.0f);
    for (float x = -4.0f; x <= 4.0f; x += 0.001f) {
        const float y = AudioMixer::SoftClip(x);
        ASSERT_GE(y, previous) << "rises steadily at " << x;
        // The input moves by 0.001 a time, so this limits the slope to about 1.1. A jump where the
        // straight part meets the curve would break it.
        ASSERT_LE(y - previous, 0.0011f) << "no step at " << x;
        previous = y;
    }
}

TEST_F(AudioMixerTest, MasterVolumeScalesTheMixAndRampsToItsNewValue) {
    AudioSource& source = Source(&ConstantClip("level", 0.6f, kRate));
    source.Play();
    mixer.MixHeadless(10);
    mixer.SetMasterVolume(0.5f);
    mixer.MixHeadless(AudioMixer::kRampFrames);
    LogCapture log;
    // The refused value must leave the volume at 0.5, which the last captured sample and the
    // getter confirm further down.
    mixer.SetMasterVolume(std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "master volume must be a finite number"));
    mixer.MixHeadless(100);

    const auto left = Left();
    EXPECT_FLOAT_EQ(left[9], 0.6f);
    // The ramp has a fixed speed, full scale in kRampFrames, and not a fixed duration. A quarter
    // of those frames lowers the gain from 1 to 0.75, and 0.6 * 0.75 = 0.45. The drop to 0.5 is
    // finished after half of them.
    EXPECT_NEAR(left[10 + AudioMixer::kRampFrames / 4], 0.45f, 0.01f);
    EXPECT_FLOAT_EQ(left.back(), 0.3f);
    EXPECT_FLOAT_EQ(mixer.masterVolume(), 0.5f);
    mixer.SetMasterVolume(7.0f);
    EXPECT_FLOAT_EQ(mixer.masterVolume(), 1.0f);
}

TEST_F(AudioMixerTest, StereoClipsKeepTheirChannelsAndMonoClipsFeedBoth) {
    AudioClip& stereo = runtime.assets().Add(
        "stereo",
        Synth::ToStereoClip("stereo", std::vector<float>(1000, 0.5f), std::vector<float>(1000, -0.25f)));
    AudioClip& mono = ConstantClip("mono", 0.125f, 1000);
    Source(&stereo, "Stereo").Play();
    Source(&mono, "Mono").Play();
    mixer.MixHeadless(100);
    // The left side is 0.5 + 0.125 and the right is -0.25 + 0.125. A mono voice adds the same
    // value to both sides, and the stereo voice keeps its sides apart.
    EXPECT_FLOAT_EQ(Channel(0).back(), 0.625f);
    EXPECT_FLOAT_EQ(Channel(1).back(), -0.125f);
}

TEST_F(AudioMixerTest, TheSameScenePlayedTwiceMixesTheSameSamples) {
    // Each call builds its own runtime and mixer, so no voice, ramp or asset carries over from one
    // run to the other.
    auto mixOnce = [] {
        Runtime rt;
        AudioMixer& m = AudioMixer::Of(rt);
        auto& noise = rt.assets().Add("noise", Synth::ToClip("noise", Synth::Noise(0.2f, 9)));
        auto& tone = rt.assets().Add("tone", Synth::ToClip("tone", Synth::Tone(Waveform::Saw, 330.0f, 0.2f)));
        auto& a = rt.CreateGameObject("A").AddComponent<AudioSource>();
        auto& b = rt.CreateGameObject("B").AddComponent<AudioSource>();
        a.SetClip(&noise);
        b.SetClip(&tone);
        a.SetPitch(1.37f);
        b.SetVolume(0.4f);
        a.Play();
        b.PlayDelayed(0.05f);
        // The delay of 0.05 s is 2205 frames, so the second voice comes in well before these 5000
        // frames are over.
        m.MixHeadless(5000);
        return m.CapturedSamples();
    };
    const auto first = mixOnce();
    // The comparison is exact, with no tolerance. The peak check after it rules out two runs that
    // match only because both are silent.
    EXPECT_EQ(first, mixOnce());
    EXPECT_GT(Peak(first, 0, first.size()), 0.1f);
}

TEST(AudioMixerQueueTest, FramesToQueueTopsUpToTheTargetAndNeverPilesUp) {
    struct Case {
        std::uint32_t queuedBytes;
        int bytesPerFrame;
        int expected;
    };
    // Only whole queued frames count: 805 bytes at 8 per frame are 100 frames, which leaves 3428
    // to add. The largest 32-bit byte count must give 0 and not a negative number, and a frame
    // size of 0 must not be divided by.
    const Case cases[] = {
        {0, 8, kTargetFrames},                // empty queue, float32 stereo
        {0, 4, kTargetFrames},                // empty queue, 16-bit stereo
        {1000 * 8, 8, kTargetFrames - 1000},  // partly drained
        {1000 * 4, 4, kTargetFrames - 1000},
        {100 * 8 + 5, 8, kTargetFrames - 100},  // a partial frame does not count as queued
        {kTargetFrames * 8, 8, 0},              // full
        {kTargetFrames * 8 * 10, 8, 0},         // more than enough
        {0xFFFFFFFFu, 8, 0},
        {0, 0, 0},  // no device format: nothing to generate
    };
    for (const Case& c : cases)
        EXPECT_EQ(AudioMixer::FramesToQueue(c.queuedBytes, c.bytesPerFrame), c.expected)
            << c.queuedBytes << " bytes queued at " << c.bytesPerFrame << " per frame";
}

class AudioMixerDeviceTest : public AudioTestFixture {
protected:
    // Hands the mixer a fake device and returns a reference for the test to steer it by. The
    // scripted answers to open must be in place before SetOutput, which tries to open the device
    // at once. With no script the device opens. The mixer owns the device, so the reference is
    // good only until another output is set.
    FakeAudioOutput& Attach(std::deque<bool> openResults = {}) {
        auto output = std::make_unique<FakeAudioOutput>();
        output->openResults = std::move(openResults);
        FakeAudioOutput& ref = *output;
        mixer.SetOutput(std::move(output));
        return ref;
    }
    // Builds an SDL event for a playback device, as iscapture is 0. SDL gives which two meanings:
    // a device index when a device is added, and the id of the opened device when one is removed.
    static SDL_Event DeviceEvent(Uint32 type, Uint32 which) {
        SDL_Event event{};
        event.type = type;
        event.adevice.type = type;
        event.adevice.which = which;
        event.adevice.iscapture = 0;
        return event;
    }
};

TEST_F(AudioMixerDeviceTest, PumpKeepsTheQueueToppedUpWithoutPilingUpAfterAHitch) {
    LogCapture log;
    FakeAudioOutput& device = Attach();
    ASSERT_TRUE(mixer.deviceOpen());
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Audio device opened"));
    AudioSource& source = Source(&SineClip("tone", 440.0f, 2.0f));
    source.SetLoop(true);
    source.Play();

    mixer.Pump(1.0f / 60);
    EXPECT_EQ(device.queuedFrames, kTargetFrames);
    device.Consume(735);
    mixer.Pump(1.0f / 60);
    // The amount added depends on what the device has used up, not on the frame time given to
    // Pump.
    EXPECT_EQ(device.queueSizes.back(), 735);
    mixer.Pump(1.0f / 60);
    EXPECT_EQ(device.queueSizes.size(), 2u) << "a full queue gets nothing";
    // This asks for far more than is queued, so the queue runs dry as it would after a long stall.
    device.Consume(100000);
    mixer.Pump(Time::kMaximumDeltaTime);
    EXPECT_EQ(device.queueSizes.back(), kTargetFrames) << "a drained queue is refilled to the target only";

    // Three fills took place: 3528 + 735 + 3528 = 7791 frames, or about 0.177 s of the tone. The
    // device received twice as many floats because each frame is a stereo pair.
    const int queued = kTargetFrames + 735 + kTargetFrames;
    EXPECT_NEAR(source.time(), static_cast<float>(queued) / kRate, 1e-5f)
        << "voices advance by what was queued";
    EXPECT_EQ(device.played.size(), static_cast<std::size_t>(queued) * 2);
    EXPECT_GT(Peak(device.played, 0, device.played.size()), 0.4f);
    // Samples sent to a device are not captured as well, so device tests read device.played
    // instead.
    EXPECT_TRUE(mixer.CapturedSamples().empty());
}

TEST_F(AudioMixerDeviceTest, WithoutADeviceMixingFollowsRealTime) {
    struct Case {
        float frameSeconds;
        int frames;
        float expectedSeconds;
    };
    // Frame times that are not a whole number of samples must not lose the remainders.
    const Case cases[] = {{1.0f / 60, 60, 1.0f},
                          {1e-4f, 10000, 1.0f},
                          {0.3f, 10, 3.0f},
                          {-1.0f, 5, 0.0f},
                          {std::numeric_limits<float>::quiet_NaN(), 5, 0.0f}};
    AudioClip& clip = SineClip("tone", 440.0f, 5.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frames << " frames of " << c.frameSeconds << " s");
        AudioSource& source = Source(&clip);
        source.Play();
        for (int i = 0; i < c.frames; ++i) mixer.Pump(c.frameSeconds);
        EXPECT_NEAR(source.time(), c.expectedSeconds, 2.0f / kRate);
        // Only the source's own position is read in this test, so the tail of the old voice needs
        // no extra mixing.
        runtime.DestroyImmediate(source.gameObject());
    }
}

TEST_F(AudioMixerDeviceTest, TheRenderStepMixesRealTimeEvenWhileGameTimeIsStopped) {
    AudioSource& source = Source(&SineClip("tone", 440.0f, 5.0f));
    source.Play();
    // A time scale of 0 stops game time, while Frame still passes real seconds to the mixer.
    runtime.time().SetTimeScale(0.0f);
    runtime.Frame(0.25f);
    EXPECT_NEAR(source.time(), 0.25f, 2.0f / kRate) << "pausing the game does not freeze its music";
    runtime.Frame(1.0f);
    EXPECT_NEAR(source.time(), 0.25f + Time::kMaximumDeltaTime, 2.0f / kRate)
        << "a hitch is capped like the frame";
}

TEST_F(AudioMixerDeviceTest, ALostDeviceIsClosedMixingGoesOnAndItIsReopenedWhenItReturns) {
    LogCapture log;
    // The answers are used in order: the first open succeeds, the reopen at the loss and the first
    // timed retry fail, and the last one succeeds.
    FakeAudioOutput& device = Attach({true, false, false, true});
    AudioSource& source = Source(&SineClip("tone", 440.0f, 10.0f));
    source.Play();
    mixer.Pump(1.0f / 60);
    const float beforeLoss = source.time();

    device.lost = true;
    mixer.Pump(1.0f / 60);  // notices the loss, closes, and the at-once reopen fails
    EXPECT_EQ(device.closeCalls, 1);
    EXPECT_EQ(device.openCalls, 2);
    EXPECT_FALSE(mixer.deviceOpen());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Audio device lost"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no such device"));

    mixer.Pump(0.5f);
    EXPECT_EQ(device.openCalls, 2) << "no retry before the interval";
    // The frame in which the loss was noticed still counts. It was mixed by elapsed time, as were
    // the 0.5 s after it.
    EXPECT_NEAR(source.time(), beforeLoss + 1.0f / 60 + 0.5f, 2.0f / kRate)
        << "mixing went on without the device";
    // Together with the 0.5 s before, this makes 1.1 s since the failed reopen, just past the
    // first wait of 1 s.
    mixer.Pump(0.6f);
    EXPECT_EQ(device.openCalls, 3) << "retried after kReopenIntervalSeconds";
    EXPECT_EQ(log.Count(LogLevel::Warning), 2) << "a failing retry is not logged again";
    mixer.Pump(1.0f);
    EXPECT_EQ(device.openCalls, 3) << "the wait doubles after a failure";

    // The wait is now 2 s and only half over, so the open that follows can only come from this
    // event.
    mixer.OnDeviceEvent(DeviceEvent(SDL_AUDIODEVICEADDED, 0));
    mixer.Pump(1.0f / 60);
    EXPECT_EQ(device.openCalls, 4) << "a new device is tried at once";
    EXPECT_TRUE(mixer.deviceOpen());
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Audio device reopened"));
    EXPECT_EQ(device.queuedFrames, kTargetFrames);
}

TEST_F(AudioMixerDeviceTest, ARemovalEventForThisDeviceDropsItEvenBeforeItsStatusChanges) {
    struct Case {
        Uint32 which;
        bool dropped;
    };
    const Case cases[] = {{FakeAudioOutput::kDeviceId, true}, {FakeAudioOutput::kDeviceId + 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "device " << c.which);
        LogCapture log;
        // The second open is scripted to fail. A dropped device thus stays closed, and deviceOpen
        // shows whether the event was taken as meant for this device.
        FakeAudioOutput& device = Attach({true, false});
        mixer.OnDeviceEvent(DeviceEvent(SDL_AUDIODEVICEREMOVED, c.which));
        mixer.Pump(1.0f / 60);
        EXPECT_EQ(device.closeCalls, c.dropped ? 1 : 0);
        EXPECT_EQ(mixer.deviceOpen(), !c.dropped);
        EXPECT_EQ(log.Contains(LogLevel::Warning, "Audio device lost"), c.dropped);
    }
}

TEST_F(AudioMixerDeviceTest, NoDeviceAtStartMeansOneWarningAndSilentMixing) {
    LogCapture log;
    FakeAudioOutput& device = Attach({false, false, false, false, false, false});
    AudioSource& source = Source(&SineClip("tone", 440.0f, 100.0f));
    source.Play();
    // 1200 frames of 1/60 s make 20 s. The waits between attempts are 1, 2, 4 and 8 s, so the
    // fifth attempt falls at 15 s and a sixth would come after the end.
    for (int i = 0; i < 60 * 20; ++i) mixer.Pump(1.0f / 60);

    EXPECT_FALSE(mixer.deviceOpen());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "could not be opened"));
    EXPECT_EQ(device.openCalls, 5) << "attempts at 0, 1, 3, 7 and 15 s";
    EXPECT_NEAR(source.time(), 20.0f, 0.001f);
}

TEST_F(AudioMixerDeviceTest, ADeviceThatRefusesSamplesIsDroppedAndRetried) {
    LogCapture log;
    FakeAudioOutput& device = Attach({true, true});
    // Set after Attach, so opening works and only the handing over of samples fails.
    device.refuseQueue = true;
    mixer.Pump(1.0f / 60);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Audio device refused samples"));
    EXPECT_EQ(device.closeCalls, 1);
    device.refuseQueue = false;
    // One more frame is enough to have the device open and filled, without the wait that follows a
    // failed open.
    mixer.Pump(1.0f / 60);
    EXPECT_TRUE(mixer.deviceOpen());
    EXPECT_EQ(device.queuedFrames, kTargetFrames);
}

TEST_F(AudioMixerDeviceTest, RemovingTheOutputGoesHeadless) {
    LogCapture log;
    FakeAudioOutput& device = Attach();
    ASSERT_TRUE(device.open);
    const FakeAudioOutput* seen = &device;
    EXPECT_EQ(mixer.output(), seen);
    // The mixer held the only owning pointer, so the device reference must not be used from here
    // on.
    mixer.SetOutput(nullptr);
    EXPECT_EQ(mixer.output(), nullptr);
    EXPECT_FALSE(mixer.deviceOpen());
    AudioSource& source = Source(&SineClip("tone", 440.0f, 2.0f));
    source.Play();
    mixer.Pump(0.25f);
    EXPECT_NEAR(source.time(), 0.25f, 1.5f / kRate);
}

}  // namespace
}  // namespace Tamberlo::Engine
