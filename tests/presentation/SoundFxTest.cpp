#include "presentation/SoundFx.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "presentation/SoundRig.h"

namespace Tamberlo {
namespace {

using SoundFxTest = Testing::SoundRig;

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
    t.StepSeconds(0.4f);  // past the first clip's return time
    EXPECT_TRUE(object->activeSelf());
    t.StepSeconds(0.35f);
    EXPECT_FALSE(object->activeSelf());
    EXPECT_EQ(manager.soundPool->instances.size(), 1u) << "returned once, not twice";
    fx.DisableSoundFx();
    EXPECT_EQ(manager.soundPool->instances.size(), 1u) << "an idle player is not returned again";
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
