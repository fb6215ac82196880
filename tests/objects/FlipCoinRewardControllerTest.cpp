/*
 * Checks that a reward pays its coins one after another, at the right times and at the reward
 * holder's position. Reward builds a coin prefab and a holder that uses it; the prefab notes every
 * coin built in coins, and a channel listener adds a Seen entry for the newest coin when a
 * collection is announced. The rig's items recorder supplies the times and counts that the tests
 * compare. Sequences are started through GenerateReward or by running GenerateRewardDelayed on
 * another behaviour.
 */
#include "objects/FlipCoinRewardController.h"

#include <gtest/gtest.h>

#include "objects/ObjectTestRig.h"

namespace Tamberlo::Testing {
namespace {

using Engine::LogLevel;

class FlipCoinRewardControllerTest : public ObjectTestRig {
protected:
    /// Where each reward coin stood and whether it was frozen, read when its collection is announced.
    struct Seen {
        glm::vec3 position;
        bool frozen;
        // True when the coin has no parent, so it neither moves with the reward holder nor hangs
        // below it.
        bool underTheRoot;
    };
    std::vector<Engine::Ref<Engine::GameObject>> coins;
    std::vector<Seen> seen;

    // Each call replaces coinPrefab_ and destroys the previous prefab, so a holder from an earlier
    // call must no longer build coins from the one it was given.
    FlipCoinRewardController& Reward(glm::vec3 at) {
        coinPrefab_ = std::make_unique<Engine::Prefab>("RewardCoin", [this](Engine::GameObject& root) {
            Engine::GameObject& body = root.scene().CreateGameObject("Body");
            body.transform().SetParent(&root.transform(), false);
            body.AddComponent<Engine::Rigidbody2D>().SetBodyType(Engine::RigidbodyType2D::Kinematic);
            auto& circle = body.AddComponent<Engine::CircleCollider2D>();
            circle.SetRadius(0.35f);
            circle.SetIsTrigger(true);
            body.AddComponent<ItemColliderController>();
            auto& collectable = root.AddComponent<CollectableController>();
            collectable._channel = channels.itemCollect;
            collectable.collectableObject = &body;
            // The builder runs for every instantiated coin, so coins keeps creation order and its
            // last entry is the newest coin.
            coins.emplace_back(&root);
        });
        // Subscribes once per test even if Reward is called again, since a second listener would
        // add two Seen entries per coin. The newest coin is taken for the announced one, which
        // holds as long as a coin is collected before the next is built.
        if (!listening_) channels.itemCollect->ItemCollected.AddFunction(this, [this](int, CollectableType) {
            Engine::GameObject* coin = coins.back().get();
            ASSERT_NE(coin, nullptr);
            auto* collectable = coin->GetComponent<CollectableController>();
            seen.push_back({coin->transform().position(), collectable->freezePositionX && collectable->freezeRotationZ,
                            coin->transform().parent() == nullptr});
        });
        listening_ = true;
        Engine::GameObject& holder = t.CreateObject("Director");
        holder.transform().SetPosition(at);
        auto& reward = holder.AddComponent<FlipCoinRewardController>();
        reward.coinPrefab = coinPrefab_.get();
        return reward;
    }

    void TearDown() override {
        // The listener captures this fixture, so it is removed before the rig is torn down.
        channels.itemCollect->ItemCollected.RemoveFunction(this);
        ObjectTestRig::TearDown();
    }

private:
    std::unique_ptr<Engine::Prefab> coinPrefab_;
    bool listening_ = false;
};

TEST_F(FlipCoinRewardControllerTest, ThreeCoinsComeAfterTheDelaySpacedByAFrameAndTheCoinDelay) {
    FlipCoinRewardController& reward = Reward({4.0f, 2.0f, 0.0f});
    const double start = runtime().time().time();
    reward.GenerateReward(0.5f, 3);
    t.StepSeconds(2.0f);

    ASSERT_EQ(items.collections.size(), 3u);
    ASSERT_EQ(coins.size(), 3u);
    const double frame = t.loop().frameSeconds();
    // The first coin comes one to two frames after the delay: with a 0.02 s frame, between 0.52 s
    // and 0.54 s. The small tolerance absorbs rounding.
    EXPECT_GE(items.collections[0].time - start, 0.5 + frame - 1e-6);
    EXPECT_LE(items.collections[0].time - start, 0.5 + 2.0 * frame + 1e-6);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(items.collections[i].amount, 1);
        EXPECT_EQ(items.collections[i].type, CollectableType::COIN);
        EXPECT_EQ(seen[i].position, glm::vec3(4.0f, 2.0f, 0.0f));
        EXPECT_TRUE(seen[i].frozen);
        EXPECT_TRUE(seen[i].underTheRoot);
        if (i == 0) continue;
        const double gap = items.collections[i].time - items.collections[i - 1].time;
        // The test sets no coin delay, so 0.1 s is the controller's own value. With a 0.02 s frame
        // the gap lies between 0.12 s and 0.14 s.
        EXPECT_GE(gap, 0.1 + frame - 1e-6);
        EXPECT_LE(gap, 0.1 + 2.0 * frame + 1e-6);
    }
    EXPECT_EQ(sounds.names, std::vector<std::string>(3, RecordingSounds::kCoin));
    EXPECT_EQ(t.log().Count(LogLevel::Error), 0) << t.Errors();
}

TEST_F(FlipCoinRewardControllerTest, SequencesRunSideBySideOnAnyBehaviourAndUseTheAuthoredDelay) {
    FlipCoinRewardController& reward = Reward({0.0f, 0.0f, 0.0f});
    reward.coinGenerationDelay = 0.5f;
    reward.OnCreate();
    reward.GenerateReward(0.0f, 2);
    reward.GenerateReward(0.0f, 2);
    auto& director = t.Spawn<Engine::Behaviour>("Director");
    // The third sequence runs as a routine of another behaviour and must keep the same pace as the
    // two the controller starts itself.
    director.StartRoutine(reward.GenerateRewardDelayed(0.0f, 2));
    t.Step(2);
    EXPECT_EQ(items.collections.size(), 3u) << "every sequence pays its first coin at once";
    // At the default 0.1 s the second coins would already have come by now. After 0.7 s in total
    // the 0.5 s delay has passed, and three sequences of two coins make six.
    t.StepSeconds(0.3f);
    EXPECT_EQ(items.collections.size(), 3u) << "the authored 0.5 s delay was not used";
    t.StepSeconds(0.4f);
    EXPECT_EQ(items.collections.size(), 6u);
}

TEST_F(FlipCoinRewardControllerTest, AVehicleTouchingARewardCoinBeforeItIsCollectedCountsItOnce) {
    // The vehicle rests exactly where the coins appear, so touch and reward can both try to
    // collect the same coin; two coins must still give two collections.
    Mover("Vehicle", {0.0f, 0.0f}, {0.0f, 0.0f});
    FlipCoinRewardController& reward = Reward({0.0f, 0.0f, 0.0f});
    reward.GenerateReward(0.0f, 2);
    t.StepSeconds(1.0f);
    EXPECT_EQ(items.collections.size(), 2u);
    EXPECT_EQ(t.log().Count(LogLevel::Error), 0) << t.Errors();
}

TEST_F(FlipCoinRewardControllerTest, ASequenceRunByAnotherBehaviourEndsWhenTheRewardControllerIsGone) {
    FlipCoinRewardController& reward = Reward({0.0f, 0.0f, 0.0f});
    auto& director = t.Spawn<Engine::Behaviour>("GameScene");
    const Engine::RoutineHandle sequence = director.StartRoutine(reward.GenerateRewardDelayed(0.0f, 5));
    t.Step(2);
    ASSERT_EQ(items.collections.size(), 1u);
    // The director owns the routine and lives on, so the sequence itself has to notice that its
    // controller is gone. Four of the five coins are still unpaid at this point and must never
    // come.
    runtime().Destroy(reward.gameObject());
    t.StepSeconds(1.0f);
    EXPECT_EQ(items.collections.size(), 1u);
    EXPECT_FALSE(sequence.running());
    EXPECT_EQ(t.log().Count(LogLevel::Error), 0) << t.Errors();
}

TEST_F(FlipCoinRewardControllerTest, NoCoinsForZeroOrNegativeCounts) {
    FlipCoinRewardController& reward = Reward({0.0f, 0.0f, 0.0f});
    reward.GenerateReward(0.0f, 0);
    reward.GenerateReward(0.0f, -2);
    t.StepSeconds(0.5f);
    // Checking coins as well shows that no coin was even built, not just that none was collected.
    EXPECT_TRUE(coins.empty());
    EXPECT_TRUE(items.collections.empty());
}

TEST_F(FlipCoinRewardControllerTest, ABrokenCoinTemplateIsReportedAndPaysNothing) {
    struct Case {
        const char* name;
        bool noTemplate;
        const char* error;
    };
    const Case cases[] = {
        {"no template", true, "FlipCoinRewardController on 'Director' has no coin template"},
        {"not a collectable", false, "Coin template 'Plain' has no CollectableController"},
    };
    // The empty builder gives a template without a CollectableController. It is declared outside
    // the loop so that it outlives the sequence using it.
    const Engine::Prefab plain("Plain", [](Engine::GameObject&) {});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        t.log().Clear();
        FlipCoinRewardController& reward = Reward({0.0f, 0.0f, 0.0f});
        reward.coinPrefab = c.noTemplate ? nullptr : &plain;
        reward.GenerateReward(0.0f, 3);
        t.StepSeconds(0.5f);
        EXPECT_TRUE(items.collections.empty());
        // Three coins were asked for but exactly one error is expected, so the sequence must stop
        // at the first failure instead of repeating it per coin.
        EXPECT_EQ(t.log().Texts(LogLevel::Error), std::vector<std::string>{c.error});
        // The clone made from the unusable template must not be left in the scene.
        EXPECT_EQ(runtime().Find("Plain(Clone)"), nullptr);
    }
}

}  // namespace
}  // namespace Tamberlo::Testing
