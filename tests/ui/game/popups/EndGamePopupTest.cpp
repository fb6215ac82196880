// The win and lose popups on real templates: the verdict, the results revealed in real time, the
// level block's slide and the coin run from the in-game counter into the saved total.
#include <gtest/gtest.h>

#include "content/ui/GameScreenFixture.h"
#include "core/GameController.h"
#include "core/GameSettings.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "ui/game/hud/EndGameCoinHudController.h"
#include "ui/game/hud/EndPopupTaskUIController.h"
#include "ui/game/hud/GameCoinHudController.h"
#include "ui/game/popups/LosePopup.h"
#include "ui/game/popups/WinPopup.h"

namespace Tamberlo {
namespace {

using Engine::GameObject;
using Testing::GameScreenFixture;
using Testing::MakeTask;

// A null pointer counts as hidden, so object fields can be passed without a check of their own.
bool Shown(const GameObject* object) { return object && object->activeSelf(); }

// Builds one task result against a fixed requirement of 5. A passed record reaches exactly 5 and a
// failed one stops at 2, so the flag and the numbers agree.
LevelTaskResult Record(LevelTaskType type, bool passed) {
    LevelTaskResult record;
    record.taskType = type;
    record.passed = passed;
    record.valueAchieved = passed ? 5.0f : 2.0f;
    record.minimalValueToAchieve = 5.0f;
    return record;
}

// Every test starts on a loaded level 11 of E02 with one coin task. Tests put their state into the
// in-game counter or the settings first, then call Open, then step time and read the popup's
// fields, because the popup picks that state up while it opens and runs.
class EndGamePopupTest : public ::testing::Test {
protected:
    EndGamePopupTest() {
        screen.AddLevel(GameEpisode::E02, 11, {MakeTask(LevelTaskType::TASK_COLLECT_COINS, 5)});
        // Must come before Load. The start popup appears on load unless this flag is off, and it
        // would then be on screen together with the end popup under test.
        GameSettings::SHOW_START_GAME_POPUP = false;
        screen.Load(GameEpisode::E02, 11);
    }

    // Opens an end popup the way the director does, without a delay.
    template <class P>
    P* Open(const GameEndResult& result, const char* path) {
        // The popup does not exist yet when this call returns. The callback holds its own copy of
        // the result, so it does not depend on the caller's variable, and StepUntilPopup below
        // advances the screen until the popup is there.
        screen.director().OpenPopup<P>(
            path,
            [result](P* popup) {
                popup->gameEndResult = result;
                popup->SetLevelNum(11);
                // The branch not taken is discarded at compile time, so a LosePopup needs no
                // InitWinPopup and the reverse. The result and level number are set first because
                // the Init call works from them.
                if constexpr (std::is_same_v<P, WinPopup>) {
                    popup->InitWinPopup();
                } else {
                    popup->InitLosePopup();
                }
            },
            true, 0.0f);
        return screen.StepUntilPopup<P>();
    }
    // Returns the live counter by reference, so a test can write the level's coins straight into
    // it and watch the popup drain them.
    GameCoinHudController& Counter() { return *screen.director()._gameCoinHudController; }

    GameScreenFixture screen;
};

// The star count is turned into three separate states. With 1 star the first stays lit with both
// particle objects on, while the second and third take their grey sprite and have both objects
// off. Only 0, 1 and 2 dim anything here: 4 and -1 lie outside the range and leave all three lit,
// as 3 does.
TEST_F(EndGamePopupTest, UnearnedStarsTurnGreyAndLoseTheirParticles) {
    struct Case {
        int stars;
        bool lit[3];
    };
    const Case cases[] = {{3, {true, true, true}},
                          {2, {true, true, false}},
                          {1, {true, false, false}},
                          {0, {false, false, false}},
                          {4, {true, true, true}},
                          {-1, {true, true, true}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stars);
        GameEndResult result;
        result.status = GameEndResult::Status::WIN;
        result.stars = c.stars;
        WinPopup* popup = Open<WinPopup>(result, GameScene::kWinPopupPath);
        ASSERT_NE(popup, nullptr);
        const Engine::Image* stars[] = {popup->star1, popup->star2, popup->star3};
        const GameObject* particles[] = {popup->star1Particles, popup->star2Particles, popup->star3Particles};
        const GameObject* white[] = {popup->star1WhiteParticles, popup->star2WhiteParticles,
                                     popup->star3WhiteParticles};
        // Indexed like the stars. The first and third share one grey sprite and the second has the
        // other, so comparing all three with a single sprite would fail.
        const Engine::Sprite* grey[] = {popup->disabledStar02Sprite, popup->disabledStar01Sprite,
                                        popup->disabledStar02Sprite};
        for (int i = 0; i < 3; ++i) {
            // The comparison works in both directions: a lit star must not have the grey sprite,
            // and an unearned one must have exactly that sprite.
            EXPECT_EQ(stars[i]->sprite() == grey[i], !c.lit[i]) << "star " << i + 1;
            EXPECT_EQ(Shown(particles[i]), c.lit[i]) << "star " << i + 1;
            EXPECT_EQ(Shown(white[i]), c.lit[i]) << "star " << i + 1;
        }
        EXPECT_EQ(popup->levelNumText->text(), "11");
        // All cases run on the same screen, so each popup is closed before the next one opens.
        popup->Close();
    }
}

// The picture depends on which tasks failed, not on which are present. A failed time limit wins
// over a failed police chase, a passed time limit is ignored, and a failure of another kind, here
// the coins, gives the generic picture.
TEST_F(EndGamePopupTest, LossPictureFollowsHowTheLevelWasLost) {
    struct Case {
        const char* name;
        std::vector<LevelTaskResult> records;
        // A pointer to member, because the sprites are fields of the popup instance and that
        // instance only exists once the case has opened it.
        const Engine::Sprite* LosePopup::*picture;
    };
    const Case cases[] = {
        {"time out", {Record(LevelTaskType::TASK_TIME_LIMIT, false)}, &LosePopup::failedTimeOut},
        {"time out and busted",
         {Record(LevelTaskType::TASK_TIME_LIMIT, false), Record(LevelTaskType::TASK_POLICE_CHASE, false)},
         &LosePopup::failedTimeOut},
        {"busted", {Record(LevelTaskType::TASK_TIME_LIMIT, true), Record(LevelTaskType::TASK_POLICE_CHASE, false)},
         &LosePopup::failedBusted},
        {"short of coins", {Record(LevelTaskType::TASK_COLLECT_COINS, false)}, &LosePopup::failedGeneric},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameEndResult result;
        result.status = GameEndResult::Status::LOSE;
        result.levelTaskResults = c.records;
        LosePopup* popup = Open<LosePopup>(result, GameScene::kLosePopupPath);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->failedImage->sprite(), popup->*c.picture);
        popup->Close();
    }
}

// The elements are all created together, then switched on one at a time. Checks fall 0.05 s after
// each expected reveal: at 0.55 s the first is on, at 0.75 s the second, at 0.95 s the third and
// at 1.15 s the fourth.
TEST_F(EndGamePopupTest, ResultsAreRevealedFromHalfASecondOneEveryFifthOfASecondAndLaidOutByNumber) {
    struct Case {
        int records;
        float spacing;
        glm::vec2 size;
        float fontSize;
        bool goalsToCentre;
    };
    // Two and three results are drawn without the overlapping spacings (-100, -50) a spreading
    // layout would need: these rows keep their heights.
    const Case cases[] = {{1, 0.0f, {700.0f, 200.0f}, 46.0f, true},
                          {2, 0.0f, {700.0f, 100.0f}, 40.0f, true},
                          {3, 0.0f, {700.0f, 80.0f}, 36.0f, false},
                          {4, 0.0f, {700.0f, 80.0f}, 36.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.records);
        GameEndResult result;
        result.status = GameEndResult::Status::LOSE;
        // Even positions pass and odd ones fail, so three records give pass, fail, pass. The check
        // marks are compared with the same rule below.
        for (int i = 0; i < c.records; ++i) result.levelTaskResults.push_back(Record(LevelTaskType::TASK_DESTROY, i % 2 == 0));
        // With game time stopped, the reveal can only advance on real time.
        screen.runtime().time().SetTimeScale(0.0f);
        LosePopup* popup = Open<LosePopup>(result, GameScene::kLosePopupPath);
        ASSERT_NE(popup, nullptr);
        // Read before the results are laid out, because one or two results move this label to (0,
        // 0) while three or four leave it where the template has it.
        const glm::vec2 authoredGoals = popup->goalsText->rectTransform().anchoredPosition();

        screen.test().StepSeconds(0.45f);
        EXPECT_TRUE(popup->_endPopupTaskUIList.empty());
        screen.test().StepSeconds(0.1f);
        ASSERT_EQ(popup->_endPopupTaskUIList.size(), static_cast<std::size_t>(c.records));
        for (int i = 0; i < c.records; ++i) {
            // Looks at the whole list at each moment, so an element that appears too early fails
            // as surely as one that is late.
            for (int j = 0; j < c.records; ++j)
                EXPECT_EQ(popup->_endPopupTaskUIList[j]->gameObject().activeSelf(), j <= i) << i << " " << j;
            screen.test().StepSeconds(0.2f);
        }
        EXPECT_EQ(popup->tasksGridTransform->gameObject().GetComponent<Engine::VerticalLayoutGroup>()->spacing(),
                  c.spacing);
        EXPECT_EQ(popup->goalsText->rectTransform().anchoredPosition(),
                  c.goalsToCentre ? glm::vec2(0.0f) : authoredGoals);
        for (int i = 0; i < c.records; ++i) {
            EndPopupTaskUIController* element = popup->_endPopupTaskUIList[i];
            EXPECT_EQ(Engine::RectTransform::Of(element->gameObject()).sizeDelta(), c.size);
            EXPECT_EQ(element->taskText->fontSize(), c.fontSize);
            EXPECT_EQ(Shown(element->checkedObject), i % 2 == 0);
            EXPECT_EQ(Shown(element->uncheckedObject), i % 2 != 0);
        }
        popup->Close();
        // The scale belongs to the shared runtime and outlives the popup, so each case puts it
        // back.
        screen.runtime().time().SetTimeScale(1.0f);
    }
}

TEST_F(EndGamePopupTest, LevelBlockSlidesAsideThenTheCoinsRunIntoTheTotalInChunksOfFive) {
    Counter().collectedCoinsValue = 23;
    GameSettings::SetCoins(23);
    // The expectations below are built on the total read back from the settings, not on the number
    // passed in.
    const int banked = GameSettings::GetCoins();
    GameEndResult result;
    result.status = GameEndResult::Status::WIN;
    result.stars = 1;
    WinPopup* popup = Open<WinPopup>(result, GameScene::kWinPopupPath);
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(Shown(popup->totalCoins));
    const float startX = popup->_levelTextTransform->anchoredPosition().x;

    // Stops just short of the 1 s wait, when the block must not have moved at all.
    screen.test().StepSeconds(0.95f);
    EXPECT_EQ(popup->_levelTextTransform->anchoredPosition().x, startX) << "the slide waits 1 s";
    // The total appears once the slide is over. The limit of 180 keeps the wait finite, and the
    // assertion after it tells whether the total really appeared.
    screen.test().StepUntil([&] { return Shown(popup->totalCoins); }, 180);
    ASSERT_TRUE(Shown(popup->totalCoins));
    EXPECT_LT(popup->_levelTextTransform->anchoredPosition().x, popup->_leftPosition.x + 1.0f);
    EndGameCoinHudController* total = popup->_endGameCoinHudController;
    ASSERT_NE(total, nullptr);
    // The saved total already includes the level's 23 coins, so the display has to begin 23 lower
    // for the run to end on the right number.
    EXPECT_EQ(total->totalCollectedCoinsValue, banked - 23) << "the total starts where it was before the level";
    // This flag is on while coins are running, and its going off is used below as the end of the
    // run.
    EXPECT_TRUE(popup->_totalCoinsAnimator->GetBool("Collected"));

    // Starts with the value before the first chunk. The condition below also records: each time it
    // is evaluated it appends the counter if it has changed.
    std::vector<int> counts{Counter().collectedCoinsValue};
    screen.test().StepUntil(
        [&] {
            if (counts.back() != Counter().collectedCoinsValue) counts.push_back(Counter().collectedCoinsValue);
            return !popup->_totalCoinsAnimator->GetBool("Collected");
        },
        120);
    // Four chunks of 5 take 23 down to 3, and the last chunk takes only the 3 that are left, so
    // the counter never goes below 0.
    EXPECT_EQ(counts, (std::vector<int>{23, 18, 13, 8, 3, 0}));
    EXPECT_EQ(total->totalCollectedCoinsValue, banked);
    EXPECT_FALSE(Counter().coinsAnimator->GetBool("Collected"));
    EXPECT_EQ(GameSettings::GetCoins(), banked) << "the run only shows the transfer";
}

// The run waits 0.05 s per step. 23 coins need chunks of 5, 5, 5, 5 and 3, and a sixth step finds
// nothing left and ends the run, so it lasts about 0.3 s.
TEST_F(EndGamePopupTest, CoinRunFor23CoinsTakesSixStepsOfGameTime) {
    Counter().collectedCoinsValue = 23;
    GameEndResult result;
    result.status = GameEndResult::Status::WIN;
    WinPopup* popup = Open<WinPopup>(result, GameScene::kWinPopupPath);
    ASSERT_NE(popup, nullptr);
    screen.test().StepUntil([&] { return Shown(popup->totalCoins); }, 180);
    // Taken when the total appears, so the slide before it is not part of the measured time.
    const double start = screen.runtime().time().time();
    screen.test().StepUntil([&] { return !popup->_totalCoinsAnimator->GetBool("Collected"); }, 120);
    EXPECT_NEAR(screen.runtime().time().time() - start, 6 * 0.05, 0.02) << "five chunks and one empty step";
}

// With nothing to transfer, the total shows the saved coins at once. The flag is already off when
// the first step that shows the total has finished, so there is no run to wait for.
TEST_F(EndGamePopupTest, WithoutLevelCoinsTheTotalShowsAndNothingIsCounted) {
    Counter().collectedCoinsValue = 0;
    GameEndResult result;
    result.status = GameEndResult::Status::LOSE;
    LosePopup* popup = Open<LosePopup>(result, GameScene::kLosePopupPath);
    ASSERT_NE(popup, nullptr);
    screen.test().StepUntil([&] { return Shown(popup->totalCoins); }, 180);
    ASSERT_TRUE(Shown(popup->totalCoins));
    EXPECT_FALSE(popup->_totalCoinsAnimator->GetBool("Collected")) << "switched on and off in one frame";
    EXPECT_EQ(popup->_endGameCoinHudController->totalCollectedCoinsValue, GameSettings::GetCoins());
}

TEST_F(EndGamePopupTest, ButtonsReplayGoOnOrLeaveThroughTheGameController) {
    struct Case {
        const char* button;
        const char* scene;
        bool showStartPopup;
        int nextLevel;
    };
    // Replay keeps level 11 and skips the start popup, Next moves on to 12 and asks for it, and
    // Menu keeps 11 and asks for it too.
    const Case cases[] = {{"ReplayButton", "GameScene", false, 11},
                          {"NextButton", "GameScene", true, 12},
                          {"MenuButton", "MenuScene", true, 11}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Two cases expect the same GameScene message, so an entry left from the first would
        // satisfy the second.
        screen.test().log().Clear();
        // The Next case leaves the current level at 12, so every case sets it back to 11.
        GameSettings::SetCurrentLevel(11);
        GameEndResult result;
        result.status = GameEndResult::Status::WIN;
        WinPopup* popup = Open<WinPopup>(result, GameScene::kWinPopupPath);
        ASSERT_NE(popup, nullptr);
        screen.test().StepSeconds(0.5f);
        screen.Tap(*GameScreenFixture::FindBelow(popup->gameObject(), c.button));
        screen.test().StepSeconds(0.2f);
        EXPECT_TRUE(popup->closing());
        // No scene controller exists on this screen, so a scene change ends in this error. Its
        // text names the scene that was asked for, which is how the test sees where the button
        // leads.
        EXPECT_TRUE(screen.test().log().Contains(Engine::LogLevel::Error,
                                                 std::string("No SceneController to load ") + c.scene));
        EXPECT_EQ(GameSettings::SHOW_START_GAME_POPUP, c.showStartPopup);
        EXPECT_EQ(GameSettings::GetCurrentLevelNum(), c.nextLevel);
    }
}

}  // namespace
}  // namespace Tamberlo
