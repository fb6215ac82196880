/*
 * Checks the element that shows one level task in the heads-up display, from the moment it gets
 * its task to the judgement at the end of the level. InitTaskUI picks the icon and the visible
 * groups and subscribes to the channel that fits the kind; events then move the count, or frames
 * refresh the timer, and FinalizeTaskUI ticks or crosses what can only be judged at the end. The
 * fixture owns the three channels and an animator that counts time alerts. Game state and
 * remaining time are static values that HudStatics resets around each test.
 */
#include "ui/game/hud/LevelTaskUIController.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/DestroyActionChannel.h"
#include "core/EvolutionChannel.h"
#include "core/GameController.h"
#include "core/GameEndResult.h"
#include "core/GameTimerController.h"
#include "core/ItemCollectChannel.h"
#include "core/LevelTask.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/ArgumentOutOfRangeError.h"
#include "engine/core/GameObject.h"
#include "engine/i18n/Localization.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "support/TestRuntime.h"
#include "ui/game/hud/HudTestRig.h"

namespace Tamberlo {
namespace {

constexpr const char* kTinySvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"/>)";
// The icon starts here, so a kind that leaves it alone can be told from one that moves it to the
// centred position.
constexpr glm::vec2 kIconHome{0.0f, -52.0f};

// The current value is left at its default, since the element keeps a count of its own while
// playing.
LevelTask Task(LevelTaskType type, float target) {
    LevelTask task;
    task.taskType = type;
    task.minimalValueToAchieve = target;
    return task;
}

class LevelTaskUIControllerTest : public ::testing::Test {
protected:
    LevelTaskUIControllerTest() {
        auto& assets = test_.runtime().assets();
        items_ = &assets.Create<ItemCollectChannel>("ItemCollectChannel");
        destroys_ = &assets.Create<DestroyActionChannel>("DestroyActionChannel");
        flips_ = &assets.Create<EvolutionChannel>("EvolutionChannel");
        // The order matters: Element() assigns these sprites by index, and the iconIndex column of
        // the kind test uses the same numbers.
        const char* names[] = {"coins", "cup", "destroy", "front", "back", "delivery", "time", "police"};
        for (const char* name : names) sprites_.push_back(std::make_unique<Engine::Sprite>(name, kTinySvg));

        // Every "TimeAlert" enters the alert state once, which the clip's opening event counts.
        auto alert = std::make_shared<Engine::AnimationClip>("Alert", 0.05f);
        alert->AddEvent(0.0f, "alerted", [this](Engine::Animator&) { ++alerts_; });
        auto controller = std::make_shared<Engine::AnimatorController>();
        controller->AddTrigger("TimeAlert");
        controller->AddState("Idle", nullptr);
        controller->AddState("TimeAlert", alert);
        controller->AddAnyStateTransition("TimeAlert").WhenTrigger("TimeAlert");
        // Going back to idle lets a second trigger enter the alert again, so a warning that fired
        // twice would raise the count to 2.
        controller->AddTransition("TimeAlert", "Idle").WhenClipEnds();
        alertController_ = controller;
    }

    Engine::GameObject& Child(Engine::GameObject& parent, const char* name) {
        Engine::GameObject& child = test_.CreateObject(name);
        child.transform().SetParent(&parent.transform(), false);
        return child;
    }

    // Builds a fully wired element but gives it no task, so each test chooses when to call
    // InitTaskUI. The object is inactive during the wiring, so no hook sees half of the
    // references. The tick and both mode groups are not switched off here, which means that a test
    // finding them hidden has seen InitTaskUI do it.
    LevelTaskUIController& Element() {
        Engine::GameObject& root = test_.CreateObject("TaskUI");
        root.SetActive(false);
        root.AddComponent<Engine::Animator>().SetController(alertController_);
        auto& element = root.AddComponent<LevelTaskUIController>();
        element.taskImage = &Child(root, "Icon").AddComponent<Engine::Image>();
        element.taskImage->rectTransform().SetAnchoredPosition(kIconHome);
        element.itemsMode = &Child(root, "ItemsMode");
        element.totalValueText = &Child(*element.itemsMode, "Total").AddComponent<Engine::Label>();
        element.timeMode = &Child(root, "TimeMode");
        element.timerText = &Child(*element.timeMode, "Timer").AddComponent<Engine::Label>();
        element.checkedObject = &Child(root, "Checked");
        element.uncheckedObject = &Child(root, "Unchecked");
        element.uncheckedObject->SetActive(false);
        element.icoCollectCoins = sprites_[0].get();
        element.icoCollectEpisodeItem = sprites_[1].get();
        element.icoDestroy = sprites_[2].get();
        element.icoEvoFrontFlip = sprites_[3].get();
        element.icoEvoBackFlip = sprites_[4].get();
        element.icoSecureDelivery = sprites_[5].get();
        element.icoTimeLimit = sprites_[6].get();
        element.icoPoliceChase = sprites_[7].get();
        element._itemCollectChannel = items_;
        element._destroyActionChannel = destroys_;
        element._evolutionChannel = flips_;
        root.SetActive(true);
        return element;
    }

    // The sum covers all elements alive in the test, so a test that expects an exact number must
    // destroy or unsubscribe earlier ones.
    int Handlers() const {
        return items_->ItemCollected.Count() + destroys_->ItemDestroyed.Count() +
               flips_->EvolutionMade.Count();
    }

    // Each event adds a different power of ten, so the digits of a count tell which events were
    // taken. A front flip task must end at 100000; 110000 would mean that it counted the back flip
    // too.
    void RaiseEverything() {
        items_->RaiseEvent(1, CollectableType::COIN);
        items_->RaiseEvent(10, CollectableType::EPISODE_ITEM);
        items_->RaiseEvent(100, CollectableType::NITRO_ITEM);
        destroys_->RaiseEvent(1000);
        flips_->RaiseEvent(10000, EvolutionType::EVO_BACKFLIP);
        flips_->RaiseEvent(100000, EvolutionType::EVO_FRONTFLIP);
    }

    // Comes before the runtime so that it is destroyed after it, and the settings store stays
    // installed during teardown.
    Testing::HudStatics statics_;
    Testing::TestRuntime test_;
    ItemCollectChannel* items_ = nullptr;
    DestroyActionChannel* destroys_ = nullptr;
    EvolutionChannel* flips_ = nullptr;
    std::vector<std::unique_ptr<Engine::Sprite>> sprites_;
    std::shared_ptr<const Engine::AnimatorController> alertController_;
    int alerts_ = 0;
};

TEST_F(LevelTaskUIControllerTest, ACoinTaskCountsTicksOnceWithTheSoundAndCountsOn) {
    // Made before the element and in this test only, since it installs a real sound manager that
    // its destructor takes out again.
    Testing::SoundProbe sound(test_);
    LevelTask task = Task(LevelTaskType::TASK_COLLECT_COINS, 10.0f);
    LevelTaskUIController& element = Element();

    element.InitTaskUI(task);
    EXPECT_EQ(element.totalValueText->text(), "0/10");
    EXPECT_FALSE(element.checkedObject->activeSelf());
    EXPECT_EQ(element.taskImage->color(), glm::vec4(1.0f));

    for (int i = 0; i < 9; ++i) items_->RaiseEvent(1, CollectableType::COIN);
    EXPECT_EQ(element.totalValueText->text(), "9/10");
    EXPECT_FALSE(element.checkedObject->activeSelf());
    // Nine of ten coins must not play the sound, which guards against a target reached one too
    // early.
    EXPECT_EQ(sound.Playing("TaskCompleted"), 0);

    items_->RaiseEvent(1, CollectableType::COIN);
    EXPECT_EQ(element.totalValueText->text(), "10/10");
    EXPECT_TRUE(element.checkedObject->activeSelf());
    EXPECT_TRUE(element._taskCompleted);
    // Completion fades both the icon and the counter to the same colour, leaving the tick to stand
    // out.
    EXPECT_EQ(element.taskImage->color(), LevelTaskUIController::transparentImage);
    EXPECT_EQ(element.totalValueText->color(), LevelTaskUIController::transparentImage);
    EXPECT_EQ(sound.Playing("TaskCompleted"), 1);

    items_->RaiseEvent(1, CollectableType::COIN);
    EXPECT_EQ(element.totalValueText->text(), "11/10");
    // No frame is stepped after the tenth coin, so the first sound is still playing and a second
    // one would make this 2.
    EXPECT_EQ(sound.Playing("TaskCompleted"), 1);
    EXPECT_EQ(task.currentValue, 0.0f) << "the element keeps its own count";
}

TEST_F(LevelTaskUIControllerTest, TheCounterWritesAnyCountAndTargetAsTheirShortestDecimals) {
    struct Case {
        float start;
        float target;
    };
    const float infinity = std::numeric_limits<float>::infinity();
    // The starts sit where writing a float is delicate. From 16777214 the count goes to 16777215
    // and 16777216 and then stays there, because a float cannot hold 16777217. From 99999 it gains
    // a digit, from -3 it climbs to 0, and at 1e20 adding one changes nothing.
    const Case cases[] = {
        {0.0f, 10.0f},          {-0.0f, 0.0f},          {8.0f, 99999.0f},      {99999.0f, 1000000.0f},
        {16777214.0f, 3.0e7f},  {2.5f, 7.25f},          {-3.0f, 1.0e-3f},      {1.0e20f, infinity},     {3.0e10f, 5.0f},
        {-2.0f, -0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " of " + std::to_string(c.target));
        LevelTask task = Task(LevelTaskType::TASK_COLLECT_COINS, c.target);
        LevelTaskUIController& element = Element();
        element.InitTaskUI(task);
        // Set after InitTaskUI so that the events count on from the chosen start.
        element._currentValue = c.start;
        float count = c.start;
        for (int i = 0; i < 3; ++i) {
            items_->RaiseEvent(1, CollectableType::COIN);
            // Adds in float like the element, so both lose the same precision on large values; an
            // exact sum would differ.
            count += 1.0f;
            EXPECT_EQ(element.totalValueText->text(), Engine::Localization::ShortestDecimal(count) + "/" +
                                                          Engine::Localization::ShortestDecimal(c.target));
        }
        // Removed before the next case, or this element would go on listening to the shared
        // channel.
        test_.runtime().DestroyImmediate(element.gameObject());
    }
}

TEST_F(LevelTaskUIControllerTest, EachKindShowsItsIconAndGroupsAndCountsOnlyItsOwnEvents) {
    struct Case {
        LevelTaskType type;
        int iconIndex;
        bool items;
        bool time;
        bool iconCentred;
        float counted;  // what RaiseEverything adds to this kind's count
        int handlers;
    };
    // Kinds that show neither group have their icon centred. The last two columns belong together:
    // a kind with no handler must still be at 0 after all events were raised.
    const Case cases[] = {
        {LevelTaskType::TASK_COLLECT_COINS, 0, true, false, false, 1.0f, 1},
        {LevelTaskType::TASK_COLLECT_EPISODE_ITEM, 1, false, false, true, 10.0f, 1},
        {LevelTaskType::TASK_DESTROY, 2, true, false, false, 1000.0f, 1},
        {LevelTaskType::TASK_EVO_FRONTFLIP, 3, true, false, false, 100000.0f, 1},
        {LevelTaskType::TASK_EVO_BACKFLIP, 4, true, false, false, 10000.0f, 1},
        {LevelTaskType::TASK_SECURE_DELIVERY, 5, false, false, true, 0.0f, 0},
        {LevelTaskType::TASK_TIME_LIMIT, 6, false, true, false, 0.0f, 0},
        {LevelTaskType::TASK_POLICE_CHASE, 7, false, false, true, 0.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // The target lies above the largest single amount, 100000, so no row completes its task
        // and changes its look halfway.
        LevelTask task = Task(c.type, 1000000.0f);
        LevelTaskUIController& element = Element();
        element.InitTaskUI(task);

        EXPECT_EQ(element.taskImage->sprite(), sprites_[c.iconIndex].get());
        EXPECT_EQ(element.itemsMode->activeSelf(), c.items);
        EXPECT_EQ(element.timeMode->activeSelf(), c.time);
        EXPECT_EQ(element.taskImage->rectTransform().anchoredPosition(),
                  c.iconCentred ? LevelTaskUIController::kCentredIconPosition : kIconHome);
        EXPECT_EQ(element._timerTaskType, c.type == LevelTaskType::TASK_TIME_LIMIT);
        EXPECT_EQ(Handlers(), c.handlers);

        RaiseEverything();
        EXPECT_EQ(element._currentValue, c.counted);
        // The counter text is written even for kinds whose items group is hidden; a time limit is
        // the exception and leaves it empty.
        if (c.type != LevelTaskType::TASK_TIME_LIMIT) {
            EXPECT_EQ(element.totalValueText->text(),
                      Engine::Localization::ShortestDecimal(c.counted) + "/1000000");
        }

        test_.runtime().DestroyImmediate(element.gameObject());
        // Destroying the element must drop its subscription, or the channel would keep a handler
        // to a dead object and the next row would count one too many.
        EXPECT_EQ(Handlers(), 0);
    }
}

TEST_F(LevelTaskUIControllerTest, SubscribesWhenGivenItsTaskNotWhenEnabled) {
    LevelTask task = Task(LevelTaskType::TASK_DESTROY, 5.0f);
    LevelTaskUIController& element = Element();
    EXPECT_EQ(Handlers(), 0) << "enabled but without a task";

    element.InitTaskUI(task);
    // The repeated call is deliberate: without dropping the old subscription first, each destroyed
    // object would count twice.
    element.InitTaskUI(task);
    EXPECT_EQ(Handlers(), 1) << "a second initialisation replaces the first";

    element.SetEnabled(false);
    EXPECT_EQ(Handlers(), 0);
    element.SetEnabled(true);
    // Disabling ends the subscription for good, and only another InitTaskUI brings it back. The
    // event below therefore leaves the count at 0.
    EXPECT_EQ(Handlers(), 0) << "enabling again does not subscribe";
    destroys_->RaiseEvent(2);
    EXPECT_EQ(element._currentValue, 0.0f);

    // An element given its task while disabled counts from then on.
    LevelTaskUIController& dormant = Element();
    dormant.SetEnabled(false);
    // Subscribing does not depend on the enabled flag. The first element has no handler left by
    // now, so this one alone takes the event.
    dormant.InitTaskUI(task);
    destroys_->RaiseEvent(2);
    EXPECT_EQ(dormant._currentValue, 2.0f);
}

TEST_F(LevelTaskUIControllerTest, ATimeLimitShowsTheRemainingTimeAndWarnsOnceAtTenSeconds) {
    LevelTask task = Task(LevelTaskType::TASK_TIME_LIMIT, 60.0f);
    LevelTaskUIController& element = Element();
    element.InitTaskUI(task);
    EXPECT_EQ(element.timerText->text(), "00:00");
    EXPECT_EQ(element.totalValueText->text(), "") << "a time limit has no counter";

    GameTimerController::TIME_REMAINING = 65.0f;
    GameController::SetGameStateValue(GameState::STATE_BEFORE_PLAY);
    // A full second is far longer than the display needs to refresh, so the unchanged text is due
    // to the game state and not to bad timing.
    test_.StepSeconds(1.0f);
    EXPECT_EQ(element.timerText->text(), "00:00") << "no display before play";

    GameController::SetGameStateValue(GameState::STATE_PLAY);
    test_.StepSeconds(0.5f);
    // 65 s are one minute and five seconds.
    EXPECT_EQ(element.timerText->text(), "01:05");

    GameTimerController::TIME_REMAINING = 10.5f;
    test_.StepSeconds(0.5f);
    // The text drops the fraction, so 10.5 s already reads 00:10. The warning looks at the real
    // value and must not fire yet.
    EXPECT_EQ(element.timerText->text(), "00:10");
    EXPECT_FALSE(element.timeAlertAnim);

    // Exactly ten seconds is inside the warning range. The half second also gives the animator
    // time to enter the alert state and run the event that counts it.
    GameTimerController::TIME_REMAINING = 10.0f;
    test_.StepSeconds(0.5f);
    EXPECT_TRUE(element.timeAlertAnim);
    EXPECT_EQ(alerts_, 1);

    GameTimerController::TIME_REMAINING = 3.0f;
    test_.StepSeconds(1.0f);
    EXPECT_EQ(element.timerText->text(), "00:03");
    // Later refreshes are also under ten seconds, so timeAlertAnim has to hold back further
    // triggers.
    EXPECT_EQ(alerts_, 1) << "the warning fires once";
    EXPECT_FALSE(element._taskCompleted) << "the time is judged at the end";
}

TEST_F(LevelTaskUIControllerTest, AShortLimitWarnsAtTheFirstDisplay) {
    LevelTask task = Task(LevelTaskType::TASK_TIME_LIMIT, 8.0f);
    LevelTaskUIController& element = Element();
    element.InitTaskUI(task);
    GameTimerController::TIME_REMAINING = 8.0f;
    GameController::SetGameStateValue(GameState::STATE_PLAY);

    test_.StepSeconds(0.25f);
    // The timer is refreshed at intervals and not on each frame, so after 0.25 s of play the first
    // refresh is still to come.
    EXPECT_EQ(element.timerText->text(), "00:00");
    EXPECT_EQ(alerts_, 0);

    ASSERT_TRUE(test_.StepUntil([&] { return element.timeAlertAnim; }, 10));
    EXPECT_EQ(element.timerText->text(), "00:08");
    // Measured in fixed time: the first display comes about 0.3 s in, give or take 0.05 s.
    EXPECT_NEAR(test_.time().fixedTime(), 0.3, 0.05);
    // The flag is set when the trigger is raised; one more frame lets the animator enter the state
    // and fire the clip's opening event.
    test_.Step();
    EXPECT_EQ(alerts_, 1);
}

TEST_F(LevelTaskUIControllerTest, TheEndTicksOrCrossesTheKindsJudgedAtTheEnd) {
    using Status = GameEndResult::Status;
    struct Case {
        LevelTaskType type;
        Status status;
        float currentValue;
        bool checked;
        bool unchecked;
        bool faded;
    };
    // A time limit follows the result alone. A delivery is ticked by a win, and after a loss only
    // if its value reached 1. A chase lost at 0.5 is crossed and at 1 ticked, although the target
    // is 5, so the target plays no part. Coin and destroy tasks get neither mark here, as they are
    // ticked during play.
    const Case cases[] = {
        {LevelTaskType::TASK_TIME_LIMIT, Status::WIN, 0.0f, true, false, true},
        {LevelTaskType::TASK_TIME_LIMIT, Status::LOSE, 0.0f, false, true, true},
        {LevelTaskType::TASK_SECURE_DELIVERY, Status::WIN, 0.0f, true, false, false},
        {LevelTaskType::TASK_SECURE_DELIVERY, Status::LOSE, 1.0f, true, false, false},
        {LevelTaskType::TASK_SECURE_DELIVERY, Status::LOSE, 0.0f, false, true, false},
        {LevelTaskType::TASK_POLICE_CHASE, Status::LOSE, 0.5f, false, true, false},
        {LevelTaskType::TASK_POLICE_CHASE, Status::LOSE, 1.0f, true, false, false},
        {LevelTaskType::TASK_COLLECT_COINS, Status::LOSE, 0.0f, false, false, false},
        {LevelTaskType::TASK_DESTROY, Status::WIN, 0.0f, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.type)) + " " + ToString(c.status));
        LevelTask task = Task(c.type, 5.0f);
        LevelTaskUIController& element = Element();
        element.InitTaskUI(task);
        // Set after InitTaskUI on purpose: the element reads the caller's task at the end and not
        // a copy, so the task must still be alive when FinalizeTaskUI runs.
        task.currentValue = c.currentValue;
        GameEndResult result;
        result.status = c.status;

        element.FinalizeTaskUI(result);

        EXPECT_EQ(element.checkedObject->activeSelf(), c.checked);
        EXPECT_EQ(element.uncheckedObject->activeSelf(), c.unchecked);
        const glm::vec4 faded = LevelTaskUIController::transparentImage;
        EXPECT_EQ(element.taskImage->color() == faded, c.faded);
        // The timer text is compared for all kinds, which shows that only a time limit fades it.
        EXPECT_EQ(element.timerText->color() == faded, c.faded);
    }
}

TEST_F(LevelTaskUIControllerTest, AKindOutsideTheEnumerationIsRejected) {
    // The value 9 matches none of the kinds in the table above that lists icons and groups.
    LevelTask task = Task(static_cast<LevelTaskType>(9), 1.0f);
    LevelTaskUIController& element = Element();
    EXPECT_THROW(element.InitTaskUI(task), Engine::ArgumentOutOfRangeError);
    // The rejected kind must leave no subscription behind, even though the element stays alive.
    EXPECT_EQ(Handlers(), 0);
}

}  // namespace
}  // namespace Tamberlo
