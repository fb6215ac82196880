/*
 * Checks what a source does to its voice, judged by the captured samples and by the state the
 * source reports. A test makes a source, starts it, mixes frames without a device and compares the
 * output with a clip chosen so that each sample shows what happened. Constant clips show gain and
 * start times, ramp clips show the playback position, and sines and cosines show rate and breaks.
 * Play and stop calls take effect between mixes, so sample indexes follow from the frames mixed
 * before them. Loops that reuse the mixer destroy the source and mix its fade before the next
 * case.
 */
#include "engine/audio/AudioSource.h"

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>

#include <gtest/gtest.h>

#include "engine/audio/AudioTestFixture.h"
#include "engine/core/Log.h"

namespace Tamberlo::Engine {
namespace {

using AudioSourceTest = AudioTestFixture;

constexpr int kRate = AudioMixer::kSampleRate;

TEST_F(AudioSourceTest, PitchScalesThePlaybackRate) {
    struct Case {
        int clipRate;
        float pitch;
        int expectedCrossings;  // over half a second of output, for a 300 Hz sine
    };
    // A sine crosses zero twice a period, so 300 Hz gives 300 crossings in half a second. Pitch 2
    // doubles that, while a clip recorded at 22050 Hz must sound the same as one at 44100.
    const Case cases[] = {
        {kRate, 1.0f, 300}, {kRate, 2.0f, 600}, {kRate, 0.5f, 150}, {22050, 1.0f, 300}, {22050, 2.0f, 600}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "clip rate " << c.clipRate << ", pitch " << c.pitch);
        // Two seconds of sound: at pitch 2, half a second of output uses up one second of the
        // clip, so its end is never reached.
        std::vector<float> samples(static_cast<std::size_t>(c.clipRate * 2));
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = 0.5f * static_cast<float>(std::sin(2.0 * std::numbers::pi * 300.0 * i / c.clipRate));
        AudioClip& clip =
            runtime.assets().Create<AudioClip>("sine", "sine", c.clipRate, 1, std::move(samples));
        AudioSource& source = Source(&clip);
        source.SetPitch(c.pitch);
        source.Play();
        mixer.ClearCaptured();
        MixInBlocks(kRate / 2, 735);

        EXPECT_NEAR(ZeroCrossings(Left()), c.expectedCrossings, 2);
        // Time is counted in seconds of the clip and not of the output, so it moves on faster at a
        // higher pitch.
        EXPECT_NEAR(source.time(), 0.5f * c.pitch, 1e-4f);
        runtime.DestroyImmediate(source.gameObject());
        mixer.MixHeadless(AudioMixer::kFadeFrames);
    }
}

TEST_F(AudioSourceTest, PitchIsClampedToASaneRangeAndNonFiniteValuesAreRefused) {
    struct Case {
        float requested;
        float expected;
    };
    // Applied in order, so a refused value must leave the one before it in place.
    const Case cases[] = {{1.5f, 1.5f},
                          {std::numeric_limits<float>::quiet_NaN(), 1.5f},
                          {std::numeric_limits<float>::infinity(), 1.5f},
                          {10.0f, AudioSource::kMaximumPitch},
                          {0.0f, AudioSource::kMinimumPitch},
                          {-3.0f, AudioSource::kMinimumPitch}};
    AudioSource& source = Source(nullptr);
    LogCapture log;
    for (const Case& c : cases) {
        source.SetPitch(c.requested);
        EXPECT_FLOAT_EQ(source.pitch(), c.expected) << "requested " << c.requested;
    }
    // Only the NaN and the infinity are warned about. Finite values outside the range are clamped
    // without a word.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}

TEST_F(AudioSourceTest, LoopWrapsWithoutAGap) {
    // Three whole periods of a 100 Hz cosine: looped, it is one unbroken cosine. It starts at its peak,
    // so a wrap that interpolated towards silence or skipped a frame would show.
    std::vector<float> samples(441 * 3);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.5f * static_cast<float>(std::cos(2.0 * std::numbers::pi * 100.0 * i / kRate));
    AudioClip& clip = runtime.assets().Create<AudioClip>("loop", "loop", kRate, 1, std::move(samples));
    // Pitches of 0.75 and 1.3 make reads fall between samples, so at the wrap the last sample has
    // to be blended with the first.
    for (float pitch : {1.0f, 0.75f, 1.3f}) {
        SCOPED_TRACE(testing::Message() << "pitch " << pitch);
        AudioSource& source = Source(&clip);
        source.SetLoop(true);
        source.SetPitch(pitch);
        source.Play();
        mixer.ClearCaptured();
        // This is 4 * 1323 + 500 = 5792 frames. Even at pitch 0.75 they cover 4344 clip frames and
        // so wrap three times.
        MixInBlocks(clip.frames() * 4 + 500, 1000);

        const auto left = Left();
        for (std::size_t i = 0; i < left.size(); ++i) {
            // The phase is worked out from the frame index and never wrapped, so an error at one
            // wrap shows in all later frames. Skipping a single clip frame would shift the
            // steepest part by about 0.007, far above the tolerance of 1e-4.
            const double phase = 2.0 * std::numbers::pi * 100.0 * pitch * static_cast<double>(i) / kRate;
            ASSERT_NEAR(left[i], 0.5f * static_cast<float>(std::cos(phase)), 1e-4f) << "frame " << i;
        }
        EXPECT_TRUE(source.isPlaying());
        EXPECT_LT(source.time(), clip.length());
        runtime.DestroyImmediate(source.gameObject());
        mixer.MixHeadless(AudioMixer::kFadeFrames);
    }
}

TEST_F(AudioSourceTest, ClipWithoutLoopPlaysOnceThenStops) {
    AudioClip& clip = ConstantClip("once", 0.5f, 1000);
    AudioSource& source = Source(&clip);
    source.Play();
    // Blocks of 700 put the end of the 1000-frame clip inside the second block, so the rest of
    // that block must be filled with silence.
    MixInBlocks(3000, 700);

    const auto left = Left();
    EXPECT_FLOAT_EQ(left[998], 0.5f);
    EXPECT_FLOAT_EQ(Peak(left, 1000, left.size()), 0.0f);
    EXPECT_FALSE(source.isPlaying());
    // A source that has run out goes back to position 0 and gives up its voice, instead of staying
    // at the clip's end.
    EXPECT_FLOAT_EQ(source.time(), 0.0f);
    EXPECT_EQ(mixer.voiceCount(), 0);
}

TEST_F(AudioSourceTest, VolumeAndMuteScaleTheOutput) {
    struct Case {
        float volume;
        bool mute;
        float expectedGain;
    };
    // The last row asks for volume 3 and gets 1, so a source can lower its clip but not amplify
    // it.
    const Case cases[] = {{1.0f, false, 1.0f}, {0.5f, false, 0.5f}, {0.25f, false, 0.25f},
                          {0.0f, false, 0.0f}, {1.0f, true, 0.0f},  {3.0f, false, 1.0f}};
    AudioClip& clip = ConstantClip("level", 0.6f, kRate);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "volume " << c.volume << (c.mute ? " muted" : ""));
        AudioSource& source = Source(&clip);
        source.SetVolume(c.volume);
        source.SetMute(c.mute);
        source.Play();
        mixer.ClearCaptured();
        mixer.MixHeadless(500);
        const auto left = Left();
        const auto right = Channel(1);
        // Volume and mute set before Play apply from the very first frame. Only changes made while
        // a voice is sounding are ramped.
        EXPECT_FLOAT_EQ(left.front(), 0.6f * c.expectedGain);
        EXPECT_FLOAT_EQ(left.back(), 0.6f * c.expectedGain);
        EXPECT_FLOAT_EQ(right.back(), 0.6f * c.expectedGain);
        EXPECT_NEAR(source.time(), 500.0f / kRate, 1e-6f) << "a muted source still moves on";
        runtime.DestroyImmediate(source.gameObject());
        mixer.MixHeadless(AudioMixer::kFadeFrames);
    }
}

TEST_F(AudioSourceTest, GainChangesRampInsteadOfJumping) {
    AudioClip& clip = ConstantClip("level", 0.6f, kRate);
    AudioSource& source = Source(&clip);
    source.Play();
    mixer.MixHeadless(100);
    source.SetMute(true);
    mixer.MixHeadless(AudioMixer::kRampFrames + 100);
    // Both changes come before the next mix, so the gain climbs from 0 straight to 0.5.
    source.SetMute(false);
    source.SetVolume(0.5f);
    mixer.MixHeadless(AudioMixer::kRampFrames + 100);

    const auto left = Left();
    // The gain crosses its full range in kRampFrames, so a clip at 0.6 can move by at most 0.6 /
    // kRampFrames a frame. The 1e-6 is for float rounding.
    const float largestStep = 0.6f / AudioMixer::kRampFrames + 1e-6f;
    for (std::size_t i = 1; i < left.size(); ++i)
        ASSERT_LE(std::fabs(left[i] - left[i - 1]), largestStep) << i;
    // Frame 100 + kRampFrames is where the mute has finished, and 50 more is in the middle of the
    // silent stretch before the unmute.
    EXPECT_FLOAT_EQ(left[100 + AudioMixer::kRampFrames + 50], 0.0f);
    EXPECT_FLOAT_EQ(left.back(), 0.3f);
}

TEST_F(AudioSourceTest, UnmutingResumesWhereTheMutedSourceHasGotTo) {
    // Frame n of this clip has the value n * 1e-5, so the output tells which clip frame is being
    // played.
    AudioClip& clip = RampClip("ramp", kRate, 1e-5f);
    AudioSource& source = Source(&clip);
    source.SetMute(true);
    source.Play();
    mixer.MixHeadless(2000);
    EXPECT_FLOAT_EQ(Peak(Left(), 0, 2000), 0.0f);
    source.SetMute(false);
    mixer.MixHeadless(AudioMixer::kRampFrames + 10);
    // The last frame mixed is clip frame 2000 + kRampFrames + 9. Had the muted source stood still,
    // the value would be lower by 2000 * 1e-5 = 0.02.
    EXPECT_NEAR(Left().back(), (2000 + AudioMixer::kRampFrames + 9) * 1e-5f, 1e-6f);
}

TEST_F(AudioSourceTest, PlayDelayedStartsAfterTheDelayCountedInMixedFrames) {
    struct Case {
        float delaySeconds;
        int expectedFirstFrame;
    };
    // The delay becomes a count of output frames: 0.01 * 44100 = 441. Negative and NaN delays
    // count as none.
    const Case cases[] = {
        {0.01f, 441}, {0.1f, 4410}, {0.0f, 0}, {-1.0f, 0}, {std::numeric_limits<float>::quiet_NaN(), 0}};
    AudioClip& clip = ConstantClip("level", 0.5f, kRate);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "delay " << c.delaySeconds);
        AudioSource& source = Source(&clip);
        source.PlayDelayed(c.delaySeconds);
        // A source that is waiting out its delay already counts as playing, though its time stays
        // at 0 until sound begins.
        EXPECT_TRUE(source.isPlaying());
        mixer.ClearCaptured();
        // Mixes exactly the delay and nothing more, so the 200 frames after it are all taken from
        // the clip.
        MixInBlocks(c.expectedFirstFrame, 100);
        EXPECT_FLOAT_EQ(source.time(), 0.0f);
        MixInBlocks(200, 100);

        const auto left = Left();
        // The clip has no zero samples, so the first non-zero output marks the start of the voice.
        const auto first = std::find_if(left.begin(), left.end(), [](float s) { return s != 0.0f; });
        EXPECT_EQ(first - left.begin(), c.expectedFirstFrame);
        EXPECT_NEAR(source.time(), 200.0f / kRate, 1e-6f);
        runtime.DestroyImmediate(source.gameObject());
        mixer.MixHeadless(AudioMixer::kFadeFrames);
    }
}

TEST_F(AudioSourceTest, PauseAndUnPauseResumeAtTheSamePosition) {
    AudioClip& clip = RampClip("ramp", kRate, 1e-5f);
    AudioSource& source = Source(&clip);
    source.Play();
    mixer.MixHeadless(1000);
    source.Pause();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(source.isPaused());
    const float pausedAt = source.time();
    mixer.MixHeadless(2000);
    EXPECT_FLOAT_EQ(source.time(), pausedAt);
    // The tail that follows the pause is still audible for up to kFadeFrames, so silence is only
    // expected after it. That tail must not move the paused position.
    EXPECT_FLOAT_EQ(Peak(Left(), 1000 + AudioMixer::kFadeFrames, 3000), 0.0f);

    source.UnPause();
    EXPECT_TRUE(source.isPlaying());
    mixer.MixHeadless(10);
    const auto left = Left();
    // Output frame 3000 continues with clip frame 1000, the first not yet played before the pause,
    // and at full level with no ramp up. Frames used for the fade are not skipped.
    EXPECT_NEAR(left[3000], 1000 * 1e-5f, 1e-7f);
    EXPECT_NEAR(left[3009], 1009 * 1e-5f, 1e-7f);
}

TEST_F(AudioSourceTest, PauseDuringTheDelayHoldsTheRemainingDelay) {
    AudioClip& clip = ConstantClip("level", 0.5f, kRate);
    AudioSource& source = Source(&clip);
    source.PlayDelayed(1000.0f / kRate);
    mixer.MixHeadless(400);
    source.Pause();
    mixer.MixHeadless(5000);
    // 400 of the 1000 delay frames were used before the pause, so 600 remain. The 5000 paused
    // frames don't count against them, which puts the first sound at 5400 + 600 = 6000.
    source.UnPause();
    mixer.MixHeadless(1000);
    const auto left = Left();
    const auto first = std::find_if(left.begin(), left.end(), [](float s) { return s != 0.0f; });
    EXPECT_EQ(first - left.begin(), 5400 + 600);
}

// Every way a voice can end mid-clip: it must fade from where it was (no click) to silence and free its
// voice.
TEST_F(AudioSourceTest, EveryWayOfEndingAVoiceFadesItToSilence) {
    struct Case {
        const char* name;
        // Takes all three objects so that each row can act on the source, on its own object or on
        // the parent through one signature.
        std::function<void(Runtime&, AudioSource&, GameObject& parent)> end;
    };
    const Case cases[] = {
        {"Stop", [](Runtime&, AudioSource& s, GameObject&) { s.Stop(); }},
        {"Pause", [](Runtime&, AudioSource& s, GameObject&) { s.Pause(); }},
        {"disable the source", [](Runtime&, AudioSource& s, GameObject&) { s.SetEnabled(false); }},
        {"deactivate its object",
         [](Runtime&, AudioSource& s, GameObject&) { s.gameObject().SetActive(false); }},
        {"deactivate the parent", [](Runtime&, AudioSource&, GameObject& p) { p.SetActive(false); }},
        {"destroy the source", [](Runtime& r, AudioSource& s, GameObject&) { r.DestroyImmediate(s); }},
        {"destroy its object",
         [](Runtime& r, AudioSource& s, GameObject&) { r.DestroyImmediate(s.gameObject()); }},
        {"destroy the parent", [](Runtime& r, AudioSource&, GameObject& p) { r.DestroyImmediate(p); }},
    };
    AudioClip& clip = SineClip("tone", 220.0f, 1.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& parent = runtime.CreateGameObject("Parent");
        AudioSource& source = Source(&clip);
        // Makes the source a child of the parent, so the rows that deactivate or destroy the
        // parent reach it.
        source.transform().SetParent(&parent.transform(), false);
        source.SetLoop(true);
        source.Play();
        mixer.ClearCaptured();
        mixer.MixHeadless(1000);
        // These references return null once their object is destroyed. Some rows destroy the
        // source or the parent, so the plain C++ references can't be used after the end action.
        const Ref<AudioSource> sourceRef(&source);
        const Ref<GameObject> parentRef(&parent);
        c.end(runtime, source, parent);
        mixer.MixHeadless(AudioMixer::kFadeFrames + 500);

        const auto left = Left();
        // The steepest change between two samples of the tone: 0.5 * 2 * pi * 220 / 44100, about
        // 0.0157. The step into the fade may be 1.5 times that, about 0.024, while a cut at a loud
        // point would be far larger.
        const float slope = 0.5f * 2.0f * std::numbers::pi_v<float> * 220.0f / kRate;
        EXPECT_LE(std::fabs(left[1000] - left[999]), 1.5f * slope) << "the fade starts where the voice was";
        // The first quarter of the fade must still be heard, which rules out a voice that just
        // stops near a zero crossing.
        EXPECT_GT(Peak(left, 1000, 1000 + AudioMixer::kFadeFrames / 4), 0.0f);
        EXPECT_FLOAT_EQ(Peak(left, 1000 + AudioMixer::kFadeFrames, left.size()), 0.0f);
        EXPECT_EQ(mixer.voiceCount(), 0);
        if (AudioSource* s = sourceRef.get()) {
            EXPECT_FALSE(s->isPlaying());
        }
        // One row has already destroyed the parent. In the others it goes here and takes the
        // source, if that is still alive, with it.
        if (GameObject* p = parentRef.get())
            runtime.DestroyImmediate(*p);
    }
}

TEST_F(AudioSourceTest, SourceOnAnInactiveObjectIsSilentAndSaysWhy) {
    AudioClip& clip = ConstantClip("level", 0.5f, kRate);
    AudioSource& source = Source(&clip);
    source.gameObject().SetActive(false);
    LogCapture log;
    source.Play();
    mixer.MixHeadless(500);

    EXPECT_FALSE(source.isPlaying());
    EXPECT_FLOAT_EQ(Peak(Left(), 0, 500), 0.0f);
    // The warning names the object, not the clip, so a silent source can be found in the scene.
    // 'Speaker' is the name these sources have when the test gives none.
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "'Speaker' is not active"));
}

TEST_F(AudioSourceTest, PlayWithoutAClipWarnsAndPlaysNothing) {
    AudioSource& source = Source(nullptr);
    LogCapture log;
    source.Play();
    // Without a clip Play leaves the source stopped, so it does not start by itself if a clip is
    // set later.
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "'Speaker' has no clip"));
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsEachTimeTheSourceBecomesLive) {
    AudioClip& clip = ConstantClip("level", 0.5f, kRate);
    for (bool playOnAwake : {true, false}) {
        SCOPED_TRACE(playOnAwake ? "play on awake" : "wait for Play");
        GameObject& object = runtime.CreateGameObject("Horn");
        // The object is switched off before the source is added, so the clip and the flag are set
        // before the source becomes live. The flag takes effect at that moment.
        object.SetActive(false);
        auto& source = object.AddComponent<AudioSource>();
        source.SetClip(&clip);
        source.SetPlayOnAwake(playOnAwake);
        object.SetActive(true);
        EXPECT_EQ(source.isPlaying(), playOnAwake);
        // Switching off ends playback, and switching on again starts it anew, but only when the
        // flag is set.
        object.SetActive(false);
        object.SetActive(true);
        EXPECT_EQ(source.isPlaying(), playOnAwake);
        runtime.DestroyImmediate(object);
    }
}

TEST_F(AudioSourceTest, ChangingTheClipStopsPlaybackButSettingTheSameClipDoesNot) {
    AudioClip& first = ConstantClip("first", 0.5f, kRate);
    AudioClip& second = ConstantClip("second", 0.25f, kRate);
    AudioSource& source = Source(&first);
    source.Play();
    mixer.MixHeadless(100);
    // Setting the clip it already has must change nothing, so code may assign it repeatedly
    // without cutting off the sound.
    source.SetClip(&first);
    EXPECT_TRUE(source.isPlaying());
    source.SetClip(&second);
    EXPECT_FALSE(source.isPlaying());
    source.Play();
    // The voice of the first clip is still fading from 0.5 when the second starts. Ten frames past
    // the fade, the second clip is heard alone at 0.25.
    mixer.MixHeadless(AudioMixer::kFadeFrames + 10);
    EXPECT_FLOAT_EQ(Left().back(), 0.25f);
}

TEST_F(AudioSourceTest, ReplayingRestartsTheClipFromItsBeginning) {
    AudioClip& clip = RampClip("ramp", kRate, 1e-5f);
    AudioSource& source = Source(&clip);
    source.Play();
    mixer.MixHeadless(3000);
    source.Play();
    mixer.MixHeadless(AudioMixer::kFadeFrames + 10);
    const auto left = Left();
    // The old voice fades from 0.03 while the new one starts from 0, so only after the fade is it the clip
    // alone.
    EXPECT_NEAR(left.back(), (AudioMixer::kFadeFrames + 9) * 1e-5f, 1e-7f);
    // Frame 3000 holds the old voice at nearly 0.03 plus the new one at 0. A value near 0 would
    // mean the old voice was cut off without a fade.
    EXPECT_GT(left[3000], 0.02f);
}

TEST_F(AudioSourceTest, AClipWhoseAssetIsReplacedStopsItsSourcesSafely) {
    ConstantClip("horn", 0.5f, kRate);
    // Looks the clip up by name, as the one registered here is about to be replaced under that
    // name.
    AudioSource& source = Source(runtime.assets().Get<AudioClip>("horn"));
    source.Play();
    mixer.MixHeadless(100);
    // Registering a second clip as "horn" removes the first while a voice is still playing it.
    ConstantClip("horn", 0.25f, kRate);
    mixer.MixHeadless(AudioMixer::kFadeFrames + 100);

    EXPECT_EQ(source.clip(), nullptr);
    EXPECT_FALSE(source.isPlaying());
    // Silence is expected from frame 100 on, with no fade, because the samples a fade would need
    // are gone. The source doesn't switch to the new clip either, or 0.25 would be heard.
    EXPECT_FLOAT_EQ(Peak(Left(), 100, 100 + AudioMixer::kFadeFrames + 100), 0.0f);
    EXPECT_EQ(mixer.voiceCount(), 0);
}

}  // namespace
}  // namespace Tamberlo::Engine
