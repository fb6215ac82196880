/*
 * Checks the sound manager as a whole: its registry of named clips, the pool of players it plays
 * them on, the spacing of coin and damage sounds, the sound and music switches, and its life as a
 * single instance across scenes. Most tests build a manager and a music player through the rig,
 * call the manager, step frames and then look at the pool's active players, the music source, the
 * stored switches or the log. The switches and the music player are shared through static access,
 * so a case in a table can depend on the state the one before it left.
 */
#include "presentation/SoundManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "presentation/SoundRig.h"

namespace Tamberlo {
namespace {

using Engine::LogLevel;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;

class SoundManagerTest : public Testing::SoundRig {
public:
    // Lists the names in the registry's own iteration order, which the ElementsAre checks rely on.
    std::vector<std::string> RegisteredNames(const SoundManager& manager) const {
        std::vector<std::string> names;
        for (const auto& [name, clip] : manager.nameToSound) names.push_back(name);
        return names;
    }
    // Counts busy players holding the clip, not starts as such. The rig's coin and damage clips
    // last 1 s, so a player stays in the count for 1.1 s of game time, longer than the stretch in
    // which those tests count.
    int Started(const SoundManager& manager, const Engine::AudioClip* clip) const {
        int count = 0;
        for (SoundFx* fx : BusyPlayers(manager))
            if (fx->audioSource->clip() == clip)
                ++count;
        return count;
    }
};

TEST_F(SoundManagerTest, NamedSoundPlaysOnAPooledPlayerThatGoesBackAfterTheClipAndAMargin) {
    Engine::AudioClip& wow = Clip("Wow", 0.5f);
    SoundManager& manager = Build({&wow});
    // The second pass gets the player that the first one returned, so its loop flag has to be set
    // anew on each play.
    for (bool loop : {false, true}) {
        SCOPED_TRACE(loop ? "looping" : "once");
        manager.PlaySound("Wow", loop);
        const std::vector<SoundFx*> busy = BusyPlayers(manager);
        ASSERT_EQ(busy.size(), 1u);
        Engine::AudioSource& source = *busy[0]->audioSource;
        EXPECT_EQ(source.clip(), &wow);
        EXPECT_EQ(source.loop(), loop);
        EXPECT_TRUE(source.isPlaying());

        t.Step(33);  // 0.55 s: the clip is over, the 0.1 s margin is not
        EXPECT_EQ(BusyPlayers(manager).size(), 1u);
        t.Step(5);  // 0.633 s
        EXPECT_THAT(BusyPlayers(manager), IsEmpty());
        EXPECT_THAT(manager.soundPool->instances, ElementsAre(&busy[0]->gameObject()));
        EXPECT_FALSE(busy[0]->gameObject().activeSelf());
    }
    // Returned players remain children of the manager, so the child count gives the number ever
    // made, busy or idle.
    EXPECT_EQ(PlayersMade(manager), 1) << "the returned player is reused";
}

TEST_F(SoundManagerTest, PoolGrowsByOnePlayerOnlyWhileAllAreBusy) {
    Engine::AudioClip& wow = Clip("Wow", 0.5f);
    SoundManager& manager = Build({&wow}, 2);
    EXPECT_EQ(PlayersMade(manager), 2);
    for (int burst = 0; burst < 2; ++burst) {
        // The pool starts with two players, so the third sound of the first burst makes one more.
        // The second burst finds all three idle again and must not add a fourth.
        for (int i = 0; i < 3; ++i) manager.PlaySound("Wow", false);
        EXPECT_EQ(BusyPlayers(manager).size(), 3u);
        EXPECT_EQ(PlayersMade(manager), 3);
        t.StepSeconds(0.7f);
        EXPECT_THAT(BusyPlayers(manager), IsEmpty());
    }
}

TEST_F(SoundManagerTest, UnknownNamePlaysNothingReportsNothingAndLeavesTheMusicAlone) {
    Engine::AudioClip& wow = Clip("Wow", 0.5f);
    Engine::AudioClip& win = Clip("LevelWin", 0.5f);
    SoundManager& manager = Build({&wow, &win});
    // The music has to be running, or a wrongly triggered pause would go unnoticed.
    BackgroundMusic::Instance->PlayMenuTheme();
    struct Case {
        const char* label;
        bool emptyRegistry;
        const char* name;
    };
    const Case cases[] = {
        {"empty registry", true, "Wow"},
        {"empty registry, a name that pauses the music", true, "LevelWin"},
        {"name not registered", false, "Nitro"},
        {"names are case-sensitive", false, "wow"},
        {"empty name", false, ""},
        {"unregistered name that would pause the music", false, "LevelLost"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        if (c.emptyRegistry)
            manager.RemoveSounds({&wow, &win});
        else
            manager.AddSounds({&wow, &win});
        // Cleared after the registry change, so that the check below sees just what PlaySound
        // logs.
        t.log().Clear();
        manager.PlaySound(c.name, false);
        // The pool starts empty, so any sound that got through would have made a player.
        EXPECT_EQ(PlayersMade(manager), 0);
        EXPECT_TRUE(BackgroundMusic::Instance->audioSource->isPlaying());
        EXPECT_THAT(t.log().Lines(), IsEmpty());
        // The clips are taken out again because the next case adds them, and adding a name that is
        // still registered logs an error and stops the registration.
        if (!c.emptyRegistry)
            manager.RemoveSounds({&wow, &win});
    }
}

TEST_F(SoundManagerTest, CoinAndDamageSoundsStartAtMostOncePerGracePeriodOfGameTime) {
    struct Case {
        const char* label;
        void (SoundManager::*play)();
        Engine::AudioClip* Testing::SoundRig::*clip;
    };
    const Case cases[] = {{"coin", &SoundManager::PlayCoinSound, &SoundManagerTest::coin},
                          {"damage", &SoundManager::PlayDamageSound, &SoundManagerTest::damage}};
    SoundManager& manager = Build({});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const Engine::AudioClip* clip = this->*c.clip;
        auto play = [&] { (manager.*c.play)(); };
        // A burst of ten within 0.1 s.
        for (int i = 0; i < 10; ++i) {
            // A frame passes after every second call, so calls come two to a frame and the ten of
            // them span 5 frames, or 0.083 s.
            play();
            if (i % 2 == 1)
                t.Step();
        }
        EXPECT_EQ(Started(manager, clip), 1);

        // Frozen time does not count towards the spacing.
        t.time().SetTimeScale(0.0f);
        // A full second of real time adds no game time here; spacing measured in real time would
        // let the next call through.
        t.StepSeconds(1.0f);
        play();
        EXPECT_EQ(Started(manager, clip), 1);

        t.time().SetTimeScale(1.0f);
        t.Step(6);  // 11 frames since the first sound: 0.183 s
        play();
        EXPECT_EQ(Started(manager, clip), 1);
        t.Step(2);  // 0.217 s
        play();
        EXPECT_EQ(Started(manager, clip), 2);

        // At half speed the spacing takes twice the real time.
        t.time().SetTimeScale(0.5f);
        // At half speed a frame counts for 1/120 s, so 20 frames give 0.167 s and the 6 after them
        // bring it to 0.217 s.
        t.Step(20);  // 0.167 s of game time
        play();
        EXPECT_EQ(Started(manager, clip), 2);
        t.Step(6);  // 0.217 s of game time
        play();
        EXPECT_EQ(Started(manager, clip), 3);
        t.time().SetTimeScale(1.0f);
        // Longer than the 1.1 s a player is held, so the next case starts with all players idle.
        t.StepSeconds(1.5f);
    }
}

TEST_F(SoundManagerTest, CoinAndDamageSpacingsAreSeparate) {
    SoundManager& manager = Build({});
    manager.PlayCoinSound();
    manager.PlayDamageSound();
    // All three calls fall in the same frame: the coin sound must not hold back the damage sound,
    // and the damage sound in between must not end the spacing of the coin sound.
    manager.PlayCoinSound();
    EXPECT_EQ(Started(manager, coin), 1);
    EXPECT_EQ(Started(manager, damage), 1);
}

TEST_F(SoundManagerTest, WithTheSoundSwitchOffNoEffectPlaysAndNoSpacingIsUsedUp) {
    Engine::AudioClip& wow = Clip("Wow", 0.5f);
    SoundManager& manager = Build({&wow});
    struct Case {
        const char* label;
        std::function<void()> play;
    };
    const Case cases[] = {
        {"by name", [&] { manager.PlaySound("Wow", false); }},
        {"by clip", [&] { manager.PlaySound(&wow, true); }},
        {"coin", [&] { manager.PlayCoinSound(); }},
        {"damage", [&] { manager.PlayDamageSound(); }},
    };
    GameSettings::SetSoundEnabled(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        c.play();
        // The pool starts empty, so a count of zero proves that no player was even fetched.
        EXPECT_EQ(PlayersMade(manager), 0);
    }
    GameSettings::SetSoundEnabled(true);
    // No frame has passed since the refused calls, so if one of them had started a spacing, these
    // two calls would be silent.
    manager.PlayCoinSound();
    manager.PlayDamageSound();
    EXPECT_EQ(Started(manager, coin), 1);
    EXPECT_EQ(Started(manager, damage), 1);
}

TEST_F(SoundManagerTest, WinAndLossSoundsPauseTheMusicEvenWithTheSoundSwitchOff) {
    Engine::AudioClip& win = Clip("LevelWin", 0.5f);
    Engine::AudioClip& lost = Clip("LevelLost", 0.5f);
    Engine::AudioClip& wow = Clip("Wow", 0.5f);
    SoundManager& manager = Build({&win, &lost, &wow});
    struct Case {
        const char* name;
        bool soundOn;
        bool pausesMusic;
    };
    const Case cases[] = {{"LevelWin", true, true},
                          {"LevelLost", true, true},
                          {"Wow", true, false},
                          {"LevelWin", false, true},
                          {"LevelLost", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.soundOn ? ", sound on" : ", sound off"));
        GameSettings::SetSoundEnabled(c.soundOn);
        // Gets the music running again after a case that paused it, so that isPaused reflects the
        // sound of this case alone.
        BackgroundMusic::Instance->PlayGameTheme();
        manager.PlaySound(c.name, false);
        EXPECT_EQ(BackgroundMusic::Instance->audioSource->isPaused(), c.pausesMusic);
        // With the switch off no player is used, yet the win and loss names still pause the music,
        // so the pause cannot depend on the sound being played.
        EXPECT_EQ(BusyPlayers(manager).size(), c.soundOn ? 1u : 0u);
        // Outlasts the clip and its margin, 0.6 s together, so the busy count starts from zero in
        // the next case.
        t.StepSeconds(0.7f);
    }
}

TEST_F(SoundManagerTest, TogglesStoreTheInvertedSwitchThenRaiseTheAudioStateChannelOnce) {
    SoundManager& manager = Build({});
    BackgroundMusic& music = *BackgroundMusic::Instance;
    music.PlayMenuTheme();
    struct Seen {
        bool sound;
        bool music;
        bool muted;
    };
    std::vector<Seen> raises;
    // The listener copies the state at the moment of the raise. Reading it after the toggle
    // returned could not show whether the channel was raised before or after the switch changed.
    audioState->OnEventRaised.AddFunction(this, [&] {
        raises.push_back(
            {GameSettings::SoundEnabled(), GameSettings::MusicEnabled(), music.audioSource->mute()});
    });
    struct Case {
        const char* label;
        void (SoundManager::*toggle)();
        std::string_view key;
        bool (*value)();
    };
    const Case cases[] = {
        {"sound", &SoundManager::ToggleSound, GameSettings::KEY_SOUND_ENABLED, &GameSettings::SoundEnabled},
        {"music", &SoundManager::ToggleMusic, GameSettings::KEY_MUSIC_ENABLED, &GameSettings::MusicEnabled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Both switches start on, so the first toggle turns one off and the second turns it on
        // again, which leaves the next case the same start.
        for (bool expected : {false, true}) {
            raises.clear();
            (manager.*c.toggle)();
            EXPECT_EQ(c.value(), expected);
            // Stored gives -1 for a key that was never written, so a 0 here proves that the off
            // state was saved.
            EXPECT_EQ(Stored(c.key), expected ? 1 : 0);
            // An assertion rather than an expectation, because the lines below read the first
            // element.
            ASSERT_EQ(raises.size(), 1u);
            const bool seen = c.value == &GameSettings::SoundEnabled ? raises[0].sound : raises[0].music;
            EXPECT_EQ(seen, expected) << "the channel is raised after the switch changed";
            EXPECT_EQ(raises[0].muted, !GameSettings::MusicEnabled());
        }
    }
}

TEST_F(SoundManagerTest, SettersStoreTheSwitchWithoutRaisingTheChannel) {
    SoundManager& manager = Build({});
    BackgroundMusic& music = *BackgroundMusic::Instance;
    music.PlayMenuTheme();
    int raised = 0;
    audioState->OnEventRaised.AddFunction(this, [&] { ++raised; });
    struct Case {
        const char* label;
        void (SoundManager::*set)(bool);
        std::string_view key;
        bool value;
        bool muted;
    };
    // The cases build on each other. In the third one the sound comes back on while the music is
    // still off from the second, so the music stays muted; the mute follows the music switch
    // alone.
    const Case cases[] = {
        {"sound off", &SoundManager::SetSoundEnabled, GameSettings::KEY_SOUND_ENABLED, false, false},
        {"music off", &SoundManager::SetMusicEnabled, GameSettings::KEY_MUSIC_ENABLED, false, true},
        {"sound on", &SoundManager::SetSoundEnabled, GameSettings::KEY_SOUND_ENABLED, true, true},
        {"music on", &SoundManager::SetMusicEnabled, GameSettings::KEY_MUSIC_ENABLED, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        (manager.*c.set)(c.value);
        EXPECT_EQ(Stored(c.key), c.value ? 1 : 0);
        EXPECT_EQ(music.audioSource->mute(), c.muted);
        // Switching the music off mutes the source but neither pauses nor stops it.
        EXPECT_TRUE(music.audioSource->isPlaying());
    }
    EXPECT_EQ(raised, 0);
}

TEST_F(SoundManagerTest, ToggleMusicTwiceLeavesTheMusicPlayingOnFromItsPositionUnmuted) {
    SoundManager& manager = Build({});
    Engine::AudioMixer& mixer = Engine::AudioMixer::Of(t.runtime());
    Engine::AudioSource& source = *BackgroundMusic::Instance->audioSource;
    BackgroundMusic::Instance->PlayMenuTheme();
    // Mixing kRate / 2 samples moves the music on by half a second. The second half is mixed while
    // muted, so the position ends at 1.0 s; a pause would leave it at 0.5 s and a restart at 0.
    mixer.MixHeadless(kRate / 2);
    manager.ToggleMusic();
    EXPECT_TRUE(source.mute());
    EXPECT_TRUE(source.isPlaying());
    mixer.MixHeadless(kRate / 2);
    manager.ToggleMusic();
    EXPECT_FALSE(source.mute());
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 1.0f, 1e-3f) << "muted music keeps running and is not restarted";
}

TEST_F(SoundManagerTest, SwitchingTheSoundOffLetsPlayingEffectsFinish) {
    Engine::AudioClip& wow = Clip("Wow", 0.5f);
    SoundManager& manager = Build({&wow});
    manager.PlaySound("Wow", false);
    manager.ToggleSound();
    // The clip is 0.5 s long, so at 0.3 s it must still be sounding: the switch holds back new
    // sounds and does not cut off running ones.
    t.StepSeconds(0.3f);
    const std::vector<SoundFx*> busy = BusyPlayers(manager);
    ASSERT_EQ(busy.size(), 1u);
    EXPECT_TRUE(busy[0]->audioSource->isPlaying());
}

TEST_F(SoundManagerTest, RegistrationStopsAtADuplicateNameAndRemovalIgnoresUnknownNames) {
    Engine::AudioClip& a = Clip("A", 0.1f);
    Engine::AudioClip& b = Clip("B", 0.1f);
    // The rig adds a running number to the asset path, so two clips can share the name \"A\" and
    // still be separate objects.
    Engine::AudioClip& otherA = Clip("A", 0.1f);
    Engine::AudioClip& c = Clip("C", 0.1f);
    Engine::AudioClip& d = Clip("D", 0.1f);
    Engine::AudioClip& e = Clip("E", 0.1f);
    // The empty entry is skipped with a warning and B still goes in. The second A then ends the
    // registration, so C, which comes after it, is left out.
    SoundManager& manager = Build({&a, nullptr, &b, &otherA, &c});
    EXPECT_THAT(RegisteredNames(manager), ElementsAre("A", "B"));
    EXPECT_EQ(manager.nameToSound.at("A").get(), &a) << "the first clip of a name stays registered";
    EXPECT_THAT(
        t.log().Texts(LogLevel::Error),
        ElementsAre("SoundManager: a sound named 'A' is registered already; the clips after it are not "
                    "registered"));
    EXPECT_THAT(t.log().Texts(LogLevel::Warning),
                ElementsAre("SoundManager: an empty entry of a sound list is skipped"));

    t.log().Clear();
    // D is new and goes in, B is a duplicate and stops the run, and E after it is not registered.
    manager.AddSounds({&d, &b, &e});
    EXPECT_THAT(RegisteredNames(manager), ElementsAre("A", "B", "D"));
    EXPECT_EQ(t.log().Count(LogLevel::Error), 1);

    t.log().Clear();
    // Removal does not stop early or complain: D goes, while E and C, which were never registered,
    // and the empty entry are passed over without a log line.
    manager.RemoveSounds({&d, &e, nullptr, &c});
    EXPECT_THAT(RegisteredNames(manager), ElementsAre("A", "B"));
    EXPECT_THAT(t.log().Lines(), IsEmpty());
}

// Both references are compared after the first frame, which Build has already run. The pool is the
// component on the manager's own object, while the music player sits on a separate object that has
// to carry the name \"MusicManager\".
TEST_F(SoundManagerTest, FirstFrameFindsTheMusicPlayerByItsObjectName) {
    SoundManager& manager = Build({});
    ASSERT_NE(manager.bgMusic.get(), nullptr);
    EXPECT_EQ(manager.bgMusic.get(), BackgroundMusic::Instance);
    EXPECT_EQ(manager.bgMusic->gameObject().name(), "MusicManager");
    EXPECT_EQ(manager.soundPool, manager.GetComponent<ObjectPool>());
    EXPECT_EQ(SoundManager::Instance, &manager);
}

TEST_F(SoundManagerTest, LaterDuplicatesRemoveThemselvesAndTheFirstOutlivesItsScene) {
    Engine::AudioClip& wow = Clip("Wow", 0.5f);
    Engine::AudioClip& nitro = Clip("Nitro", 0.5f);
    const Engine::Prefab music = MusicTemplate();
    const Engine::Prefab first = ManagerTemplate({&wow});
    const Engine::Prefab second = ManagerTemplate({&nitro});
    auto& runtime = t.runtime();
    Engine::Scene& firstScene = t.LoadScene("First", [&](Engine::Scene& scene) {
        runtime.Instantiate(music, scene);
        runtime.Instantiate(first, scene);
    });
    t.Step();
    SoundManager* original = SoundManager::Instance;
    BackgroundMusic* originalMusic = BackgroundMusic::Instance;
    ASSERT_NE(original, nullptr);
    ASSERT_NE(originalMusic, nullptr);
    // Both objects have left the scene they were created in for the persistent one, which is what
    // lets them survive the unloading further down.
    EXPECT_EQ(&original->gameObject().scene(), &runtime.scenes().persistentScene());
    EXPECT_EQ(&originalMusic->gameObject().scene(), &runtime.scenes().persistentScene());

    // The duplicates are held by Ref because they are expected to be destroyed, after which a Ref
    // reads as null while a raw pointer would dangle.
    Engine::Ref<Engine::GameObject> duplicate;
    Engine::Ref<Engine::GameObject> duplicateMusic;
    t.LoadScene("Second", [&](Engine::Scene& scene) {
        duplicateMusic = Engine::Ref<Engine::GameObject>(&runtime.Instantiate(music, scene));
        duplicate = Engine::Ref<Engine::GameObject>(&runtime.Instantiate(second, scene));
    });
    t.Step(2);
    EXPECT_EQ(duplicate.get(), nullptr);
    EXPECT_EQ(duplicateMusic.get(), nullptr);
    EXPECT_EQ(SoundManager::Instance, original);
    EXPECT_EQ(BackgroundMusic::Instance, originalMusic);
    // The duplicate's list held Nitro; its absence shows that a duplicate goes without adding its
    // sounds to the surviving manager.
    EXPECT_THAT(RegisteredNames(*original), ElementsAre("Wow"));

    auto unload = runtime.scenes().UnloadSceneAsync(firstScene);
    ASSERT_NE(unload, nullptr);
    t.StepUntil([&] { return unload->isDone(); }, 10);
    ASSERT_EQ(SoundManager::Instance, original);
    // Playing a sound after the unload shows that the registry and the pool still work, not merely
    // that the instance pointer is unchanged.
    original->PlaySound("Wow", false);
    EXPECT_EQ(BusyPlayers(*original).size(), 1u);
}

}  // namespace
}  // namespace Tamberlo
