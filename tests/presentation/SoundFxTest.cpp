/*
 * Checks the life of a single sound player: it plays a clip, waits for the clip's length plus
 * SoundFx::kReturnMargin in game time, then goes back to its pool. Players are taken either from a
 * manager's pool or straight from the template, which leaves them without a pool to return to. The
 * tests step frames and watch whether the object is active and which players the pool holds as
 * idle.
 */
#include "presentation/SoundFx.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/RoutineScheduler.h"
#include "presentation/SoundRig.h"

namespace Tamberlo {
namespace {

using SoundFxTest = Testing::SoundRig;

// Remembers the frame in which a delayed call of the engine's own came due.
class InvokeProbe : public Engine::Behaviour {
public:
    // A value of -1 means the call has not come due yet.
    std::int64_t dueFrame = -1;
    void Start(float seconds) {
        Invoke(seconds, [this] { dueFrame = time().frameCount(); });
    }
};

TEST_F(SoundFxTest, PlayerWithoutAClipStaysIdle) {
    SoundFx& fx = *t.runtime().Instantiate(player).GetComponent<SoundFx>();
    fx.Play(nullptr, false);
    EXPECT_FALSE(fx.audioSource->isPlaying());
    t.StepSeconds(0.5f);
    EXPECT_TRUE(fx.gameObject().activeSelf());
}

TEST_F(SoundFxTest, PlayerThatNoPoolMadeIsStoppedAfterTheClipAndMargin) {
    Engine::AudioClip& clip = Clip("Loop", 0.3f);
    SoundFx& fx = *t.runtime().Instantiate(player).GetComponent<SoundFx>();
    fx.Play(&clip, true);
    // The clip of 0.3 s and the margin of 0.1 s end at 0.4 s, so the player still loops at 0.35 s
    // and is stopped by 0.45 s. Its object stays active, as there is no pool to take it back.
    t.StepSeconds(0.35f);
    EXPECT_TRUE(fx.audioSource->isPlaying());
    t.StepSeconds(0.1f);
    EXPECT_FALSE(fx.audioSource->isPlaying());
    EXPECT_TRUE(fx.gameObject().activeSelf());
}

TEST_F(SoundFxTest, ReplayedPlayerGoesBackOnceAfterTheLaterClip) {
    Engine::AudioClip& shortClip = Clip("Short", 0.2f);
    Engine::AudioClip& longClip = Clip("Long", 0.6f);
    SoundManager& manager = Build({});
    Engine::GameObject* object = manager.soundPool->GetObject();
    SoundFx& fx = *object->GetComponent<SoundFx>();
    fx.Play(&shortClip, false);
    t.StepSeconds(0.1f);
    fx.Play(&longClip, false);
    // The first return was due at 0.3 s and the clock now reads 0.5 s. The replay at 0.1 s moved
    // the return to 0.1 + 0.6 + 0.1 = 0.8 s, which the next step passes.
    t.StepSeconds(0.4f);  // past the first clip's return time
    EXPECT_TRUE(object->activeSelf());
    t.StepSeconds(0.35f);
    EXPECT_FALSE(object->activeSelf());
    EXPECT_EQ(manager.soundPool->instances.size(), 1u) << "returned once, not twice";
    // A second entry for the same player would let the pool hand it out twice at once.
    fx.DisableSoundFx();
    EXPECT_EQ(manager.soundPool->instances.size(), 1u) << "an idle player is not returned again";
}

TEST_F(SoundFxTest, PlayerGoesBackInTheFrameADelayedCallOfTheSameLengthComesDue) {
    // The fourth length makes clip and margin add up to 0.5 s, a whole number of frames, where
    // rounding could shift the return by one frame.
    const float lengths[] = {0.2f, 0.25f, 1.0f / 60.0f, 0.5f - SoundFx::kReturnMargin, 0.9f};
    SoundManager& manager = Build({});
    InvokeProbe& probe = t.Spawn<InvokeProbe>("Probe");
    for (const float length : lengths) {
        Engine::AudioClip& clip = Clip("Timed", length);
        Engine::GameObject* object = manager.soundPool->GetObject();
        const int routinesBefore = t.runtime().routines().runningCount();
        object->GetComponent<SoundFx>()->Play(&clip, false);
        EXPECT_EQ(t.runtime().routines().runningCount(), routinesBefore) << "playing started a routine";
        probe.dueFrame = -1;
        // Started in the same frame as the clip, so both waits count from the same moment.
        probe.Start(length + SoundFx::kReturnMargin);
        std::int64_t returnedFrame = -1;
        // The limit of 120 frames is 2 s, twice the longest wait of 0.9 s plus the margin.
        for (int frame = 0; frame < 120 && (returnedFrame < 0 || probe.dueFrame < 0); ++frame) {
            t.Step();
            if (returnedFrame < 0 && !object->activeSelf())
                returnedFrame = t.time().frameCount();
        }
        EXPECT_EQ(returnedFrame, probe.dueFrame) << "clip of " << length << " s";
    }
}

TEST_F(SoundFxTest, PlayerDeactivatedBeforeItsReturnForgetsIt) {
    Engine::AudioClip& clip = Clip("Short", 0.2f);
    SoundManager& manager = Build({});
    Engine::GameObject* object = manager.soundPool->GetObject();
    SoundFx& fx = *object->GetComponent<SoundFx>();
    fx.Play(&clip, false);
    ASSERT_TRUE(fx.returnPending());
    object->SetActive(false);
    EXPECT_FALSE(fx.returnPending());
    object->SetActive(true);
    // The return would have been due at 0.3 s, so 0.6 s is long enough for a surviving wait to
    // show.
    t.StepSeconds(0.6f);
    EXPECT_TRUE(object->activeSelf()) << "a stopped wait does not come back with the object";
    EXPECT_TRUE(manager.soundPool->instances.empty());
}

TEST_F(SoundFxTest, FrozenTimeHoldsThePlayerUntilTimeRunsAgain) {
    Engine::AudioClip& clip = Clip("Wow", 0.2f);
    SoundManager& manager = Build({&clip});
    manager.PlaySound("Wow", false);
    t.time().SetTimeScale(0.0f);
    t.StepSeconds(1.0f);
    EXPECT_EQ(BusyPlayers(manager).size(), 1u);
    t.time().SetTimeScale(1.0f);
    t.StepSeconds(0.35f);
    EXPECT_TRUE(BusyPlayers(manager).empty());
}

}  // namespace
}  // namespace Tamberlo
