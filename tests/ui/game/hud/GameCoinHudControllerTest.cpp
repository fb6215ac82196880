/*
 * Checks the coin counter shown during a level: it listens to the item channel, counts coins,
 * pulses its animator for a short while and later hands the coins out in chunks. The fixture wires
 * a counter to a channel, a label and an animator with a single bool, and the tests drive it by
 * raising events and stepping frames. The last test leaves all of these out to show that each is
 * optional.
 */
#include "ui/game/hud/GameCoinHudController.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/CollectableType.h"
#include "core/ItemCollectChannel.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Label.h"
#include "support/TestRuntime.h"

namespace Tamberlo {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class GameCoinHudControllerTest : public ::testing::Test {
protected:
    GameCoinHudControllerTest() : test_(kFrame) {
        channel_ = &test_.runtime().assets().Create<ItemCollectChannel>("ItemCollectChannel");
        // The "Collected" bool is what the tests read as the pulse; the empty idle state is
        // enough, since no clip has to play.
        auto controller = std::make_shared<Engine::AnimatorController>();
        controller->AddBool("Collected");
        controller->AddState("Idle", nullptr);

        Engine::GameObject& object = test_.CreateObject("CoinCounter");
        // The object stays inactive until its references are set, because the counter subscribes
        // to the channel when it is enabled.
        object.SetActive(false);
        label_ = &object.AddComponent<Engine::Label>();
        animator_ = &object.AddComponent<Engine::Animator>();
        animator_->SetController(controller);
        counter_ = &object.AddComponent<GameCoinHudController>();
        counter_->coinsValueText = label_;
        counter_->coinsAnimator = animator_;
        counter_->_itemCollectChannel = channel_;
        object.SetActive(true);
    }

    bool Pulsing() const { return animator_->GetBool(GameCoinHudController::_collected); }

    Testing::TestRuntime test_;
    ItemCollectChannel* channel_ = nullptr;
    Engine::Label* label_ = nullptr;
    Engine::Animator* animator_ = nullptr;
    GameCoinHudController* counter_ = nullptr;
};

TEST_F(GameCoinHudControllerTest, CountsOnlyCoinsAndPulsesForThem) {
    EXPECT_EQ(label_->text(), "0");

    struct Case {
        int amount;
        CollectableType kind;
        int expectedCount;
        bool pulses;
    };
    // The counter is shared by all rows, so the expected counts run on: 1 coin, then 5 more, make
    // 6. The other kinds come first because a pulse started by a coin would still be running and
    // hide a wrong one.
    const Case cases[] = {
        {1, CollectableType::EPISODE_ITEM, 0, false},
        {1, CollectableType::NITRO_ITEM, 0, false},
        {1, CollectableType::COIN, 1, true},
        {5, CollectableType::COIN, 6, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        channel_->RaiseEvent(c.amount, c.kind);
        EXPECT_EQ(counter_->collectedCoinsValue, c.expectedCount);
        EXPECT_EQ(label_->text(), std::to_string(c.expectedCount));
        EXPECT_EQ(Pulsing(), c.pulses);
        EXPECT_EQ(counter_->collectedAnimPlaying, c.pulses);
    }
    EXPECT_EQ(counter_->GetGameCoins(), 6);
}

TEST_F(GameCoinHudControllerTest, APulseLastsUntilTwoTenthsOfGameTimeAfterTheLastCoin) {
    channel_->RaiseEvent(1, CollectableType::COIN);
    test_.StepSeconds(0.1f);
    // The second coin comes 0.1 s into the first pulse. Were the time not restarted, the pulse
    // would end about 0.1 s after this coin and miss the lower bound below.
    channel_->RaiseEvent(1, CollectableType::COIN);
    const double lastCoin = test_.time().time();

    ASSERT_TRUE(test_.StepUntil([&] { return !Pulsing(); }, 60));

    const double pulse = test_.time().time() - lastCoin;
    EXPECT_GE(pulse, GameCoinHudController::kPulseSeconds);
    // Time moves in whole frames, so the end may be seen a little late; three frames allow 0.05 s.
    EXPECT_LT(pulse, GameCoinHudController::kPulseSeconds + 3 * kFrame);
    EXPECT_FALSE(counter_->collectedAnimPlaying);
    EXPECT_EQ(counter_->animationTime, 0.0f);
}

TEST_F(GameCoinHudControllerTest, APulseDoesNotEndWhileGameTimeIsFrozen) {
    channel_->RaiseEvent(1, CollectableType::COIN);
    test_.time().SetTimeScale(0.0f);
    // Two seconds of frames would end the pulse many times over if it ran on unscaled time.
    test_.StepSeconds(2.0f);
    EXPECT_TRUE(Pulsing());

    test_.time().SetTimeScale(1.0f);
    test_.StepSeconds(0.3f);
    EXPECT_FALSE(Pulsing());
}

TEST_F(GameCoinHudControllerTest, HandsCoinsOutInChunksNeverBelowZero) {
    struct Case {
        int held;
        int chunk;
        int taken;
        int left;
    };
    // A take is limited to what is held, so 3 coins asked for 5 give 3 and leave 0. A zero or
    // negative chunk takes nothing; otherwise -3 would add coins to the counter.
    const Case cases[] = {{12, 5, 5, 7}, {3, 5, 3, 0}, {0, 5, 0, 0}, {12, -3, 0, 12}, {12, 0, 0, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.held) + " take " + std::to_string(c.chunk));
        counter_->collectedCoinsValue = c.held;
        EXPECT_EQ(counter_->TakeGameCoinsToGlobalCoins(c.chunk), c.taken);
        EXPECT_EQ(counter_->collectedCoinsValue, c.left);
        EXPECT_EQ(label_->text(), std::to_string(c.left));
    }
}

TEST_F(GameCoinHudControllerTest, ListensOnlyWhileEnabled) {
    counter_->SetEnabled(false);
    channel_->RaiseEvent(3, CollectableType::COIN);
    EXPECT_EQ(counter_->collectedCoinsValue, 0);
    // Checks the subscription itself, as an unchanged count alone could also come from a handler
    // that ignores the event.
    EXPECT_TRUE(channel_->ItemCollected.IsEmpty());

    counter_->SetEnabled(true);
    channel_->RaiseEvent(3, CollectableType::COIN);
    EXPECT_EQ(counter_->collectedCoinsValue, 3);
    // Exactly one handler after enabling again, or each coin would be counted twice.
    EXPECT_EQ(channel_->ItemCollected.Count(), 1);
}

TEST(GameCoinHudControllerUnwiredTest, WorksWithoutChannelLabelOrAnimator) {
    Testing::TestRuntime test;
    auto& counter = test.Spawn<GameCoinHudController>("CoinCounter");
    // Called directly because there is no channel to raise the event. Stepping past the pulse's
    // length also runs its end without an animator.
    counter.ItemCollected(2, CollectableType::COIN);
    test.StepSeconds(0.5f);
    EXPECT_EQ(counter.collectedCoinsValue, 2);
    EXPECT_FALSE(counter.collectedAnimPlaying);
    EXPECT_EQ(test.log().Count(Engine::LogLevel::Error), 0) << test.Errors();
}

}  // namespace
}  // namespace Tamberlo
