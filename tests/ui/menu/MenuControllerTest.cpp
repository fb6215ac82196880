/*
 * Drives the menu controller on its own, with a real channel and fader but no menu scene
 * listening. It covers the single registered instance, the screen types kept in static state, the
 * timed transitions and the loading of the game scene. The controller is wired on an inactive
 * object and its hooks run on activation, so a recorder attached before that also sees the
 * announcement made at creation, and one attached later sees only what follows. The rig resets the
 * static screen types around every test, so the first announcement has UNKNOWN as its previous
 * screen.
 */
#include "ui/menu/MenuController.h"

#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/GameType.h"
#include "engine/core/Scene.h"
#include "shell/SceneController.h"
#include "ui/menu/MenuTestRig.h"

namespace Tamberlo::Testing {
namespace {

using ::testing::ElementsAre;
using ::testing::Pair;
using Screen = MenuScreenType;

class MenuControllerTest : public MenuTestRig {};

TEST_F(MenuControllerTest, CreationRegistersAndAnnouncesTheEpisodeScreen) {
    MenuScreenRecorder recorder(*channels.menuScreen);
    Engine::GameObject& object = Inactive("Menu");
    MenuController& controller = Controller(object);
    object.SetActive(true);
    EXPECT_EQ(MenuController::Instance, &controller);
    EXPECT_THAT(recorder.changes, ElementsAre(Pair(Screen::EPISODES_SCREEN, Screen::UNKNOWN)));
    EXPECT_EQ(MenuController::MenuScreenTypeValue(), Screen::EPISODES_SCREEN);
    // Destroying at once lets the next check look at Instance without running a frame. The pointer
    // must be cleared with the controller, or it would dangle.
    t.runtime().DestroyImmediate(object);
    EXPECT_EQ(MenuController::Instance, nullptr);
}

TEST_F(MenuControllerTest, ScreenTypesSurviveTheControllerSoTheNextMenuKnowsWhereItWasLeft) {
    MenuScreenRecorder recorder(*channels.menuScreen);
    Engine::GameObject& first = Inactive("Menu");
    MenuController& controller = Controller(first);
    first.SetActive(true);
    // Setting through the instance announces and moves the old value to the previous type, which
    // gives the pair (LEVELS_SCREEN, EPISODES_SCREEN).
    controller.SetMenuScreenType(Screen::LEVELS_SCREEN);
    t.runtime().DestroyImmediate(first);

    // The static current type is still LEVELS_SCREEN here, so activating a new controller
    // announces EPISODES_SCREEN with LEVELS_SCREEN as the previous one.
    Engine::GameObject& second = Inactive("Menu");
    Controller(second);
    second.SetActive(true);
    EXPECT_THAT(recorder.changes,
                ElementsAre(Pair(Screen::EPISODES_SCREEN, Screen::UNKNOWN),
                            Pair(Screen::LEVELS_SCREEN, Screen::EPISODES_SCREEN),
                            Pair(Screen::EPISODES_SCREEN, Screen::LEVELS_SCREEN)));
    EXPECT_EQ(MenuController::PreviousMenuScreenType(), Screen::LEVELS_SCREEN);
}

TEST_F(MenuControllerTest, SettingTheScreenValueDirectlyAnnouncesNothing) {
    MenuScreenRecorder recorder(*channels.menuScreen);
    // The static setter bypasses the channel. That makes it the way to start a menu as if it had
    // been left on another screen.
    MenuController::SetMenuScreenTypeValue(Screen::VEHICLE_SELECTION_SCREEN);
    EXPECT_TRUE(recorder.changes.empty());
    EXPECT_EQ(MenuController::MenuScreenTypeValue(), Screen::VEHICLE_SELECTION_SCREEN);
}

TEST_F(MenuControllerTest, ASecondControllerLogsRemovesItselfAndStillAnnounces) {
    MenuScreenRecorder recorder(*channels.menuScreen);
    Engine::GameObject& first = Inactive("First");
    MenuController& registered = Controller(first);
    first.SetActive(true);
    Engine::GameObject& second = Inactive("Second");
    Controller(second);
    second.SetActive(true);
    // A frame runs before the checks, so a removal deferred to the end of the frame is done by
    // then.
    t.Step();
    EXPECT_EQ(MenuController::Instance, &registered);
    // Just the component goes. The object stays alive, so it can still be queried here.
    EXPECT_EQ(second.GetComponent<MenuController>(), nullptr);
    EXPECT_TRUE(t.log().Contains(Engine::LogLevel::Warning, "GameController exists. About to destroy..."));
    // One announcement comes from each activation, the duplicate's included.
    EXPECT_EQ(recorder.changes.size(), 2u);
}

struct TransitionCase {
    const char* name;
    // A pointer to member lets one test body start each of the transitions on its own controller.
    void (MenuController::*start)();
    Screen target;
};

class MenuControllerTransitionTest : public MenuControllerTest,
                                     public ::testing::WithParamInterface<TransitionCase> {};

TEST_P(MenuControllerTransitionTest, CoversChangesTheScreenUnderTheCoverAndUncovers) {
    Engine::GameObject& object = Inactive("Menu");
    MenuController& controller = Controller(object);
    object.SetActive(true);
    // Attached after activation, so the creation's announcement is left out and the single change
    // counted below belongs to the transition.
    MenuScreenRecorder recorder(*channels.menuScreen);

    (controller.*GetParam().start)();
    EXPECT_TRUE(Covered(controller)) << "every transition drives \"Fade_Center\"";
    EXPECT_EQ(controller.runningTransitions(), 1);
    // At 0.45 s the cover is up and nothing has changed, at 0.55 s the change has been announced,
    // and at 1.05 s the cover is gone. The screen therefore changes about half a second in, while
    // it is hidden.
    t.StepSeconds(0.45f);
    EXPECT_TRUE(recorder.changes.empty());
    t.StepSeconds(0.1f);
    ASSERT_EQ(recorder.changes.size(), 1u);
    // The three BackToEpisode cases start on EPISODES_SCREEN already, so an announcement is
    // expected even when the type stays the same.
    EXPECT_EQ(recorder.changes[0].first, GetParam().target);
    EXPECT_TRUE(Covered(controller));
    t.StepSeconds(0.5f);
    EXPECT_FALSE(Covered(controller));
    EXPECT_EQ(controller.runningTransitions(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Transitions, MenuControllerTransitionTest,
    ::testing::Values(TransitionCase{"ShowLevelScreen", &MenuController::ShowLevelScreen, Screen::LEVELS_SCREEN},
                      TransitionCase{"ShowVehicleSelection", &MenuController::ShowVehicleSelection,
                                     Screen::VEHICLE_SELECTION_SCREEN},
                      TransitionCase{"BackToEpisode", &MenuController::BackToEpisode, Screen::EPISODES_SCREEN},
                      TransitionCase{"BackToEpisodeRight", &MenuController::BackToEpisodeRight, Screen::EPISODES_SCREEN},
                      TransitionCase{"BackToEpisodeCenter", &MenuController::BackToEpisodeCenter,
                                     Screen::EPISODES_SCREEN}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuControllerTest, LoadLevelRecordsTheLevelAndSwitchesToTheGameScene) {
    for (const char* name : {"AdScene", "GameScene"})
        t.runtime().scenes().RegisterBuilder(name, [](Engine::Scene& scene) { scene.CreateGameObject("Content"); });
    // The scene controller lives in the persistent scene so that it outlasts the scene switch it
    // carries out.
    Engine::GameObject& shell = t.runtime().scenes().persistentScene().CreateGameObject("SceneController");
    shell.AddComponent<SceneController>();
    // Waits until the instance exists and no fade is running, so the load below does not meet a
    // fade already in progress.
    ASSERT_TRUE(t.StepUntil([] { return SceneController::Instance() && !SceneController::Instance()->isFading; }));
    Engine::GameObject& object = Inactive("Menu");
    MenuController& controller = Controller(object);
    object.SetActive(true);
    // Starting from another game type proves that LoadLevel itself sets LEVELS.
    GameSettings::SetGameType(GameType::ENDLESS);

    controller.LoadLevel(12);
    EXPECT_EQ(GameSettings::GetCurrentLevelNum(), 12);
    EXPECT_EQ(GameSettings::GetGameType(), GameType::LEVELS);
    // The name changes within the call, while the scene itself appears some frames later, hence
    // the wait below.
    EXPECT_EQ(SceneController::Instance()->CurrentSceneName(), "GameScene");
    ASSERT_TRUE(t.StepUntil([this] { return t.runtime().scenes().GetSceneByName("GameScene") != nullptr; }))
        << t.Errors();
}

TEST_F(MenuControllerTest, StartingWithoutASceneControllerSaysSoInsteadOfFailing) {
    Engine::GameObject& object = Inactive("Menu");
    MenuController& controller = Controller(object);
    object.SetActive(true);
    controller.NewGame();
    EXPECT_TRUE(t.log().Contains(Engine::LogLevel::Error, "no scene controller to load GameScene"));
}

}  // namespace
}  // namespace Tamberlo::Testing
