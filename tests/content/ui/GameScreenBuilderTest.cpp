// The game screen and the popup templates as built: every authored reference in place, the texts
// translated, the buttons bound, and the pause button only pausing a level in play.
#include <gtest/gtest.h>

#include "content/ui/GameScreenFixture.h"
#include "content/ui/PopupTemplates.h"
#include "content/ui/UiSprites.h"
#include "core/GameController.h"
#include "core/GameEndedChannel.h"
#include "core/GameSettings.h"
#include "engine/anim/Animator.h"
#include "engine/core/Prefab.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "shell/AlertPopup.h"
#include "ui/game/popups/CupCollectedPopup.h"
#include "ui/game/popups/LosePopup.h"
#include "ui/game/popups/PausePopup.h"
#include "ui/game/popups/StartGamePopup.h"
#include "ui/game/popups/WinPopup.h"
#include "ui/menu/AnimatedButton.h"
#include "vehicle/BoostButtonController.h"

namespace Tamberlo {
namespace {

using Engine::GameObject;
using Testing::GameScreenFixture;
using Testing::MakeTask;

TEST(GameScreenBuilderTest, DirectorHasEveryAuthoredReference) {
    GameScreenFixture screen;
    screen.AddLevel(GameEpisode::E01, 5, {MakeTask(LevelTaskType::TASK_COLLECT_COINS, 5)});
    screen.Load(GameEpisode::E01, 5);
    GameScene& d = screen.director();
    // The members have different types, so they are gathered as untyped pointers and checked in
    // one loop. A failure reports the zero-based position in this list: reference 3 is
    // taskUIPrefab. Inserting an entry shifts the numbers of those after it.
    const void* references[] = {d.canvas,
                                d.steeringUI,
                                d.clock,
                                d.taskUIPrefab,
                                d.tasksGridTransform,
                                d._gameStateChannel,
                                d._itemCollectChannel,
                                d._evolutionChannel,
                                d._showBoostTutorialChannel,
                                d._showMoveTutorialChannel,
                                d._hideMoveTutorialChannel,
                                d._showBackFlipTutorialChannel,
                                d._showFrontFlipTutorialChannel,
                                d._gameCoinHudController,
                                d.effectsAnchor,
                                d.backFlipEffectPrefab,
                                d.frontFlipEffectPrefab,
                                d._boostButtonController,
                                d._boostTutorial,
                                d._moveTutorial,
                                d._backFlipTutorial,
                                d._frontFlipTutorial,
                                d._boosterBlink};
    for (std::size_t i = 0; i < std::size(references); ++i) EXPECT_NE(references[i], nullptr) << "reference " << i;
    // Not being null is not enough here: the boost controller must point back at this very
    // director.
    EXPECT_EQ(d._boostButtonController->_gameScene, &d);
    // FindParameter gives an index, where 0 already counts as found. The move tutorial has to
    // offer a parameter called Hide, the two flip tutorials one called FlipTutorial_Hide.
    EXPECT_GE(d._moveTutorial->GetComponent<Engine::Animator>()->controller()->FindParameter("Hide"), 0);
    EXPECT_GE(d._backFlipTutorial->GetComponent<Engine::Animator>()->controller()->FindParameter("FlipTutorial_Hide"), 0);
    EXPECT_GE(d._frontFlipTutorial->GetComponent<Engine::Animator>()->controller()->FindParameter("FlipTutorial_Hide"), 0);
    EXPECT_EQ(screen.test().log().Count(Engine::LogLevel::Error), 0) << screen.test().Errors();
}

TEST(GameScreenBuilderTest, PauseButtonPausesOnlyALevelInPlay) {
    GameScreenFixture screen;
    screen.AddLevel(GameEpisode::E01, 5, {MakeTask(LevelTaskType::TASK_COLLECT_COINS, 5)});
    // Set after the fixture is constructed, since its constructor resets the game settings, and
    // before Load, which starts the level.
    GameSettings::SHOW_START_GAME_POPUP = false;
    screen.Load(GameEpisode::E01, 5);
    GameObject* pause = GameScreenFixture::FindBelow(screen.director().gameObject(), "PauseButton");
    ASSERT_NE(pause, nullptr);

    // Raising the event ends the level without driving it. The state is asserted before the tap,
    // because in a level still in play the same tap would rightly pause and the checks below would
    // mean nothing.
    screen.channels().gameEnded->RaiseEvent(GameEndedStatus::FAILED);
    ASSERT_EQ(GameController::GameStateValue(), GameState::STATE_ENDED);
    screen.Tap(*pause);
    // Leaves time for a popup to turn up, so that finding none is not just a matter of looking too
    // early.
    screen.test().StepSeconds(0.3f);
    EXPECT_EQ(GameController::GameStateValue(), GameState::STATE_ENDED)
        << "pausing after the end would let the level be resumed into play";
    EXPECT_EQ(screen.OpenPopup<PausePopup>(), nullptr);
}

// Every popup template, made on a canvas the way a director opens it.
class PopupTemplatesTest : public ::testing::Test {
protected:
    // The order matters: the level has to be in the catalogue before Load looks it up, and Make
    // needs both the canvas of the loaded director and the registered templates.
    PopupTemplatesTest() {
        screen.AddLevel(GameEpisode::E01, 5, {MakeTask(LevelTaskType::TASK_COLLECT_COINS, 5)});
        GameSettings::SHOW_START_GAME_POPUP = false;
        screen.Load(GameEpisode::E01, 5);
        PopupTemplates::Register(screen.runtime(), screen.channels());
    }
    GameObject& Make(const char* path) {
        const Engine::Prefab* prefab = screen.runtime().resources().Load(path);
        EXPECT_NE(prefab, nullptr) << path;
        return screen.runtime().Instantiate(*prefab, &screen.director().canvas->transform());
    }

    GameScreenFixture screen;
};

TEST_F(PopupTemplatesTest, EveryPopupHasItsBehaviourARealTimeCloseAnimationAndBoundButtons) {
    struct Case {
        const char* path;
        // A component type cannot be stored in a table, so each case carries a function that asks
        // for its own type. The lambdas capture nothing and therefore convert to a plain function
        // pointer.
        bool (*hasBehaviour)(const GameObject&);
        // The exact number of AnimatedButton components below the popup; with 0, as for the
        // collected cup, the loop over the buttons does nothing.
        int buttons;
    };
    const Case cases[] = {
        {GameScene::kStartGamePopupPath, [](const GameObject& o) { return o.GetComponent<StartGamePopup>() != nullptr; }, 2},
        {GameScene::kPausePopupPath, [](const GameObject& o) { return o.GetComponent<PausePopup>() != nullptr; }, 4},
        {GameScene::kCupCollectedPopupPath,
         [](const GameObject& o) { return o.GetComponent<CupCollectedPopup>() != nullptr; }, 0},
        {GameScene::kWinPopupPath, [](const GameObject& o) { return o.GetComponent<WinPopup>() != nullptr; }, 3},
        {GameScene::kLosePopupPath, [](const GameObject& o) { return o.GetComponent<LosePopup>() != nullptr; }, 2},
        {PopupTemplates::kAlertPopupPath, [](const GameObject& o) { return o.GetComponent<AlertPopup>() != nullptr; }, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        GameObject& popup = Make(c.path);
        EXPECT_TRUE(c.hasBehaviour(popup));
        EXPECT_NE(popup.GetComponent<Engine::CanvasGroup>(), nullptr);
        auto* animator = popup.GetComponent<Engine::Animator>();
        ASSERT_NE(animator, nullptr);
        // Popups such as the start and pause popups are open while the time scale is 0. An
        // animator running on scaled time would stand still then, and its close animation would
        // never end.
        EXPECT_EQ(animator->updateMode(), Engine::AnimatorUpdateMode::Unscaled);
        EXPECT_GE(animator->controller()->FindState("Close"), 0);
        EXPECT_TRUE(animator->controller()->Problems().empty());
        const auto buttons = popup.GetComponentsInChildren<AnimatedButton>(true);
        EXPECT_EQ(static_cast<int>(buttons.size()), c.buttons);
        for (const AnimatedButton* button : buttons) {
            // onClick() is reached through a const_cast because the loop holds its buttons as
            // pointers to const. A count of 0 means a button that nothing listens to.
            EXPECT_GT(const_cast<AnimatedButton*>(button)->onClick().Count(), 0) << button->gameObject().name();
            const auto* press = button->gameObject().GetComponent<Engine::Animator>();
            ASSERT_NE(press, nullptr);
            EXPECT_GE(press->controller()->FindParameter("Pressed"), 0);
        }
        // Removed at once, since no frame runs between the cases that could carry out a delayed
        // destruction.
        screen.runtime().DestroyImmediate(popup);
    }
    EXPECT_EQ(screen.test().log().Count(Engine::LogLevel::Error), 0) << screen.test().Errors();
}

// Relies on the log instead of reading labels: a term without a translation leaves a warning, so
// it is enough to make each template and destroy it again. The screen's own texts are covered
// because the fixture loaded the screen beforehand.
TEST_F(PopupTemplatesTest, EveryTextOfThePopupsAndTheScreenIsTranslated) {
    for (const char* path : {GameScene::kStartGamePopupPath, GameScene::kPausePopupPath,
                             GameScene::kCupCollectedPopupPath, GameScene::kWinPopupPath, GameScene::kLosePopupPath})
        screen.runtime().DestroyImmediate(Make(path));
    std::string missing;
    for (const auto& line : screen.test().log().Texts(Engine::LogLevel::Warning))
        if (line.find("[Localization] Term") != std::string::npos) missing += line + "\n";
    EXPECT_EQ(missing, "");
}

TEST(UiSpritesTest, EveryPictureOfTheSetIsReadableSvg) {
    Engine::AssetRegistry assets;
    for (std::string_view name : UiSprites::Names()) {
        const Engine::Sprite* sprite = UiSprites::Get(assets, name);
        ASSERT_NE(sprite, nullptr) << name;
        EXPECT_TRUE(sprite->valid()) << name;
        // A second request has to give the same object, so the addresses are compared and not the
        // contents.
        EXPECT_EQ(UiSprites::Get(assets, name), sprite) << "made once";
    }
    // Created just ahead of the lookup that is meant to fail, so that the capture is in place when
    // the error is logged.
    Engine::LogCapture log;
    EXPECT_EQ(UiSprites::Get(assets, "no_such_picture"), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "no_such_picture"));
}

}  // namespace
}  // namespace Tamberlo
