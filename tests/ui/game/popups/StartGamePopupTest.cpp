// The start popup on real templates: level number, vehicle caption or tutorial with the buttons held
// back, the tasks revealed in real time with the layout for their number, and its buttons.
#include <gtest/gtest.h>

#include "content/ui/GameScreenFixture.h"
#include "core/GameController.h"
#include "core/GameLevelData.h"
#include "core/GameLevelsData.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "ui/game/hud/StartPopupTaskUIController.h"
#include "ui/game/popups/StartGamePopup.h"

namespace Tamberlo {
namespace {

using Engine::GameObject;
using Testing::GameScreenFixture;
using Testing::MakeTask;

// A null object counts as hidden.
bool Shown(const GameObject* object) { return object && object->activeSelf(); }

// Counts active elements and not the length of the list, because elements can already be in the
// list while they wait for their turn to be revealed.
int ShownElements(const StartGamePopup& popup) {
    int shown = 0;
    for (const StartPopupTaskUIController* element : popup._startPopupTaskUIList)
        if (element->gameObject().activeSelf()) ++shown;
    return shown;
}

// Gives n tasks, each of a different kind. The table has five kinds, so n must be between 0 and 5.
std::vector<LevelTask> Tasks(int n) {
    const LevelTaskType kinds[] = {LevelTaskType::TASK_COLLECT_COINS, LevelTaskType::TASK_DESTROY,
                                   LevelTaskType::TASK_EVO_BACKFLIP, LevelTaskType::TASK_EVO_FRONTFLIP,
                                   LevelTaskType::TASK_SECURE_DELIVERY};
    std::vector<LevelTask> tasks;
    for (int i = 0; i < n; ++i) tasks.push_back(MakeTask(kinds[i], 5.0f));
    return tasks;
}

// Each case loads a screen of its own and leaves the start popup setting alone, so the popup comes
// up by itself after Load. Episode, level and the presence of a delivery task together decide
// which one of four panels is shown, and a tutorial panel also delays the buttons.
TEST(StartGamePopupTest, TutorialLevelsHoldTheButtonsBackAndOthersShowTheVehicleCaption) {
    struct Case {
        GameEpisode episode;
        int level;
        bool delivery;
        const char* shownPanel;
    };
    // E01 level 1 gets the tutorial and E01 level 4 with a delivery gets the delivery one. The
    // same level 4 in E02 shows that the level number alone is not enough: there the delivery only
    // changes which caption is used.
    const Case cases[] = {
        {GameEpisode::E01, 1, false, "Tutorial"},
        {GameEpisode::E01, 4, true, "TutorialDelivery"},
        {GameEpisode::E02, 4, true, "VehicleTextForDelivery"},
        {GameEpisode::E02, 4, false, "VehicleText"},
        {GameEpisode::E01, 2, false, "VehicleText"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shownPanel) + " level " + std::to_string(c.level));
        GameScreenFixture screen;
        std::vector<LevelTask> tasks = {MakeTask(LevelTaskType::TASK_COLLECT_COINS, 3)};
        if (c.delivery) tasks.push_back(MakeTask(LevelTaskType::TASK_SECURE_DELIVERY, 1));
        screen.AddLevel(c.episode, c.level, tasks);
        screen.Load(c.episode, c.level);
        StartGamePopup* popup = screen.StepUntilPopup<StartGamePopup>();
        ASSERT_NE(popup, nullptr);
        screen.test().Step();

        const std::pair<const char*, GameObject*> panels[] = {
            {"Tutorial", popup->tutorial},
            {"TutorialDelivery", popup->tutorialDelivery},
            {"VehicleText", popup->vehicleText},
            {"VehicleTextForDelivery", popup->vehicleTextForDelivery}};
        // Checks all four panels, so the right one being visible does not hide a second one that
        // was left on.
        for (const auto& [name, panel] : panels)
            EXPECT_EQ(Shown(panel), std::string(name) == c.shownPanel) << name;

        // True when the name begins with "Tutorial", which covers both tutorial panels and neither
        // caption.
        const bool tutorial = std::string(c.shownPanel).rfind("Tutorial", 0) == 0;
        EXPECT_EQ(Shown(popup->buttons), !tutorial);
        // Ends shortly before the 3 s hold is over. The 0.3 s step further down carries it past 3
        // s, when the buttons must be there in every case.
        screen.test().StepSeconds(2.8f);
        EXPECT_EQ(Shown(popup->buttons), !tutorial) << "held back for 3 s of real time";
        screen.test().StepSeconds(0.3f);
        EXPECT_TRUE(Shown(popup->buttons));
        // The end of the hold brings only the buttons: a tutorial panel stays and is not replaced
        // by a caption.
        for (const auto& [name, panel] : panels)
            EXPECT_EQ(Shown(panel), std::string(name) == c.shownPanel) << name << " after the hold";
    }
}

// The first task appears at about 0.25 s and the others follow every 0.2 s, so four tasks appear
// near 0.25, 0.45, 0.65 and 0.85 s. The checks come at 0.3, 0.5, 0.7 and 0.9 s. The game is frozen
// under this popup, so the delays must count real time.
TEST(StartGamePopupTest, TasksAreRevealedOneByOneInRealTimeAndLaidOutByTheirNumber) {
    struct Case {
        int tasks;
        glm::vec2 size;
        float fontSize;
        bool goalsMoved;
    };
    // Rows get lower and their text smaller as tasks are added. The goals label stays in its place
    // for a single task and moves to (0, 70) from two tasks on.
    const Case cases[] = {
        {1, {700.0f, 200.0f}, 50.0f, false},
        {2, {700.0f, 150.0f}, 46.0f, true},
        {3, {700.0f, 100.0f}, 34.0f, true},
        {4, {700.0f, 75.0f}, 32.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tasks);
        GameScreenFixture screen;
        screen.AddLevel(GameEpisode::E02, 6, Tasks(c.tasks));
        screen.Load(GameEpisode::E02, 6);
        StartGamePopup* popup = screen.StepUntilPopup<StartGamePopup>();
        ASSERT_NE(popup, nullptr);
        // Taken before the tasks are laid out, since the layout may move the label.
        const glm::vec2 authoredGoals = popup->goalsText->rectTransform().anchoredPosition();

        screen.test().StepSeconds(0.2f);
        EXPECT_EQ(ShownElements(*popup), 0);
        for (int shown = 1; shown <= c.tasks; ++shown) {
            // The first step is shorter because 0.2 s have already passed: 0.2 + 0.1 = 0.3 s.
            screen.test().StepSeconds(shown == 1 ? 0.1f : 0.2f);
            EXPECT_EQ(ShownElements(*popup), shown) << "at " << 0.25f + 0.2f * static_cast<float>(shown - 1) << " s";
        }
        ASSERT_EQ(popup->_startPopupTaskUIList.size(), static_cast<std::size_t>(c.tasks));
        EXPECT_EQ(popup->goalsText->rectTransform().anchoredPosition(),
                  c.goalsMoved ? glm::vec2(0.0f, 70.0f) : authoredGoals);
        EXPECT_EQ(popup->tasksGridTransform->gameObject().GetComponent<Engine::VerticalLayoutGroup>()->spacing(), 0.0f);
        for (StartPopupTaskUIController* element : popup->_startPopupTaskUIList) {
            EXPECT_EQ(Engine::RectTransform::Of(element->gameObject()).sizeDelta(), c.size);
            EXPECT_EQ(element->taskText->fontSize(), c.fontSize);
        }
        // A single task also has a larger icon with its own position, which the row size alone
        // would not show.
        if (c.tasks == 1) {
            const Engine::RectTransform& icon = popup->_startPopupTaskUIList[0]->taskImage->rectTransform();
            EXPECT_EQ(icon.sizeDelta(), glm::vec2(180.0f, 180.0f));
            EXPECT_EQ(icon.anchoredPosition(), glm::vec2(70.0f, 0.0f));
        }
    }
}

// The special layouts end at four tasks. With five, the label does not move and the rows keep 700
// by 200, which is also the row size for a single task.
TEST(StartGamePopupTest, FiveTasksKeepTheAuthoredLayout) {
    GameScreenFixture screen;
    screen.AddLevel(GameEpisode::E02, 6, Tasks(5));
    screen.Load(GameEpisode::E02, 6);
    StartGamePopup* popup = screen.StepUntilPopup<StartGamePopup>();
    ASSERT_NE(popup, nullptr);
    const glm::vec2 authoredGoals = popup->goalsText->rectTransform().anchoredPosition();
    // The fifth task appears at about 0.25 + 4 * 0.2 = 1.05 s, so by now all of them are out.
    screen.test().StepSeconds(1.5f);
    ASSERT_EQ(popup->_startPopupTaskUIList.size(), 5u);
    EXPECT_EQ(popup->goalsText->rectTransform().anchoredPosition(), authoredGoals);
    for (StartPopupTaskUIController* element : popup->_startPopupTaskUIList)
        EXPECT_EQ(Engine::RectTransform::Of(element->gameObject()).sizeDelta(), glm::vec2(700.0f, 200.0f));
}

// The popup works on the level's own task list. When that is empty it adds a TASK_EMPTY entry with
// thresholds of 1, and the entry stays in the loaded data after the popup is gone.
TEST(StartGamePopupTest, ALevelWithoutTasksGetsTheFirstLevelTaskOnceForTheRun) {
    GameScreenFixture screen;
    screen.AddLevel(GameEpisode::E01, 1, {});
    screen.Load(GameEpisode::E01, 1);
    StartGamePopup* popup = screen.StepUntilPopup<StartGamePopup>();
    ASSERT_NE(popup, nullptr);
    screen.test().StepSeconds(0.5f);

    GameLevelData* level = screen.levels().GetGameLevelData(GameEpisode::E01, 1);
    // Compares addresses: a copy with equal contents would fail, because the added task has to be
    // visible to everything that reads the level later.
    ASSERT_EQ(popup->_levelTasksList, &level->levelTasks.levelTasks) << "the catalogue's own list";
    ASSERT_EQ(level->levelTasks.levelTasks.size(), 1u);
    const LevelTask& task = level->levelTasks.levelTasks[0];
    EXPECT_EQ(task.taskType, LevelTaskType::TASK_EMPTY);
    EXPECT_EQ(task.minimalValueToAchieve, 1.0f);
    EXPECT_EQ(task.starThreeThreshold, 1.0f);
    ASSERT_EQ(popup->_startPopupTaskUIList.size(), 1u);
    EXPECT_EQ(popup->_startPopupTaskUIList[0]->taskText->text(), "Drive to the finish flag!");

    // The second popup finds a list that is no longer empty. If it added its task without looking,
    // the count would become 2.
    popup->Close();
    screen.director().OpenPopup<StartGamePopup>(GameScene::kStartGamePopupPath, {}, true, 0.0f);
    screen.test().StepSeconds(1.0f);
    EXPECT_EQ(level->levelTasks.levelTasks.size(), 1u) << "a second start finds the task and adds none";
}

// The two ways out differ in what they undo. Closing takes the popup away and leaves the game
// frozen before play, while the menu button also sets the scale back to 1 and clears the game
// state before it asks for the menu scene.
TEST(StartGamePopupTest, MenuButtonRestoresTheTimeScaleBeforeLeavingAndCloseOnlyCloses) {
    GameScreenFixture screen;
    screen.AddLevel(GameEpisode::E02, 6, Tasks(1));
    screen.Load(GameEpisode::E02, 6);
    StartGamePopup* popup = screen.StepUntilPopup<StartGamePopup>();
    ASSERT_NE(popup, nullptr);

    popup->OnCloseButtonPressed();
    // Checked without a step in between, so the popup must leave the list during the call itself.
    EXPECT_TRUE(screen.director().currentPopups.empty());
    EXPECT_EQ(screen.runtime().time().timeScale(), 0.0f);
    EXPECT_EQ(GameController::GameStateValue(), GameState::STATE_BEFORE_PLAY);

    // The first popup is closed, so the menu button is tried on a new one and the pointer is
    // replaced before its next use.
    screen.director().OpenPopup<StartGamePopup>(GameScene::kStartGamePopupPath, {}, true, 0.0f);
    popup = screen.StepUntilPopup<StartGamePopup>();
    ASSERT_NE(popup, nullptr);
    screen.test().StepSeconds(0.5f);
    screen.Tap(*GameScreenFixture::FindBelow(popup->gameObject(), "MenuButton"));
    screen.test().StepSeconds(0.2f);
    // The scale is held by the runtime and would stay at 0 after the popup is gone if the button
    // did not restore it.
    EXPECT_EQ(screen.runtime().time().timeScale(), 1.0f);
    EXPECT_EQ(GameController::GameStateValue(), GameState::STATE_UNKNOWN);
    // The scene change fails here for lack of a scene controller, and the message proves that the
    // button got as far as asking for it.
    EXPECT_TRUE(screen.test().log().Contains(Engine::LogLevel::Error, "No SceneController to load MenuScene"));
    EXPECT_TRUE(screen.director().currentPopups.empty());
}

}  // namespace
}  // namespace Tamberlo
