/*
 * Checks which text, icon and pass or fail mark the start and end task popups show for each kind
 * of task. The fixture loads terms that echo their own name and placeholders, so an expected
 * string reveals both the term chosen and the figures put into it. Make builds an element while it
 * is inactive, wires its fields and then activates it; the tests pass it a LevelTask or a
 * LevelTaskResult through InitTaskUI and read the label and image back. The mark of a result comes
 * later than the text, so its test also steps the runtime with game time frozen.
 */
#include "ui/game/hud/PopupTaskUIController.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "core/LevelTask.h"
#include "core/LevelTaskResult.h"
#include "engine/core/ArgumentOutOfRangeError.h"
#include "engine/core/GameObject.h"
#include "engine/core/NotImplementedError.h"
#include "engine/i18n/Localization.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "support/TestRuntime.h"
#include "ui/game/hud/EndPopupTaskUIController.h"
#include "ui/game/hud/StartPopupTaskUIController.h"

namespace Tamberlo {
namespace {

// The drawing itself does not matter: the tests compare sprite addresses, so each sprite only has
// to be a separate object.
constexpr const char* kTinySvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"/>)";

// Texts that show which term was used and what was put into it.
const std::map<std::string, std::string, std::less<>> kTerms = {
    {"first_level", "T:first_level"},
    {"complete_time", "T:complete_time {0}"},
    {"collect_coins", "T:collect_coins {0}"},
    {"collect_gold_trophy", "T:gold"},
    {"collect_silver_trophy", "T:silver"},
    {"collect_bronze_trophy", "T:bronze"},
    {"destroy_items", "T:destroy_items {0}"},
    {"perform_backflips", "T:perform_backflips {0}"},
    {"perform_frontflips", "T:perform_frontflips {0}"},
    {"deliver_piggy", "T:deliver_piggy"},
    {"run_police", "T:run_police"},
    {"first_level_done", "T:first_level_done"},
    {"on_time", "T:on_time"},
    {"too_late", "T:too_late"},
    {"collected", "T:collected {0}/{1}"},
    {"trophy_collected", "T:trophy_collected"},
    {"trophy_failed", "T:trophy_failed"},
    {"destroyed", "T:destroyed {0}/{1}"},
    {"backflips_completed", "T:backflips_completed {0}/{1}"},
    {"frontflips_completed", "T:frontflips_completed {0}/{1}"},
    {"piggy_delivered", "T:piggy_delivered"},
    {"piggy_failed", "T:piggy_failed"},
    {"escape", "T:escape"},
    {"busted", "T:busted"},
};

// Owns the runtime and the sprites; the elements receive plain pointers to those sprites, so
// sprites_ must not be changed once an element has been built.
class PopupTaskUIControllerTest : public ::testing::Test {
protected:
    // Creates one sprite for each kind value from 0 to 8. Icon uses the value as an index without
    // a bounds check, so a new kind needs this count raised along with its own line in Make.
    PopupTaskUIControllerTest() {
        // The table has to be in place before InitTaskUI runs, because that is where the label
        // text is resolved.
        Engine::Localization::Of(test_.runtime()).SetTable("en", kTerms);
        for (int i = 0; i < 9; ++i)
            sprites_.push_back(std::make_unique<Engine::Sprite>("icon" + std::to_string(i), kTinySvg));
    }

    // The icon of each kind, indexed by the kind's value.
    const Engine::Sprite* Icon(LevelTaskType type) const { return sprites_[static_cast<int>(type)].get(); }

    // Builds a fully wired element of either popup. Each call creates a new object, so a test can
    // ask for several and none of them inherits text or marks from another.
    template <class Element>
    Element& Make() {
        Engine::GameObject& root = test_.CreateObject("TaskElement");
        // Kept inactive while the fields are assigned, so that whatever the component does on
        // activation finds its image, label and icons already set.
        root.SetActive(false);
        auto& element = root.AddComponent<Element>();
        element.taskImage = &test_.Spawn<Engine::Image>("Icon");
        element.taskText = &test_.Spawn<Engine::Label>("Text");
        // The finish icon is the one for TASK_EMPTY, the kind whose texts are the first_level
        // terms. It gets its own sprite, so a mix-up with another kind changes the pointer and is
        // noticed.
        element.icoFinish = Icon(LevelTaskType::TASK_EMPTY);
        element.icoTimeLimit = Icon(LevelTaskType::TASK_TIME_LIMIT);
        element.icoCollectCoins = Icon(LevelTaskType::TASK_COLLECT_COINS);
        element.icoCollectEpisodeItem = Icon(LevelTaskType::TASK_COLLECT_EPISODE_ITEM);
        element.icoDestroy = Icon(LevelTaskType::TASK_DESTROY);
        element.icoEvoBackFlip = Icon(LevelTaskType::TASK_EVO_BACKFLIP);
        element.icoEvoFrontFlip = Icon(LevelTaskType::TASK_EVO_FRONTFLIP);
        element.icoSecureDelivery = Icon(LevelTaskType::TASK_SECURE_DELIVERY);
        element.icoPoliceChase = Icon(LevelTaskType::TASK_POLICE_CHASE);
        // The branch is discarded at compile time for the start element, which therefore needs no
        // checkedObject or uncheckedObject members. An ordinary if would require them on both
        // types.
        if constexpr (std::is_same_v<Element, EndPopupTaskUIController>) {
            element.checkedObject = &test_.CreateObject("Checked");
            element.uncheckedObject = &test_.CreateObject("Unchecked");
        }
        root.SetActive(true);
        return element;
    }

    Testing::TestRuntime test_;
    std::vector<std::unique_ptr<Engine::Sprite>> sprites_;
};

// Runs every kind through the start popup, and the trophy kind once for each cup, since there the
// text depends on the cup as well as on the kind.
TEST_F(PopupTaskUIControllerTest, TheStartPopupStatesEachGoalWithItsTarget) {
    struct Case {
        LevelTaskType type;
        float target;
        EpisodeItemType cup;
        std::string text;
    };
    // Whole targets appear without decimals and fractions are kept: 45.0f gives "45" and 2.5f
    // gives "2.5". A trophy task with no cup shows the literal "ERROR", which is not a term from
    // the table, yet it still carries the normal trophy icon.
    const Case cases[] = {
        {LevelTaskType::TASK_EMPTY, 1.0f, EpisodeItemType::NONE, "T:first_level"},
        {LevelTaskType::TASK_TIME_LIMIT, 45.0f, EpisodeItemType::NONE, "T:complete_time 45"},
        {LevelTaskType::TASK_COLLECT_COINS, 30.0f, EpisodeItemType::NONE, "T:collect_coins 30"},
        {LevelTaskType::TASK_COLLECT_EPISODE_ITEM, 1.0f, EpisodeItemType::CUP_GOLD, "T:gold"},
        {LevelTaskType::TASK_COLLECT_EPISODE_ITEM, 1.0f, EpisodeItemType::CUP_SILVER, "T:silver"},
        {LevelTaskType::TASK_COLLECT_EPISODE_ITEM, 1.0f, EpisodeItemType::CUP_BRONZE, "T:bronze"},
        {LevelTaskType::TASK_COLLECT_EPISODE_ITEM, 1.0f, EpisodeItemType::NONE, "ERROR"},
        {LevelTaskType::TASK_DESTROY, 5.0f, EpisodeItemType::NONE, "T:destroy_items 5"},
        {LevelTaskType::TASK_EVO_BACKFLIP, 2.5f, EpisodeItemType::NONE, "T:perform_backflips 2.5"},
        {LevelTaskType::TASK_EVO_FRONTFLIP, 3.0f, EpisodeItemType::NONE, "T:perform_frontflips 3"},
        {LevelTaskType::TASK_SECURE_DELIVERY, 1.0f, EpisodeItemType::NONE, "T:deliver_piggy"},
        {LevelTaskType::TASK_POLICE_CHASE, 1.0f, EpisodeItemType::NONE, "T:run_police"},
    };
    // A new element for each row means that no row can pass on text or an icon left by the one
    // before it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LevelTask task;
        task.taskType = c.type;
        task.minimalValueToAchieve = c.target;
        task.collectItemType = c.cup;
        auto& element = Make<StartPopupTaskUIController>();
        element.InitTaskUI(task);
        EXPECT_EQ(element.taskText->text(), c.text);
        EXPECT_EQ(element.taskImage->sprite(), Icon(c.type));
    }
    // A term that is not in the table logs a warning, as the last test of this suite shows, so a
    // count of zero confirms that every lookup above succeeded. The "ERROR" row must stay silent
    // too.
    EXPECT_EQ(test_.log().Count(Engine::LogLevel::Warning), 0);
}

TEST_F(PopupTaskUIControllerTest, TheEndPopupReportsEachOutcomeWithItsFigures) {
    struct Case {
        LevelTaskType type;
        bool passed;
        std::string text;
    };
    // Counting kinds show achieved and required figures whatever the outcome: coins read "7/10"
    // both passed and failed. The text thus follows the passed flag and the figures as given and
    // does not work out the outcome from 7 against 10. TASK_EMPTY has one text for both outcomes.
    const Case cases[] = {
        {LevelTaskType::TASK_EMPTY, true, "T:first_level_done"},
        {LevelTaskType::TASK_EMPTY, false, "T:first_level_done"},
        {LevelTaskType::TASK_TIME_LIMIT, true, "T:on_time"},
        {LevelTaskType::TASK_TIME_LIMIT, false, "T:too_late"},
        {LevelTaskType::TASK_COLLECT_COINS, false, "T:collected 7/10"},
        {LevelTaskType::TASK_COLLECT_COINS, true, "T:collected 7/10"},
        {LevelTaskType::TASK_COLLECT_EPISODE_ITEM, true, "T:trophy_collected"},
        {LevelTaskType::TASK_COLLECT_EPISODE_ITEM, false, "T:trophy_failed"},
        {LevelTaskType::TASK_DESTROY, true, "T:destroyed 7/10"},
        {LevelTaskType::TASK_EVO_BACKFLIP, true, "T:backflips_completed 7/10"},
        {LevelTaskType::TASK_EVO_FRONTFLIP, false, "T:frontflips_completed 7/10"},
        {LevelTaskType::TASK_SECURE_DELIVERY, true, "T:piggy_delivered"},
        {LevelTaskType::TASK_SECURE_DELIVERY, false, "T:piggy_failed"},
        {LevelTaskType::TASK_POLICE_CHASE, true, "T:escape"},
        {LevelTaskType::TASK_POLICE_CHASE, false, "T:busted"},
    };
    for (const Case& c : cases) {
        // The outcome is part of the trace because some rows share the same text, for example the
        // two for coins.
        SCOPED_TRACE(c.text + (c.passed ? " passed" : " failed"));
        LevelTaskResult result;
        result.taskType = c.type;
        result.passed = c.passed;
        // The two figures differ, so putting them in the wrong order would show as "10/7".
        result.valueAchieved = 7.0f;
        result.minimalValueToAchieve = 10.0f;
        auto& element = Make<EndPopupTaskUIController>();
        element.InitTaskUI(result);
        EXPECT_EQ(element.taskText->text(), c.text);
        EXPECT_EQ(element.taskImage->sprite(), Icon(c.type));
    }
    EXPECT_EQ(test_.log().Count(Engine::LogLevel::Warning), 0);
}

// Game time stands still here, so the delay before the mark has to run on unscaled time. A delay
// that followed scaled time would never end and the wait below would give up.
TEST_F(PopupTaskUIControllerTest, TheMarkOfAResultAppearsAfterAFifthOfARealSecondWhileFrozen) {
    for (bool passed : {true, false}) {
        SCOPED_TRACE(passed);
        auto& element = Make<EndPopupTaskUIController>();
        // Both marks must be hidden as soon as the element is active, before any result has been
        // given to it.
        EXPECT_FALSE(element.checkedObject->activeSelf());
        EXPECT_FALSE(element.uncheckedObject->activeSelf());

        test_.time().SetTimeScale(0.0f);
        LevelTaskResult result;
        result.taskType = LevelTaskType::TASK_COLLECT_COINS;
        result.passed = passed;
        element.InitTaskUI(result);
        // Taken right after InitTaskUI with no frame in between, so the measured span starts at
        // the call that begins the delay.
        const double start = test_.time().unscaledTime();

        // 0.15 s is still short of a fifth of a second, so neither mark may be visible yet.
        test_.StepSeconds(0.15f);
        EXPECT_FALSE(element.checkedObject->activeSelf());
        EXPECT_FALSE(element.uncheckedObject->activeSelf());

        // Waits for either mark and not just the expected one: a wrong mark ends the wait and is
        // then caught by the last two checks. The assertion stops the test if none appears, since
        // the measured time would mean nothing.
        ASSERT_TRUE(test_.StepUntil(
            [&] { return element.checkedObject->activeSelf() || element.uncheckedObject->activeSelf(); },
            30));
        // The mark can only change when a frame is stepped, so the measured time may miss the
        // constant slightly; 0.04 s leaves room for that.
        EXPECT_NEAR(test_.time().unscaledTime() - start, EndPopupTaskUIController::kStatusDelaySeconds, 0.04);
        EXPECT_EQ(element.checkedObject->activeSelf(), passed);
        EXPECT_EQ(element.uncheckedObject->activeSelf(), !passed);
    }
}

// InitTaskUI accepts a task or a result on both elements, but each supports one of them: the start
// popup takes the task, the end popup the result. The other call must throw and not leave a
// half-filled element.
TEST_F(PopupTaskUIControllerTest, EachElementRefusesTheOtherInitialisationAndUnknownKinds) {
    auto& start = Make<StartPopupTaskUIController>();
    auto& end = Make<EndPopupTaskUIController>();
    EXPECT_THROW(start.InitTaskUI(LevelTaskResult{}), Engine::NotImplementedError);
    EXPECT_THROW(end.InitTaskUI(LevelTask{}), Engine::NotImplementedError);

    // The values -1 and 9 lie just outside the range 0 to 8 that has icons, one on each side. The
    // start popup is tried with the lower and the end popup with the upper.
    LevelTask task;
    task.taskType = static_cast<LevelTaskType>(-1);
    LevelTaskResult result;
    result.taskType = static_cast<LevelTaskType>(9);
    EXPECT_THROW(start.InitTaskUI(task), Engine::ArgumentOutOfRangeError);
    EXPECT_THROW(end.InitTaskUI(result), Engine::ArgumentOutOfRangeError);
}

TEST_F(PopupTaskUIControllerTest, MissingTranslationsShowTheTermAndAreReported) {
    // Replaces the table set by the fixture, so every lookup in this test misses. Other tests are
    // unaffected because each gets a new fixture.
    Engine::Localization::Of(test_.runtime()).SetTable("en", {});
    LevelTask task;
    task.taskType = LevelTaskType::TASK_DESTROY;
    task.minimalValueToAchieve = 5.0f;
    auto& element = Make<StartPopupTaskUIController>();
    element.InitTaskUI(task);
    // The fallback is the bare term: the target 5 is not appended, as the term has no placeholder
    // to hold it.
    EXPECT_EQ(element.taskText->text(), "destroy_items");
    EXPECT_TRUE(test_.log().Contains(Engine::LogLevel::Warning, "\"destroy_items\""));
}

}  // namespace
}  // namespace Tamberlo
