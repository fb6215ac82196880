/*
 * Builds the HUD on a test canvas, feeds it the way a running level would, and reads back what the
 * player would see. The fixture calls HudBuilder::Build before each of its tests; the tests then
 * raise channel events or set the static game state and timers, step the runtime so that
 * controllers and animators react, and compare labels, states and active flags. Task elements,
 * captions and popup rows come from the templates the build returns, so the tests instantiate
 * those themselves. Several tests also require a log free of warnings, which catches broken wiring
 * that leaves the visible values intact.
 */
#include "content/hud/HudBuilder.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/GameChannels.h"
#include "core/GameController.h"
#include "core/GameSettings.h"
#include "core/GameTimerController.h"
#include "core/LevelTask.h"
#include "core/LevelTaskResult.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/i18n/Localization.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "support/TestRuntime.h"
#include "ui/game/hud/EndGameCoinHudController.h"
#include "ui/game/hud/EndPopupTaskUIController.h"
#include "ui/game/hud/FlipEffectUIController.h"
#include "ui/game/hud/GameCoinHudController.h"
#include "ui/game/hud/HudTestRig.h"
#include "ui/game/hud/LevelTaskUIController.h"
#include "ui/game/hud/StartPopupTaskUIController.h"
#include "ui/game/hud/SurfaceUIController.h"
#include "ui/game/hud/TimeUI.h"

namespace Tamberlo {
namespace {

// Gives each test a fresh runtime with one canvas and a HUD built without a sprite lookup. The
// tests raise events on the same channels the HUD was built with, which is how their input reaches
// it.
class HudBuilderTest : public ::testing::Test {
protected:
    HudBuilderTest() {
        // The channels have to exist before Build, which is handed them for its controllers.
        channels_ = GameChannels::CreateIn(test_.runtime().assets());
        Engine::GameObject& canvas = test_.CreateObject("Canvas");
        canvas.AddComponent<Engine::Canvas>();
        canvas_ = &canvas;
        hud_ = HudBuilder::Build(canvas, channels_);
    }

    // A null parent is allowed and is what the popup tests pass; the task elements and captions go
    // under the HUD's own anchors.
    Engine::GameObject& Instantiate(const Engine::Prefab* prefab, Engine::Transform* parent) {
        return test_.runtime().Instantiate(*prefab, parent);
    }

    // Searches inactive children too, so the animators of hidden marks are covered. A failed
    // ASSERT here leaves only this helper, and the calling test carries on.
    void ExpectValidAnimators(Engine::GameObject& root) {
        for (Engine::Animator* animator : root.GetComponentsInChildren<Engine::Animator>(true)) {
            ASSERT_NE(animator->controller(), nullptr);
            EXPECT_TRUE(animator->controller()->Problems().empty()) << animator->gameObject().name();
        }
    }

    // Declared before the runtime, so it is constructed first and destroyed last, after the HUD
    // objects are gone.
    Testing::HudStatics statics_;
    Testing::TestRuntime test_;
    GameChannels channels_;
    // This pointer and those inside hud_ refer to objects of test_'s runtime and own nothing, so
    // they must not be used beyond it.
    Engine::GameObject* canvas_ = nullptr;
    HudBuilder::Hud hud_;
};

TEST_F(HudBuilderTest, BuildsEveryPartTheDirectorNeedsAndRegistersTheTemplates) {
    EXPECT_NE(hud_.root, nullptr);
    EXPECT_NE(hud_.coinCounter, nullptr);
    EXPECT_NE(hud_.clock, nullptr);
    EXPECT_NE(hud_.timeUI, nullptr);
    EXPECT_NE(hud_.tasksGrid, nullptr);
    EXPECT_NE(hud_.effectsAnchor, nullptr);
    EXPECT_NE(hud_.surface, nullptr);
    const Engine::Resources& resources = test_.runtime().resources();
    // Compares addresses: loading by path has to give the very prefab held in hud_.templates, so
    // both ways of reaching a template lead to one object.
    EXPECT_EQ(resources.Load(HudBuilder::kLevelTaskUIPath), hud_.templates.levelTaskUI);
    EXPECT_EQ(resources.Load(HudBuilder::kBackFlipEffectPath), hud_.templates.backFlipEffect);
    EXPECT_EQ(resources.Load(HudBuilder::kFrontFlipEffectPath), hud_.templates.frontFlipEffect);
    EXPECT_EQ(resources.Load(HudBuilder::kStartPopupTaskUIPath), hud_.templates.startPopupTaskUI);
    EXPECT_EQ(resources.Load(HudBuilder::kEndPopupTaskUIPath), hud_.templates.endPopupTaskUI);
    // Read before any frame has run, so this is the text the clock is built with.
    EXPECT_EQ(hud_.timeUI->clockText->text(), "00:00");
    ExpectValidAnimators(*hud_.root);

    // Half a second of frames lets the controllers start and update before the log is read, as
    // some complaints can only arise there.
    test_.StepSeconds(0.5f);
    EXPECT_EQ(test_.log().Count(Engine::LogLevel::Error), 0) << test_.Errors();
    EXPECT_EQ(test_.log().Count(Engine::LogLevel::Warning), 0);
}

// Compares the world corners of five HUD parts with the region each must stay inside, after one
// frame has run.
TEST_F(HudBuilderTest, EveryElementLiesOnTheScreenWhereThePlayerLooks) {
    test_.Step();
    struct Case {
        Engine::GameObject* object;
        glm::vec2 minCorner;  // the region of the 1920 x 1080 canvas it must stay in
        glm::vec2 maxCorner;
    };
    // The coordinates grow to the right and upwards, so 1440 and 810 mark the last quarter of the
    // width and the top quarter of the height. The clock's range from 660 to 1260 is centred on
    // 960, the middle of the screen.
    const Case cases[] = {
        {&hud_.coinCounter->gameObject(), {1440.0f, 810.0f}, {1920.0f, 1080.0f}},
        {hud_.clock, {660.0f, 810.0f}, {1260.0f, 1080.0f}},
        {&hud_.tasksGrid->gameObject(), {0.0f, 300.0f}, {480.0f, 1080.0f}},
        {&hud_.surface->gameObject(), {1440.0f, 700.0f}, {1920.0f, 1080.0f}},
        {&hud_.effectsAnchor->gameObject(), {0.0f, 0.0f}, {1920.0f, 1080.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object->name());
        // Each of the corners is tested, so an element that only partly leaves its region fails
        // too.
        for (glm::vec2 corner : Engine::RectTransform::Of(*c.object).GetWorldCorners()) {
            EXPECT_GE(corner.x, c.minCorner.x);
            EXPECT_GE(corner.y, c.minCorner.y);
            EXPECT_LE(corner.x, c.maxCorner.x);
            EXPECT_LE(corner.y, c.maxCorner.y);
        }
    }
}

// The label is checked straight after the event, with no frame in between, while the animator
// needs a step before it enters Collected. Half a second later it must be back in Idle by itself.
TEST_F(HudBuilderTest, TheCoinCounterCountsAndPulsesFromTheChannel) {
    channels_.itemCollect->RaiseEvent(3, CollectableType::COIN);
    EXPECT_EQ(hud_.coinCounter->coinsValueText->text(), "3");
    test_.Step();
    EXPECT_TRUE(hud_.coinCounter->coinsAnimator->IsInState("Collected"));
    test_.StepSeconds(0.5f);
    EXPECT_TRUE(hud_.coinCounter->coinsAnimator->IsInState("Idle"));
    EXPECT_EQ(test_.log().Count(Engine::LogLevel::Warning), 0);
}

TEST_F(HudBuilderTest, TheClockRunsDuringPlay) {
    GameController::SetGameStateValue(GameState::STATE_PLAY);
    // 75 seconds are one full minute and 15 more, so both fields of the clock are put to use.
    GameTimerController::TIME_ELAPSED = 75.0f;
    test_.Step(3);
    EXPECT_EQ(hud_.timeUI->clockText->text(), "01:15");
}

// Takes a coin task and a time limit through their whole life on the HUD: set-up, progress, the
// low-time warning, the final mark, and their places in the stack.
TEST_F(HudBuilderTest, TheTaskElementTemplateCountsWarnsAndFinishes) {
    LevelTask coins;
    coins.taskType = LevelTaskType::TASK_COLLECT_COINS;
    coins.minimalValueToAchieve = 10.0f;
    LevelTask limit;
    limit.taskType = LevelTaskType::TASK_TIME_LIMIT;
    limit.minimalValueToAchieve = 30.0f;

    // Both elements go under the tasks grid, because the last part of the test compares their
    // positions there.
    auto* coinElement =
        Instantiate(hud_.templates.levelTaskUI, hud_.tasksGrid).GetComponent<LevelTaskUIController>();
    auto* limitElement =
        Instantiate(hud_.templates.levelTaskUI, hud_.tasksGrid).GetComponent<LevelTaskUIController>();
    ASSERT_NE(coinElement, nullptr);
    ASSERT_NE(limitElement, nullptr);
    ExpectValidAnimators(coinElement->gameObject());
    // The tasks are set before the coins are raised, so that the 3 is counted against the target
    // of 10 and shown as 3/10.
    coinElement->InitTaskUI(coins);
    limitElement->InitTaskUI(limit);

    channels_.itemCollect->RaiseEvent(3, CollectableType::COIN);
    EXPECT_EQ(coinElement->totalValueText->text(), "3/10");
    // A coin task shows the items half of the template and hides the time half. Neither mark may
    // be visible until the task is finalized.
    EXPECT_TRUE(coinElement->itemsMode->activeInHierarchy());
    EXPECT_FALSE(coinElement->timeMode->activeInHierarchy());
    EXPECT_FALSE(coinElement->checkedObject->activeInHierarchy());
    EXPECT_FALSE(coinElement->uncheckedObject->activeInHierarchy());

    GameController::SetGameStateValue(GameState::STATE_PLAY);
    // Nine seconds left must show as 00:09 and also bring on the warning; the frames that follow
    // give the animator time to change state.
    GameTimerController::TIME_REMAINING = 9.0f;
    test_.StepSeconds(0.4f);
    EXPECT_EQ(limitElement->timerText->text(), "00:09");
    EXPECT_TRUE(limitElement->taskUIAnimator->IsInState("TimeAlert"));

    GameEndResult lost;
    lost.status = GameEndResult::Status::LOSE;
    // Finalizing with a lost result is what reveals the unchecked mark on the time limit.
    limitElement->FinalizeTaskUI(lost);
    EXPECT_TRUE(limitElement->uncheckedObject->activeInHierarchy());

    // The stack lays the elements out one below the other.
    test_.Step();
    // Index 1 is one of the two upper corners, so these are the top edges of the elements.
    const float firstTop = Engine::RectTransform::Of(coinElement->gameObject()).GetWorldCorners()[1].y;
    const float secondTop = Engine::RectTransform::Of(limitElement->gameObject()).GetWorldCorners()[1].y;
    // Heights grow upwards, so the second element needs the smaller value: with the first top at
    // 900, the second must be under 750. Elements placed on top of each other would fail.
    EXPECT_LT(secondTop, firstTop - 150.0f);
    EXPECT_EQ(test_.log().Count(Engine::LogLevel::Warning), 0);
    EXPECT_EQ(test_.log().Count(Engine::LogLevel::Error), 0) << test_.Errors();
}

TEST_F(HudBuilderTest, TheFlipCaptionsAndPopupElementTemplatesAreWired) {
    for (const Engine::Prefab* caption : {hud_.templates.backFlipEffect, hud_.templates.frontFlipEffect}) {
        auto* flip =
            Instantiate(caption, &hud_.effectsAnchor->transform()).GetComponent<FlipEffectUIController>();
        ASSERT_NE(flip, nullptr);
        // The count is shown as X2 inside a rich-text colour tag, and text() returns the raw
        // string with that tag still in it.
        flip->SetText("FLIP", 2);
        EXPECT_EQ(flip->effectText->text(), "FLIP");
        EXPECT_EQ(flip->flipCountText->text(), "<color=#ffff40>X2</color>");
    }

    // The test supplies its own sentence, so the result does not depend on the shipped tables. The
    // target 5.0 must go into the placeholder as 5, without decimals.
    Engine::Localization::Of(test_.runtime()).SetTable("en", {{"destroy_items", "Smash {0} objects"}});
    LevelTask destroy;
    destroy.taskType = LevelTaskType::TASK_DESTROY;
    destroy.minimalValueToAchieve = 5.0f;
    auto* start =
        Instantiate(hud_.templates.startPopupTaskUI, nullptr).GetComponent<StartPopupTaskUIController>();
    ASSERT_NE(start, nullptr);
    start->InitTaskUI(destroy);
    EXPECT_EQ(start->taskText->text(), "Smash 5 objects");

    auto* end = Instantiate(hud_.templates.endPopupTaskUI, nullptr).GetComponent<EndPopupTaskUIController>();
    ASSERT_NE(end, nullptr);
    // Both marks start switched off in the template, so the tick seen later can only come from
    // InitTaskUI and the frames after it.
    EXPECT_FALSE(end->checkedObject->activeSelf());
    EXPECT_FALSE(end->uncheckedObject->activeSelf());
    LevelTaskResult result;
    result.taskType = LevelTaskType::TASK_POLICE_CHASE;
    result.passed = true;
    end->InitTaskUI(result);
    test_.StepSeconds(0.3f);
    EXPECT_TRUE(end->checkedObject->activeSelf());
    EXPECT_FALSE(end->uncheckedObject->activeSelf());
}

TEST_F(HudBuilderTest, TheEndPopupTotalStartsBelowTheSavedCoinsByTheLevelsCoins) {
    // Passes the difference up to 480, so the saved total comes to 480 whatever it was: with 100
    // saved, the argument is 380. Taking off the level's 30 coins gives the 450 expected below.
    GameSettings::SetCoins(480 - GameSettings::GetCoins());
    hud_.coinCounter->collectedCoinsValue = 30;
    Engine::GameObject& totalCoins = test_.CreateObject("TotalCoins");
    // The object is inactive while its controller is built and wired, and is switched on only
    // afterwards, so activation finds the fields already filled. The label is then read without
    // stepping a frame.
    totalCoins.SetActive(false);
    totalCoins.transform().SetParent(&canvas_->transform(), false);
    EndGameCoinHudController& total = HudBuilder::BuildEndGameCoins(totalCoins);
    totalCoins.SetActive(true);

    EXPECT_EQ(total.coinsValueText->text(), "450");
    auto* animator = totalCoins.GetComponent<Engine::Animator>();
    ASSERT_NE(animator, nullptr);
    animator->SetBool("Collected", true);
    test_.Step();
    EXPECT_TRUE(animator->IsInState("Collected"));
    EXPECT_EQ(test_.log().Count(Engine::LogLevel::Warning), 0);
}

// Uses its own runtime instead of the fixture, whose HUD is already built without a lookup by the
// time a test body starts.
TEST(HudBuilderArtTest, TheElementsTakeTheirPicturesFromTheArt) {
    Testing::TestRuntime test;
    const GameChannels channels = GameChannels::CreateIn(test.runtime().assets());
    std::map<std::string, std::unique_ptr<Engine::Sprite>, std::less<>> art;
    // Makes a small sprite the first time a name is asked for and returns the same pointer from
    // then on. The map thus keeps the sprites alive and also records which names were requested.
    const HudBuilder::SpriteLookup lookup = [&](std::string_view name) -> const Engine::Sprite* {
        auto& sprite = art[std::string(name)];
        if (!sprite)
            sprite = std::make_unique<Engine::Sprite>(
                std::string(name), R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"/>)");
        return sprite.get();
    };
    Engine::GameObject& canvas = test.CreateObject("Canvas");
    canvas.AddComponent<Engine::Canvas>();
    const HudBuilder::Hud hud = HudBuilder::Build(canvas, channels, lookup);

    auto* element = test.runtime()
                        .Instantiate(*hud.templates.levelTaskUI, hud.tasksGrid)
                        .GetComponent<LevelTaskUIController>();
    ASSERT_NE(element, nullptr);
    LevelTask cup;
    cup.taskType = LevelTaskType::TASK_COLLECT_EPISODE_ITEM;
    element->InitTaskUI(cup);
    // at() throws if the name was never looked up, whereas the index operator would quietly add an
    // empty entry and compare with null.
    EXPECT_EQ(element->taskImage->sprite(), art.at("task_cup").get());
    ASSERT_NE(element->checkedObject->GetComponent<Engine::Image>(), nullptr);
    EXPECT_EQ(element->checkedObject->GetComponent<Engine::Image>()->sprite(), art.at("ui_tick").get());

    auto* end = test.runtime()
                    .Instantiate(*hud.templates.endPopupTaskUI, nullptr)
                    .GetComponent<EndPopupTaskUIController>();
    // The result keeps its defaults, which must lead to the empty task picture rather than to
    // none.
    LevelTaskResult finish;
    end->InitTaskUI(finish);
    EXPECT_EQ(end->taskImage->sprite(), art.at("task_empty").get());
    EXPECT_EQ(end->uncheckedObject->GetComponent<Engine::Image>()->sprite(), art.at("ui_cross").get());
    // These pictures are not traced to an element; being a key in the map proves that the lookup
    // was called with the name.
    for (const char* name : {"task_time", "task_coins", "task_destroy", "task_backflip", "task_frontflip",
                             "task_delivery", "task_police", "ui_panel", "coin"})
        EXPECT_TRUE(art.count(name)) << name;
}

// Nothing in the fixture adds a GameController object, so this frame runs the surface part without
// one. Reading activeSelf demands that each decoration is itself off, not merely hidden by a
// parent.
TEST_F(HudBuilderTest, WithoutAGameControllerNoDecorationIsShown) {
    test_.Step();
    for (Engine::GameObject* surface : {hud_.surface->surfaceE01, hud_.surface->surfaceE02,
                                        hud_.surface->surfaceE03, hud_.surface->surfaceE04})
        EXPECT_FALSE(surface->activeSelf());
}

}  // namespace
}  // namespace Tamberlo
