// The pause popup's switches and buttons, and the cup popup's display and timed close.
#include <gtest/gtest.h>

#include "content/ui/GameScreenFixture.h"
#include "core/GameController.h"
#include "core/GameSettings.h"
#include "engine/core/ArgumentOutOfRangeError.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "presentation/SpriteSwapper.h"
#include "ui/game/popups/CupCollectedPopup.h"
#include "ui/game/popups/PausePopup.h"

namespace Tamberlo {
namespace {

using Engine::GameObject;
using Testing::GameScreenFixture;
using Testing::MakeTask;

// Null reads as hidden, so a pointer can be passed as it is.
bool Shown(const GameObject* object) { return object && object->activeSelf(); }

// Nothing is loaded up front, because the episode matters to the cup popup: a test calls Play
// first and then opens a popup on the shared screen. The two tests that loop over cases build a
// fixture of their own for each case instead and leave this one unloaded.
class MinorPopupsTest : public ::testing::Test {
protected:
    void Play(GameEpisode episode) {
        screen.AddLevel(episode, 5, {MakeTask(LevelTaskType::TASK_COLLECT_COINS, 5)});
        // Has to precede Load, which otherwise brings up the start popup.
        GameSettings::SHOW_START_GAME_POPUP = false;
        screen.Load(episode, 5);
    }
    // Opens the popup with an empty setup callback, so it has neither a cup kind nor a running
    // timer. Tests give it those through SetEpisodeItemType and SetTimerToClose.
    CupCollectedPopup* OpenCup() {
        screen.director().OpenPopup<CupCollectedPopup>(GameScene::kCupCollectedPopupPath, {}, true, 0.0f);
        return screen.StepUntilPopup<CupCollectedPopup>();
    }

    GameScreenFixture screen;
};

// The settings are written before PauseGame because the popup reads them as it opens. Sound is on
// and music off, so icons wired to the wrong setting would show up.
TEST_F(MinorPopupsTest, PausePopupShowsTheStoredSwitchesWhenItOpens) {
    Play(GameEpisode::E01);
    GameSettings::SetSoundEnabled(true);
    GameSettings::SetMusicEnabled(false);
    screen.controller().PauseGame();
    PausePopup* popup = screen.StepUntilPopup<PausePopup>();
    ASSERT_NE(popup, nullptr);
    screen.test().Step();
    EXPECT_EQ(popup->_soundSpriteSwapper->image->sprite(), popup->_soundSpriteSwapper->enabledSprite);
    EXPECT_EQ(popup->_musicSpriteSwapper->image->sprite(), popup->_musicSpriteSwapper->disabledSprite);

    screen.test().StepSeconds(0.5f);
    screen.Tap(*GameScreenFixture::FindBelow(popup->gameObject(), "MusicButton"));
    screen.test().StepSeconds(0.2f);
    // Music was stored as off, so one tap has to bring the enabled sprite.
    EXPECT_EQ(popup->_musicSpriteSwapper->image->sprite(), popup->_musicSpriteSwapper->enabledSprite)
        << "the switch's icon follows a tap";
}

// Pausing sets the time scale to 0. The scale belongs to the runtime and not to the popup, so the
// button has to put it back to 1 as part of leaving, or time would stay stopped.
TEST_F(MinorPopupsTest, PausePopupsMenuButtonUnfreezesThenLeaves) {
    Play(GameEpisode::E01);
    screen.controller().PauseGame();
    PausePopup* popup = screen.StepUntilPopup<PausePopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(screen.runtime().time().timeScale(), 0.0f);
    screen.test().StepSeconds(0.5f);
    screen.Tap(*GameScreenFixture::FindBelow(popup->gameObject(), "MenuButton"));
    screen.test().StepSeconds(0.2f);
    EXPECT_EQ(screen.runtime().time().timeScale(), 1.0f);
    EXPECT_EQ(GameController::GameStateValue(), GameState::STATE_UNKNOWN);
    // The scene cannot be loaded here, and the logged error shows that MenuScene was requested.
    EXPECT_TRUE(screen.test().log().Contains(Engine::LogLevel::Error, "No SceneController to load MenuScene"));
    EXPECT_TRUE(popup->closing());
}

// One call sets two images from two sources: the cup follows the argument, the emblem follows the
// episode being played. Each case pairs a different cup with a different episode, so neither can
// stand in for the other.
TEST_F(MinorPopupsTest, CupPopupShowsTheCupAndTheEpisodesEmblem) {
    struct Case {
        GameEpisode episode;
        EpisodeItemType cup;
        const Engine::Sprite* CupCollectedPopup::*cupSprite;
        const Engine::Sprite* CupCollectedPopup::*emblem;
    };
    const Case cases[] = {
        {GameEpisode::E03, EpisodeItemType::CUP_GOLD, &CupCollectedPopup::cupGold, &CupCollectedPopup::icoE03},
        {GameEpisode::E01, EpisodeItemType::CUP_BRONZE, &CupCollectedPopup::cupBronze, &CupCollectedPopup::icoE01},
        {GameEpisode::E04, EpisodeItemType::CUP_SILVER, &CupCollectedPopup::cupSilver, &CupCollectedPopup::icoE04},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.episode));
        // The emblem depends on the loaded episode, so each case loads its own screen.
        GameScreenFixture fixture;
        fixture.AddLevel(c.episode, 5, {MakeTask(LevelTaskType::TASK_COLLECT_COINS, 5)});
        GameSettings::SHOW_START_GAME_POPUP = false;
        fixture.Load(c.episode, 5);
        fixture.director().OpenPopup<CupCollectedPopup>(GameScene::kCupCollectedPopupPath, {}, true, 0.0f);
        CupCollectedPopup* popup = fixture.StepUntilPopup<CupCollectedPopup>();
        ASSERT_NE(popup, nullptr);
        popup->SetEpisodeItemType(c.cup);
        EXPECT_EQ(popup->cupImage->sprite(), popup->*c.cupSprite);
        EXPECT_EQ(popup->icoImage->sprite(), popup->*c.emblem);
    }
}

// Both inputs are checked, and the error names the one that was wrong. The first call has a valid
// episode and a bad kind, the second a valid kind and a bad episode, so each error has one
// possible cause.
TEST_F(MinorPopupsTest, CupPopupRejectsAKindThatIsNoCupAndAnEpisodeOutsideTheFour) {
    Play(GameEpisode::E02);
    CupCollectedPopup* popup = OpenCup();
    ASSERT_NE(popup, nullptr);
    // The exception is caught by hand because the argument name inside it is part of the check.
    // The failure line is only reached if nothing was thrown.
    try {
        popup->SetEpisodeItemType(EpisodeItemType::NONE);
        ADD_FAILURE() << "NONE was accepted";
    } catch (const Engine::ArgumentOutOfRangeError& e) {
        EXPECT_EQ(e.ArgumentName(), "type");
    }
    // Changed while the popup is already open: the episode is read when SetEpisodeItemType is
    // called, not when the popup opens.
    screen.controller().currentEpisode = GameEpisode::UNDEFINED;
    try {
        popup->SetEpisodeItemType(EpisodeItemType::CUP_GOLD);
        ADD_FAILURE() << "UNDEFINED was accepted";
    } catch (const Engine::ArgumentOutOfRangeError& e) {
        EXPECT_EQ(e.ArgumentName(), "currentEpisode");
    }
}

// The timer runs on real time while the game is slowed to a tenth. With a timer of 1 s the popup
// closes at about 2.0 s if it has particles to reveal and at about 1.4 s if it has none. Both are
// checked 0.1 s before and 0.1 s after.
TEST_F(MinorPopupsTest, CupPopupRevealsItsParticlesThenClosesAndWithoutThemClosesSooner) {
    struct Case {
        bool particles;
        float closesAfter;
    };
    for (const Case c : {Case{true, 2.0f}, Case{false, 1.4f}}) {
        SCOPED_TRACE(c.closesAfter);
        GameScreenFixture fixture;
        fixture.AddLevel(GameEpisode::E02, 5, {MakeTask(LevelTaskType::TASK_COLLECT_COINS, 5)});
        GameSettings::SHOW_START_GAME_POPUP = false;
        fixture.Load(GameEpisode::E02, 5);
        fixture.director().OpenPopup<CupCollectedPopup>(GameScene::kCupCollectedPopupPath, {}, true, 0.0f);
        CupCollectedPopup* popup = fixture.StepUntilPopup<CupCollectedPopup>();
        ASSERT_NE(popup, nullptr);
        const std::vector<GameObject*> particles = popup->particles;
        ASSERT_EQ(particles.size(), 3u);
        for (GameObject* particle : particles) EXPECT_FALSE(Shown(particle));
        // Emptied before the timer starts, so the sequence finds no particles and takes the
        // shorter way.
        if (!c.particles) popup->particles.clear();

        popup->SetTimerToClose(1.0f);
        EXPECT_FLOAT_EQ(fixture.runtime().time().timeScale(), 0.1f);
        if (c.particles) {
            fixture.test().StepSeconds(0.55f);
            EXPECT_FALSE(Shown(particles[0]));
            // Now 0.65 s after the timer started: the first particle has appeared and the second
            // has not, so they come one after another.
            fixture.test().StepSeconds(0.1f);
            EXPECT_TRUE(Shown(particles[0]));
            EXPECT_FALSE(Shown(particles[1]));
            fixture.test().StepSeconds(0.4f);
            EXPECT_TRUE(Shown(particles[2]));
            // 1.05 s have been stepped so far. The remaining 2.0 - 1.05 - 0.1 = 0.85 s lead to 1.9
            // s, just before the close.
            fixture.test().StepSeconds(c.closesAfter - 1.05f - 0.1f);
        } else {
            fixture.test().StepSeconds(c.closesAfter - 0.1f);
        }
        EXPECT_FALSE(popup->closing());
        EXPECT_FLOAT_EQ(fixture.runtime().time().timeScale(), 0.1f);
        fixture.test().StepSeconds(0.2f);
        EXPECT_TRUE(popup->closing());
        // Closing also ends the slow motion, which lasted until then.
        EXPECT_EQ(fixture.runtime().time().timeScale(), 1.0f);
    }
}

// The cup popup normally sets the time scale back to 1 when it closes. Here the pause starts 0.5 s
// into its timer and the timer runs out during the pause, so the close must leave the scale at 0
// or the game would run behind the pause popup.
TEST_F(MinorPopupsTest, CupPopupEndingUnderThePausePopupLeavesTheGameFrozen) {
    Play(GameEpisode::E02);
    CupCollectedPopup* popup = OpenCup();
    ASSERT_NE(popup, nullptr);
    popup->SetEpisodeItemType(EpisodeItemType::CUP_SILVER);
    popup->SetTimerToClose(1.0f);
    screen.test().StepSeconds(0.5f);
    screen.controller().PauseGame();
    PausePopup* pause = screen.StepUntilPopup<PausePopup>();
    ASSERT_NE(pause, nullptr);
    // The popup may be destroyed during the next step, after which the plain pointer must not be
    // used. The reference can be tested first.
    const Engine::Ref<CupCollectedPopup> cup(popup);
    screen.test().StepSeconds(2.0f);
    EXPECT_TRUE(!cup || cup->closing()) << "the cup popup closed (and may be gone already)";
    EXPECT_EQ(screen.runtime().time().timeScale(), 0.0f);
    EXPECT_FLOAT_EQ(screen.runtime().time().fixedDeltaTime(), 0.02f);
    ASSERT_EQ(screen.director().currentPopups.size(), 1u) << "the pause popup keeps its place";
    // The cup popup was opened first and closes while the newer pause popup is still up, so it has
    // to remove its own entry and not simply the latest one.
    EXPECT_EQ(screen.director().currentPopups[0].get(), &pause->gameObject());
    EXPECT_EQ(screen.director().currentPanels.size(), 1u);
}

}  // namespace
}  // namespace Tamberlo
