/*
 * Checks when the music player starts a theme afresh, carries on with it or resumes it, and how
 * the music switch mutes it. The fixture builds the sound objects once per test, then reads the
 * outcome from the player's audio source. Playback is moved on by mixing audio directly rather
 * than by stepping frames, so positions in a clip follow from the amount mixed.
 */
#include "presentation/BackgroundMusic.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioMixer.h"
#include "presentation/SoundRig.h"

namespace Tamberlo {
namespace {

class BackgroundMusicTest : public Testing::SoundRig {
public:
    void SetUp() override {
        // The base set-up comes first because Build hands the channel it creates to the sound
        // manager; the music Instance is read after Build, which runs the first frame.
        SoundRig::SetUp();
        Build({});
        music = BackgroundMusic::Instance;
        source = music->audioSource;
        mixer = &Engine::AudioMixer::Of(t.runtime());
    }
    void Listen(float seconds) { mixer->MixHeadless(static_cast<int>(seconds * kRate)); }

    BackgroundMusic* music = nullptr;
    Engine::AudioSource* source = nullptr;
    Engine::AudioMixer* mixer = nullptr;
};

TEST_F(BackgroundMusicTest, EachThemeStartsFromItsBeginningMutedWhileTheMusicSwitchIsOff) {
    struct Case {
        const char* label;
        // A plain function rather than a pointer to a member function: GCC's alignment check misreads
        // a call through a member function pointer held in a local table.
        void (*play)(BackgroundMusic&);
        bool musicOn;
        // Names a clip field of the fixture; the clip itself is looked up with this->* inside the
        // test.
        Engine::AudioClip* Testing::SoundRig::*theme;
    };
    const Case cases[] = {
        {"menu theme, music on", [](BackgroundMusic& m) { m.PlayMenuTheme(); }, true,
         &BackgroundMusicTest::menuTheme},
        {"game theme, music on", [](BackgroundMusic& m) { m.PlayGameTheme(); }, true,
         &BackgroundMusicTest::gameTheme},
        {"menu theme, music off", [](BackgroundMusic& m) { m.PlayMenuTheme(); }, false,
         &BackgroundMusicTest::menuTheme},
        {"game theme, music off", [](BackgroundMusic& m) { m.PlayGameTheme(); }, false,
         &BackgroundMusicTest::gameTheme},
        {"forced menu theme, music on", [](BackgroundMusic& m) { m.PlayMenuTheme_Force(); }, true,
         &BackgroundMusicTest::menuTheme},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        GameSettings::SetMusicEnabled(c.musicOn);
        // Another theme has been playing for a while, so a start from the beginning shows.
        music->PlayGameTheme();
        // For the game theme the menu theme has to be the one playing beforehand, or the clip
        // check would pass without any change of theme.
        if (c.theme == &BackgroundMusicTest::gameTheme)
            music->PlayMenuTheme_Force();
        Listen(0.5f);
        c.play(*music);
        EXPECT_EQ(source->clip(), this->*c.theme);
        EXPECT_TRUE(source->isPlaying());
        EXPECT_TRUE(source->loop());
        EXPECT_FLOAT_EQ(source->time(), 0.0f);
        EXPECT_EQ(source->mute(), !c.musicOn);
    }
}

TEST_F(BackgroundMusicTest, MenuThemeGoesOnWhereItIsUnlessForced) {
    music->PlayMenuTheme();
    Listen(0.5f);
    // A second request for the theme that is already playing must not rewind it: the position
    // stays at 0.5 s, while the forced call below goes back to 0.
    music->PlayMenuTheme();
    EXPECT_NEAR(source->time(), 0.5f, 1e-3f);
    EXPECT_TRUE(source->isPlaying());

    music->PlayMenuTheme_Force();
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(BackgroundMusicTest, PausedMenuThemeResumesFromItsPositionWhenTheMenuThemeIsAskedFor) {
    music->PlayMenuTheme();
    Listen(0.5f);
    music->PauseMusic();
    EXPECT_TRUE(source->isPaused());
    // This half second is mixed while paused, so a position of 1.0 s here would mean the pause had
    // not held.
    Listen(0.5f);
    EXPECT_NEAR(source->time(), 0.5f, 1e-3f) << "pause holds the position";
    music->PlayMenuTheme();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.5f, 1e-3f);
}

TEST_F(BackgroundMusicTest, ThemeFollowsTheSceneBeingEntered) {
    // Menu → game → menu, as the scene switches ask for the themes.
    music->PlayMenuTheme();
    Listen(0.5f);
    music->PauseMusic();
    music->PlayGameTheme();
    EXPECT_EQ(source->clip(), gameTheme);
    EXPECT_TRUE(source->isPlaying());
    Listen(0.5f);
    music->PauseMusic();
    music->PlayMenuTheme();
    EXPECT_EQ(source->clip(), menuTheme);
    EXPECT_TRUE(source->isPlaying());
    // The menu theme was left at 0.5 s, but the game theme has replaced its clip since, so it
    // starts over instead of resuming.
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
}

}  // namespace
}  // namespace Tamberlo
