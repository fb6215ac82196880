// The game scene's director over a real game controller: freezing under the start popup, play,
// pause, the cup popup's slow motion, the tutorials, flip captions and rewards, and the end of a
// level with its banked coins and its win or lose popup.
#include <gtest/gtest.h>

#include "content/objects/ObjectTemplates.h"
#include "content/ui/GameScreenFixture.h"
#include "core/EvolutionChannel.h"
#include "core/GameController.h"
#include "core/GameEndedChannel.h"
#include "core/GameSettings.h"
#include "core/ItemCollectChannel.h"
#include "core/VoidEventChannel.h"
#include "engine/anim/Animator.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "shell/GameScene.h"
#include "ui/game/hud/FlipEffectUIController.h"
#include "ui/game/hud/GameCoinHudController.h"
#include "ui/game/hud/LevelTaskUIController.h"
#include "ui/game/popups/CupCollectedPopup.h"
#include "ui/game/popups/LosePopup.h"
#include "ui/game/popups/PausePopup.h"
#include "ui/game/popups/StartGamePopup.h"
#include "ui/game/popups/WinPopup.h"
#include "vehicle/BoostButtonController.h"

namespace Tamberlo {
namespace {

using Engine::GameObject;
using Engine::Ref;
using Testing::GameScreenFixture;
using Testing::MakeTask;

// A missing object counts as hidden. Only the object's own flag is read, so an inactive parent
// does not matter.
bool Shown(const GameObject* object) { return object && object->activeSelf(); }

// Counts only the grid children that carry a task element, so anything else placed in the grid is
// left out.
int TaskElements(GameScene& director) {
    int count = 0;
    for (Engine::Transform* child : director.tasksGridTransform->children())
        if (child->gameObject().GetComponent<LevelTaskUIController>()) ++count;
    return count;
}

// Holds a game screen with a director and a controller for each test. Levels are added to the
// fixture by the test and then loaded, so each test decides its own tasks.
class GameSceneTest : public ::testing::Test {
protected:
    // Plays a level from its start popup, through the director as the play button does.
    void StartPlaying(GameEpisode episode, int levelNum, std::vector<LevelTask> tasks) {
        // The level has to be added before it is loaded. The helper returns void because the fatal
        // assertions need that; a failure in them leaves this helper only and not the test that
        // called it.
        screen.AddLevel(episode, levelNum, std::move(tasks));
        screen.Load(episode, levelNum);
        ASSERT_NE(screen.StepUntilPopup<StartGamePopup>(), nullptr);
        // Both calls belong together: the director is told to start the play, and the popup, which
        // is still open afterwards, is then closed itself.
        screen.director().CloseStartGamePopup();
        screen.OpenPopup<StartGamePopup>()->Close();
        ASSERT_EQ(GameController::GameStateValue(), GameState::STATE_PLAY);
    }

    GameScreenFixture screen;
};

TEST_F(GameSceneTest, BeforePlayFreezesTheGameUnderTheStartPopupWithTheLevelNumber) {
    screen.AddLevel(GameEpisode::E02, 7, {MakeTask(LevelTaskType::TASK_COLLECT_COINS, 5)});
    screen.Load(GameEpisode::E02, 7);
    StartGamePopup* popup = screen.StepUntilPopup<StartGamePopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(GameController::GameStateValue(), GameState::STATE_BEFORE_PLAY);
    EXPECT_EQ(screen.runtime().time().timeScale(), 0.0f);
    // The popup shows the number within the episode, 7, without the episode's name.
    EXPECT_EQ(popup->levelNumText->text(), "7");
    // The clock appears only once the play starts, while the steering controls are already shown
    // under the popup.
    EXPECT_FALSE(Shown(screen.director().clock));
    EXPECT_TRUE(Shown(&screen.director().steeringUI->gameObject()));
    for (GameObject* overlay : {screen.director()._moveTutorial, screen.director()._boostTutorial,
                                screen.director()._backFlipTutorial, screen.director()._frontFlipTutorial,
                                screen.director()._boosterBlink})
        EXPECT_FALSE(Shown(overlay)) << overlay->name();
}

TEST_F(GameSceneTest, StartPopupsPlayButtonUnfreezesAndStartsThePlay) {
    screen.AddLevel(GameEpisode::E02, 7, {MakeTask(LevelTaskType::TASK_COLLECT_COINS, 5)});
    screen.Load(GameEpisode::E02, 7);
    StartGamePopup* popup = screen.StepUntilPopup<StartGamePopup>();
    ASSERT_NE(popup, nullptr);
    // Held by Ref, because the popup is destroyed before the test ends and the plain pointer would
    // then dangle.
    Ref<GameObject> popupObject(&popup->gameObject());
    screen.test().StepSeconds(0.5f);
    GameObject* play = GameScreenFixture::FindBelow(popup->gameObject(), "PlayButton");
    ASSERT_NE(play, nullptr);

    screen.Tap(*play);
    screen.test().StepSeconds(0.2f);
    // 0.2 s after the tap the game already runs and the popup has left the stack, so the play does
    // not wait for the closing animation. The object itself is only required to be gone after a
    // further 0.6 s.
    EXPECT_EQ(GameController::GameStateValue(), GameState::STATE_PLAY);
    EXPECT_EQ(screen.runtime().time().timeScale(), 1.0f);
    EXPECT_TRUE(screen.director().currentPopups.empty());
    EXPECT_TRUE(Shown(screen.director().clock));
    screen.test().StepSeconds(0.6f);
    EXPECT_FALSE(popupObject);
}

TEST_F(GameSceneTest, AReplayStartsPlayAtOnceWithoutTheStartPopup) {
    // The setting is read during the start of the level, so it must be changed before Load.
    GameSettings::SHOW_START_GAME_POPUP = false;
    screen.AddLevel(GameEpisode::E01, 3, {MakeTask(LevelTaskType::TASK_COLLECT_COINS, 5)});
    screen.Load(GameEpisode::E01, 3);
    screen.test().Step(10);
    EXPECT_EQ(GameController::GameStateValue(), GameState::STATE_PLAY);
    EXPECT_EQ(screen.runtime().time().timeScale(), 1.0f);
    EXPECT_TRUE(screen.director().currentPopups.empty());
    EXPECT_TRUE(Shown(screen.director().clock));
    EXPECT_EQ(TaskElements(screen.director()), 1);
}

TEST_F(GameSceneTest, TaskDisplayIsBuiltOnceInRealTimeStepsWithoutEmptyTasks) {
    StartPlaying(GameEpisode::E01, 6,
                 {MakeTask(LevelTaskType::TASK_COLLECT_COINS, 5), MakeTask(LevelTaskType::TASK_EMPTY, 1),
                  MakeTask(LevelTaskType::TASK_EVO_BACKFLIP, 2)});
    // The first element is there as soon as play begins; the second follows after a pause, which
    // is why the count is 1 here and 2 later.
    EXPECT_EQ(TaskElements(screen.director()), 1);
    // Stopping game time shows that the pause between the elements is measured in real time: 0.25
    // s is enough for the second one although the scale is 0.
    screen.runtime().time().SetTimeScale(0.0f);
    screen.test().StepSeconds(0.25f);
    EXPECT_EQ(TaskElements(screen.director()), 2) << "the stagger runs in real time";
    ASSERT_EQ(screen.director()._taskUIList.size(), 2u);
    // Three tasks were given, but the empty one takes no place in the list, so the third task
    // stands at index 1.
    EXPECT_EQ(screen.director()._taskUIList[1]->_levelTask->taskType, LevelTaskType::TASK_EVO_BACKFLIP);

    // The test stopped the time itself, so it restores it before the controller's own pause and
    // resume. The resume enters the play state a second time, and that must not build the elements
    // again.
    screen.runtime().time().SetTimeScale(1.0f);
    screen.controller().PauseGame();
    screen.controller().ResumeGame();
    screen.test().StepSeconds(1.0f);
    EXPECT_EQ(TaskElements(screen.director()), 2) << "a resume shows the clock but builds nothing more";
}

TEST_F(GameSceneTest, ALevelWithOnlyAnEmptyTaskShowsNoTaskElement) {
    // A level whose only task is empty must show no element even after a full second, far longer
    // than the pause between elements.
    StartPlaying(GameEpisode::E01, 2, {MakeTask(LevelTaskType::TASK_EMPTY, 1)});
    screen.test().StepSeconds(1.0f);
    EXPECT_EQ(TaskElements(screen.director()), 0);
}

TEST_F(GameSceneTest, PauseFreezesUnderThePausePopupAndItsPlayButtonResumes) {
    StartPlaying(GameEpisode::E01, 6, {MakeTask(LevelTaskType::TASK_COLLECT_COINS, 5)});
    screen.test().StepSeconds(1.0f);
    GameObject* pause = GameScreenFixture::FindBelow(screen.director().gameObject(), "PauseButton");
    ASSERT_NE(pause, nullptr);
    // The button is tapped as a player would, so the test covers the way from the button over the
    // controller to the popup, and not the popup alone.
    screen.Tap(*pause);
    PausePopup* popup = screen.StepUntilPopup<PausePopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(GameController::GameStateValue(), GameState::STATE_PAUSED);
    EXPECT_EQ(screen.runtime().time().timeScale(), 0.0f);

    screen.test().StepSeconds(0.5f);
    // The tap comes while the time scale is 0, so the popup has to take input and close without
    // game time.
    screen.Tap(*GameScreenFixture::FindBelow(popup->gameObject(), "PlayButton"));
    screen.test().StepSeconds(0.2f);
    EXPECT_EQ(GameController::GameStateValue(), GameState::STATE_PLAY);
    EXPECT_EQ(screen.runtime().time().timeScale(), 1.0f);
    EXPECT_TRUE(screen.director().currentPopups.empty());
    EXPECT_TRUE(Shown(screen.director().clock));
}

TEST_F(GameSceneTest, CupPopupRunsTheGameInSlowMotionForTwoRealSeconds) {
    StartPlaying(GameEpisode::E03, 8,
                 {MakeTask(LevelTaskType::TASK_COLLECT_EPISODE_ITEM, 1, 1, 1, 1, EpisodeItemType::CUP_GOLD)});
    // The collected item is announced on the channel without a cup object in the level. The popup
    // must then pick its pictures from the level: the gold cup from the task's item type and the
    // icon from episode E03.
    screen.channels().itemCollect->RaiseEvent(1, CollectableType::EPISODE_ITEM);
    CupCollectedPopup* popup = screen.StepUntilPopup<CupCollectedPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->cupImage->sprite(), popup->cupGold);
    EXPECT_EQ(popup->icoImage->sprite(), popup->icoE03);
    EXPECT_FLOAT_EQ(screen.runtime().time().timeScale(), 0.1f);
    // The fixed step is 0.01 s here, half the usual 0.02 s, and not 0.02 * 0.1. The flip tutorials
    // below do scale it, as 0.02 * 0.33 = 0.0066, so the two kinds of slow motion cannot share one
    // formula.
    EXPECT_FLOAT_EQ(screen.runtime().time().fixedDeltaTime(), 0.01f);

    // The checks lie at 1.9 s and 2.1 s, on either side of the two seconds. These are real
    // seconds: at a scale of 0.1 two seconds of game time would take twenty.
    screen.test().StepSeconds(1.9f);
    EXPECT_FLOAT_EQ(screen.runtime().time().timeScale(), 0.1f);
    EXPECT_FALSE(popup->closing());
    screen.test().StepSeconds(0.2f);
    EXPECT_EQ(screen.runtime().time().timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(screen.runtime().time().fixedDeltaTime(), 0.02f);
    EXPECT_TRUE(screen.director().currentPopups.empty());
}

TEST_F(GameSceneTest, CupOnALevelWithoutACupTaskIsRejectedAndLeavesNothingOnScreen) {
    StartPlaying(GameEpisode::E01, 6, {MakeTask(LevelTaskType::TASK_COLLECT_COINS, 5)});
    // The task here collects coins, so there is no cup type to choose a picture by and setting up
    // the popup fails. The failure must be logged, the popup and its panel taken away, and the
    // time scale left at 1.
    screen.channels().itemCollect->RaiseEvent(1, CollectableType::EPISODE_ITEM);
    screen.test().StepSeconds(1.0f);
    EXPECT_TRUE(screen.test().log().Contains(Engine::LogLevel::Error, "Argument out of range: type"));
    EXPECT_TRUE(screen.director().currentPopups.empty());
    EXPECT_TRUE(screen.director().currentPanels.empty());
    EXPECT_EQ(screen.runtime().time().timeScale(), 1.0f);
    // Searches for the component itself, since an empty stack alone would not show that the object
    // is gone.
    EXPECT_EQ(screen.runtime().FindObjectOfType<CupCollectedPopup>(), nullptr);
}

TEST_F(GameSceneTest, FlipTutorialsRunFiveRealSecondsInSlowMotionThenFadeAndHide) {
    // The two tutorials differ only in their channel and overlay, so the row names both as
    // pointers to members and one body serves both.
    struct Case {
        const char* name;
        VoidEventChannel* GameChannels::*channel;
        GameObject* GameScene::*overlay;
    };
    const Case cases[] = {{"back", &GameChannels::showBackFlipTutorial, &GameScene::_backFlipTutorial},
                          {"front", &GameChannels::showFrontFlipTutorial, &GameScene::_frontFlipTutorial}};
    StartPlaying(GameEpisode::E01, 6, {MakeTask(LevelTaskType::TASK_COLLECT_COINS, 5)});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* overlay = screen.director().*c.overlay;
        (screen.channels().*c.channel)->RaiseEvent();
        // No frame is stepped after the event, so the slow motion and the overlay have to start
        // within the raise itself.
        EXPECT_FLOAT_EQ(screen.runtime().time().timeScale(), 0.33f);
        EXPECT_FLOAT_EQ(screen.runtime().time().fixedDeltaTime(), 0.0066f);
        EXPECT_TRUE(Shown(overlay));
        // The checks lie at 4.9 s and 5.1 s, around the five real seconds. Counted in game time at
        // a scale of 0.33, the same span would last about fifteen real seconds.
        screen.test().StepSeconds(4.9f);
        EXPECT_FLOAT_EQ(screen.runtime().time().timeScale(), 0.33f);
        screen.test().StepSeconds(0.2f);
        EXPECT_EQ(screen.runtime().time().timeScale(), 1.0f);
        EXPECT_FLOAT_EQ(screen.runtime().time().fixedDeltaTime(), 0.02f);
        EXPECT_TRUE(overlay->GetComponent<Engine::Animator>()->IsInState("Hide"));
        // Time is back to normal before the overlay leaves: it stays active while its Hide state
        // plays and is switched off within the next second.
        EXPECT_TRUE(Shown(overlay));
        screen.test().StepSeconds(1.0f);
        EXPECT_FALSE(Shown(overlay));
    }
}

TEST_F(GameSceneTest, OverlappingFlipTutorialsEachSetTheTimeInTheirOwnSteps) {
    StartPlaying(GameEpisode::E01, 6, {MakeTask(LevelTaskType::TASK_COLLECT_COINS, 5)});
    GameScene& director = screen.director();
    // Counted from this event, the back-flip tutorial starts at 2.0 s, and its five seconds end at
    // 7.0 s. The front-flip tutorial ends at 5.0 s and sets the scale to 1, although the other is
    // still showing at the check at 5.1 s.
    screen.channels().showFrontFlipTutorial->RaiseEvent();
    screen.test().StepSeconds(2.0f);
    screen.channels().showBackFlipTutorial->RaiseEvent();
    screen.test().StepSeconds(3.1f);
    EXPECT_EQ(screen.runtime().time().timeScale(), 1.0f) << "the front-flip tutorial ended its slow motion";
    EXPECT_TRUE(Shown(director._backFlipTutorial));
    // At 6.1 s the front overlay has faded out and the back one is still up, so each tutorial
    // hides its own overlay only. At 8.1 s both are gone.
    screen.test().StepSeconds(1.0f);
    EXPECT_FALSE(Shown(director._frontFlipTutorial));
    EXPECT_TRUE(Shown(director._backFlipTutorial));
    screen.test().StepSeconds(2.0f);
    EXPECT_EQ(screen.runtime().time().timeScale(), 1.0f);
    EXPECT_FALSE(Shown(director._backFlipTutorial));
}

TEST_F(GameSceneTest, AFlipTutorialUnderThePausePopupLeavesTheGameFrozen) {
    StartPlaying(GameEpisode::E01, 6, {MakeTask(LevelTaskType::TASK_COLLECT_COINS, 5)});
    screen.channels().showBackFlipTutorial->RaiseEvent();
    screen.test().StepSeconds(1.0f);
    // The pause comes 1 s into the tutorial and the check 4.5 s later, at 5.5 s, so the tutorial's
    // end at 5 s falls within the pause. It may restore the fixed step to 0.02 s, but must not set
    // the scale back to 1 and start the game under the popup.
    screen.controller().PauseGame();
    screen.test().StepSeconds(4.5f);
    EXPECT_EQ(screen.runtime().time().timeScale(), 0.0f);
    EXPECT_FLOAT_EQ(screen.runtime().time().fixedDeltaTime(), 0.02f);
}

TEST_F(GameSceneTest, MoveTutorialShowsAndHidesAfterItsGameTime) {
    StartPlaying(GameEpisode::E01, 6, {MakeTask(LevelTaskType::TASK_COLLECT_COINS, 5)});
    GameObject* overlay = screen.director()._moveTutorial;
    screen.channels().showMoveTutorial->RaiseEvent();
    EXPECT_TRUE(Shown(overlay));
    screen.channels().hideMoveTutorial->RaiseEvent();
    screen.test().Step();
    EXPECT_TRUE(overlay->GetComponent<Engine::Animator>()->IsInState("Hide"));
    // Unlike the flip tutorials, this one is hidden on game time. A real second at scale 0 must
    // therefore change nothing, and 0.7 s at normal speed is then enough.
    screen.runtime().time().SetTimeScale(0.0f);
    screen.test().StepSeconds(1.0f);
    EXPECT_TRUE(Shown(overlay)) << "the hide waits for game time";
    screen.runtime().time().SetTimeScale(1.0f);
    screen.test().StepSeconds(0.7f);
    EXPECT_FALSE(Shown(overlay));
}

TEST_F(GameSceneTest, BoostTutorialRefillsTheTankAndStaysUntilTheFirstBoost) {
    StartPlaying(GameEpisode::E01, 6, {MakeTask(LevelTaskType::TASK_COLLECT_COINS, 5)});
    GameScene& director = screen.director();
    // Refilling is switched off first, so finding it on below shows that the event did it.
    director._boostButtonController->_doRefill = false;
    screen.channels().showBoostTutorial->RaiseEvent();
    EXPECT_EQ(director._boostButtonController->_boostTankRefillLevel, 1.0f);
    EXPECT_TRUE(director._boostButtonController->_doRefill);
    EXPECT_TRUE(Shown(director._boostTutorial));
    EXPECT_TRUE(Shown(director._boosterBlink));
    // No time limit applies here: three seconds pass and the overlay stays until HideBoostTutorial
    // is called, which also takes away the blinking of the booster.
    screen.test().StepSeconds(3.0f);
    EXPECT_TRUE(Shown(director._boostTutorial));
    director.HideBoostTutorial();
    EXPECT_FALSE(Shown(director._boostTutorial));
    EXPECT_FALSE(Shown(director._boosterBlink));
}

// One flip or more pays one coin more than the number of flips, up to 5: two flips pay 3, four pay
// 5, and nine still pay 5. A count of zero or below pays nothing.
TEST(GameSceneFlipRewardTest, CoinsByFlipCount) {
    const std::pair<int, int> cases[] = {{-1, 0}, {0, 0}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {9, 5}};
    for (const auto& [flips, coins] : cases) EXPECT_EQ(GameScene::FlipRewardCoins(flips), coins) << flips;
}

TEST_F(GameSceneTest, ADoubleFlipShowsOneCaptionAndPaysThreeCoinsAfterHalfASecond) {
    // The templates are registered before the level is loaded, so they are available by the time
    // the director needs them.
    ObjectTemplates::Register(screen.runtime(), screen.channels());
    StartPlaying(GameEpisode::E01, 6, {MakeTask(LevelTaskType::TASK_COLLECT_COINS, 5)});
    GameScene& director = screen.director();
    ASSERT_NE(director._flipCoinRewardController, nullptr);
    // The reward is measured against the counter's value before the flip, so coins counted earlier
    // do not disturb the check.
    const int before = director._gameCoinHudController->collectedCoinsValue;

    // One event carries the count of 2, so there must be a single caption that shows the count,
    // and not one caption for each flip. The captions are read without stepping a frame, so they
    // have to be made within the raise.
    screen.channels().evolution->RaiseEvent(2, EvolutionType::EVO_BACKFLIP);
    std::vector<FlipEffectUIController*> captions;
    for (Engine::Transform* child : director.effectsAnchor->transform().children())
        if (auto* caption = child->gameObject().GetComponent<FlipEffectUIController>()) captions.push_back(caption);
    ASSERT_EQ(captions.size(), 1u);
    EXPECT_EQ(captions[0]->effectText->text(), "BACK FLIP");
    EXPECT_EQ(captions[0]->flipCountText->text(), "<color=#ffff40>X2</color>");
    EXPECT_EQ(Engine::RectTransform::Of(captions[0]->gameObject()).anchoredPosition(), glm::vec2(0.0f, 200.0f));
    // The Ref lets the test see the caption's removal after the object is gone.
    Ref<GameObject> caption(&captions[0]->gameObject());

    // The checks fall at 0.4 s, 1.4 s and 2.6 s after the flip: before the payment at 0.5 s, after
    // it with the caption still up, and after the caption's end at 2.5 s.
    screen.test().StepSeconds(0.4f);
    EXPECT_EQ(director._gameCoinHudController->collectedCoinsValue, before);
    screen.test().StepSeconds(1.0f);
    EXPECT_EQ(director._gameCoinHudController->collectedCoinsValue, before + 3);
    EXPECT_TRUE(caption);
    screen.test().StepSeconds(1.2f);
    EXPECT_FALSE(caption) << "the caption goes 2.5 s of game time after the flip";
}

// Uses no shared fixture, because each verdict needs a screen of its own: coins, play state and
// popups of the first case must not reach the second.
TEST(GameSceneEndTest, LevelEndBanksTheCoinsOnceAndOpensTheVerdictsPopupAfterItsDelay) {
    struct Case {
        const char* name;
        float coinTarget;
        bool win;
    };
    // 30 coins collected: enough for the first level, short of the second's target.
    for (const Case& c : {Case{"win", 3.0f, true}, Case{"loss", 50.0f, false}}) {
        SCOPED_TRACE(c.name);
        GameScreenFixture fixture;
        fixture.AddLevel(GameEpisode::E01, 9, {MakeTask(LevelTaskType::TASK_COLLECT_COINS, c.coinTarget)});
        GameSettings::SHOW_START_GAME_POPUP = false;
        fixture.Load(GameEpisode::E01, 9);
        GameScene& director = fixture.director();
        // The delay is set here, so that the steps below, 1.4 s and then 1.6 s in total, fall on
        // either side of it.
        director._endGamePopupDelayTime = 1.5f;
        fixture.channels().itemCollect->RaiseEvent(30, CollectableType::COIN);
        // Read after the coins were collected and before the level ends, so the later gain of 30
        // can come only from the end of the level.
        const int saved = GameSettings::GetCoins();

        // The end is announced twice to show that the second event neither banks again nor changes
        // the result. Both cases raise PASSED, so the verdict has to come from the task: 30 coins
        // meet the target of 3 and miss the target of 50.
        fixture.channels().gameEnded->RaiseEvent(GameEndedStatus::PASSED);
        fixture.channels().gameEnded->RaiseEvent(GameEndedStatus::PASSED);
        EXPECT_EQ(GameSettings::GetCoins(), saved + 30) << "banked once, before the popup opens";
        EXPECT_EQ(fixture.runtime().time().timeScale(), 1.0f);
        fixture.test().StepSeconds(1.4f);
        EXPECT_TRUE(director.currentPopups.empty());
        fixture.test().StepSeconds(0.2f);
        if (c.win) {
            WinPopup* popup = fixture.OpenPopup<WinPopup>();
            ASSERT_NE(popup, nullptr);
            EXPECT_EQ(popup->gameEndResult.status, GameEndResult::Status::WIN);
            EXPECT_EQ(popup->levelNumText->text(), "9");
        } else {
            LosePopup* popup = fixture.OpenPopup<LosePopup>();
            ASSERT_NE(popup, nullptr) << fixture.test().Errors();
            EXPECT_EQ(popup->gameEndResult.status, GameEndResult::Status::LOSE);
            EXPECT_EQ(popup->failedImage->sprite(), popup->failedGeneric);
        }
        // Checked again with the popup open, since showing the result must not add the coins a
        // second time.
        EXPECT_EQ(GameSettings::GetCoins(), saved + 30);
    }
}

TEST_F(GameSceneTest, TheEndFinalisesTheTaskDisplay) {
    StartPlaying(GameEpisode::E01, 6, {MakeTask(LevelTaskType::TASK_SECURE_DELIVERY, 1)});
    screen.test().Step(2);
    ASSERT_EQ(screen.director()._taskUIList.size(), 1u);
    // The element is kept before the end is announced, so the test looks at the same element that
    // was shown during the play.
    LevelTaskUIController* element = screen.director()._taskUIList[0].get();
    // The load did not arrive, so the delivery task must end with its unchecked mark showing and
    // its checked mark hidden. No frame is stepped, so the display has to be settled within the
    // event.
    screen.channels().gameEnded->RaiseEvent(GameEndedStatus::FAILED_UNDELIVERED);
    EXPECT_TRUE(Shown(element->uncheckedObject));
    EXPECT_FALSE(Shown(element->checkedObject));
}

}  // namespace
}  // namespace Tamberlo
