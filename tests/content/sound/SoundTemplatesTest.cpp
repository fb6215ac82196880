/*
 * Installs the sound objects into a test runtime and checks the result from both ends: which
 * clips, channels and pooled players the managers hold, and what the mixer puts out when a sound
 * is played by name. The fixture provides a store, the channels and the bank's clips before it
 * calls SoundTemplates::Install, then takes one step. The tests reach the installed objects
 * through the static Instance pointers.
 */
#include "content/sound/SoundTemplates.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "content/sound/SoundBank.h"
#include "content/sound/SoundBankCache.h"
#include "core/GameChannels.h"
#include "core/GameSettings.h"
#include "core/PersistManager.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/prefs/MemoryPlayerPrefs.h"
#include "level/ObjectPool.h"
#include "level/PooledObject.h"
#include "presentation/BackgroundMusic.h"
#include "presentation/SoundFx.h"
#include "presentation/SoundManager.h"
#include "support/TestRuntime.h"

namespace Tamberlo {
namespace {

class SoundTemplatesTest : public ::testing::Test {
public:
    // The order matters: the store must be set before the music and sound settings are read from
    // it, and channels and clips must exist before Install wires them into the managers. The final
    // step lets the new objects start up before a test looks at them.
    void SetUp() override {
        PersistManager::SetStore(&store);
        GameSettings::ResetToInitialValues();
        GameSettings::InitMusicAndSound();
        channels = GameChannels::CreateIn(t.runtime().assets());
        // The synthesis itself is covered by the bank's tests; here its clips are copied in.
        Testing::SoundBankCache::FillRegistry(t.runtime().assets());
        SoundTemplates::Install(t.runtime(), channels);
        t.Step();
    }
    // PersistManager outlives the fixture, so its pointer to the store is cleared before the store
    // is destroyed.
    void TearDown() override {
        GameSettings::ResetToInitialValues();
        PersistManager::SetStore(nullptr);
    }
    Engine::AudioClip* Bank(std::string_view name) { return SoundBank::Find(t.runtime().assets(), name); }

    // Declared before the runtime so that it is destroyed after it.
    Engine::MemoryPlayerPrefs store;
    Testing::TestRuntime t;
    GameChannels channels;
};

TEST_F(SoundTemplatesTest, SoundManagerLivesInThePersistentSceneWithTheBanksSounds) {
    SoundManager* manager = SoundManager::Instance;
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(&manager->gameObject().scene(), &t.runtime().scenes().persistentScene());
    for (std::string_view name : SoundBank::EffectNames()) {
        auto it = manager->nameToSound.find(name);
        ASSERT_NE(it, manager->nameToSound.end()) << name;
        EXPECT_EQ(it->second.get(), Bank(name));
    }
    // Together with the loop above, this shows that the table holds the effect names and nothing
    // else.
    EXPECT_EQ(manager->nameToSound.size(), SoundBank::EffectNames().size());
    // Coin and damage have fields of their own and are not looked up by name.
    EXPECT_EQ(manager->_coinClip, Bank(SoundBank::kCoin));
    EXPECT_EQ(manager->_damageClip, Bank(SoundBank::kDamage));
    EXPECT_EQ(manager->_audioStateChannel, channels.audioState);
    EXPECT_EQ(manager->bgMusic.get(), BackgroundMusic::Instance);

    ASSERT_NE(manager->soundPool, nullptr);
    EXPECT_EQ(manager->soundPool->instances.size(),
              static_cast<std::size_t>(SoundTemplates::kInitialPlayers));
    for (Engine::GameObject* player : manager->soundPool->instances) {
        EXPECT_NE(player->GetComponent<Engine::AudioSource>(), nullptr);
        EXPECT_NE(player->GetComponent<SoundFx>(), nullptr);
        // Each player must know its pool, or it could not be given back after its sound.
        EXPECT_EQ(player->GetComponent<PooledObject>()->pool, manager->soundPool);
    }
    EXPECT_EQ(t.log().Count(Engine::LogLevel::Error), 0) << t.Errors();
    EXPECT_EQ(t.log().Count(Engine::LogLevel::Warning), 0);
}

TEST_F(SoundTemplatesTest, MusicPlayerIsTheLoopingMusicManagerWithBothThemes) {
    BackgroundMusic* music = BackgroundMusic::Instance;
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->gameObject().name(), "MusicManager");
    EXPECT_EQ(t.runtime().Find("MusicManager"), &music->gameObject());
    EXPECT_EQ(&music->gameObject().scene(), &t.runtime().scenes().persistentScene());
    EXPECT_EQ(music->menuTheme, Bank(SoundBank::kMenuTheme));
    EXPECT_EQ(music->gameTheme, Bank(SoundBank::kGameTheme));
    ASSERT_NE(music->audioSource, nullptr);
    EXPECT_TRUE(music->audioSource->loop());
    EXPECT_FALSE(music->audioSource->isPlaying()) << "the scene controller starts the music";

    music->PlayMenuTheme();
    t.Step(30);
    const float position = music->audioSource->time();
    // Asking for the theme that is already playing must not restart it. No step is taken in
    // between, so the position has to be exactly the same.
    music->PlayMenuTheme();
    EXPECT_FLOAT_EQ(music->audioSource->time(), position) << "the bank's menu theme is recognised by name";
}

TEST_F(SoundTemplatesTest, NamedSoundsAreHeardThroughTheMixer) {
    Engine::AudioMixer& mixer = Engine::AudioMixer::Of(t.runtime());
    for (std::string_view name : SoundBank::EffectNames()) {
        SCOPED_TRACE(std::string(name));
        // Drops the previous sound's samples, so the peak measured below belongs to this name
        // alone.
        mixer.ClearCaptured();
        SoundManager::Instance->PlaySound(name, false);
        // As many frames as the sample rate, which is one second of output.
        mixer.MixHeadless(Engine::AudioMixer::kSampleRate);
        float peak = 0.0f;
        for (float s : mixer.CapturedSamples()) peak = std::max(peak, std::fabs(s));
        EXPECT_GT(peak, 0.25f);
        // Three seconds cover the longest effects, and the short mix after it lets a fade run out,
        // so that no tail reaches the next name.
        t.StepSeconds(3.0f);
        mixer.MixHeadless(Engine::AudioMixer::kFadeFrames);
    }
}

TEST_F(SoundTemplatesTest, InstallingAgainLeavesTheFirstObjectsInCharge) {
    SoundManager* manager = SoundManager::Instance;
    BackgroundMusic* music = BackgroundMusic::Instance;
    SoundTemplates::Install(t.runtime(), channels);
    // Gives the second set of objects time to start and withdraw before the survivors are counted.
    t.Step(2);
    EXPECT_EQ(SoundManager::Instance, manager);
    EXPECT_EQ(BackgroundMusic::Instance, music);
    int managers = 0;
    // Instance alone would not reveal a second manager left in the scene, so the root objects are
    // counted too.
    for (Engine::GameObject* root : t.runtime().scenes().persistentScene().GetRootGameObjects())
        if (root->GetComponent<SoundManager>())
            ++managers;
    EXPECT_EQ(managers, 1);
}

}  // namespace
}  // namespace Tamberlo
