/*
 * Checks what happens when an item is collected: the report to the game, the sounds, the animator
 * flag, the disabled collider, and the removal of the item, which for a coin comes after a flight
 * to a corner of the view. The rig records reports in items and sounds in sounds, and t steps the
 * frames. Items are collected either by a moving body tagged "Vehicle" or by calling
 * ItemCollectedExternally directly. The camera size in GameSettings and the game state are static,
 * so the tests that depend on them set them up before collecting.
 */
#include "objects/CollectableController.h"

#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/ArgumentOutOfRangeError.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/RigidbodyConstraints2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemShared.h"
#include "level/ObjectPool.h"
#include "objects/ParticleEffectPools.h"
#include "objects/ObjectTestRig.h"

namespace Tamberlo::Testing {
namespace {

using Engine::LogLevel;

class CollectableControllerTest : public ObjectTestRig {
protected:
    /// Local positions of a flying coin, one per frame, until the coin is gone (at most maxSeconds).
    std::vector<glm::vec3> Flight(Engine::GameObject& coin, float maxSeconds = 1.5f) {
        // Samples are local positions, so they follow the parent the coin has during its flight.
        // The Ref turns empty once the coin is destroyed, and it is checked again after the step
        // because the coin may vanish in that very frame.
        std::vector<glm::vec3> samples;
        Engine::Ref<Engine::GameObject> ref(&coin);
        const double start = runtime().time().time();
        while (ref && runtime().time().time() - start < maxSeconds) {
            t.Step();
            if (ref) samples.push_back(ref->transform().localPosition());
        }
        // An EXPECT, because the ASSERT macros return without a value and cannot be used in a
        // function that returns the samples.
        EXPECT_FALSE(ref) << "the coin was not removed after its flight";
        return samples;
    }

    /// Checks that every sample lies on the straight way from `from` to `to`, in order, ending near `to`.
    static void ExpectStraightFlight(const std::vector<glm::vec3>& samples, glm::vec3 from, glm::vec3 to) {
        ASSERT_FALSE(samples.empty());
        const glm::vec3 way = to - from;
        float previous = 0.0f;
        for (const glm::vec3& p : samples) {
            // Projects the sample onto the way: 0 at the start, 1 at the target. From (0,0,0) to
            // (10,0,0), a coin at (4,0,0) gives 40 / 100 = 0.4. The two ends must differ, or this
            // divides by zero.
            const float progress = glm::dot(p - from, way) / glm::dot(way, way);
            EXPECT_GE(progress, previous - 1e-4f);
            EXPECT_LE(progress, 1.0f + 1e-4f);
            // The projection alone would accept a coin beside the line, so the point at that
            // progress is rebuilt and compared with the sample.
            const glm::vec3 expected = from + way * progress;
            EXPECT_NEAR(p.x, expected.x, 1e-3f);
            EXPECT_NEAR(p.y, expected.y, 1e-3f);
            EXPECT_NEAR(p.z, expected.z, 1e-3f);
            previous = progress;
        }
        // The coin is gone in the frame in which it would arrive, so the last sample may lie
        // slightly short of 1.
        EXPECT_GT(previous, 0.97f) << "the coin stopped short of its target";
    }

    static const Engine::Prefab& Sparkle() {
        // Static, because the controller keeps only a pointer to the prefab, which therefore has
        // to outlive the coins that use it.
        static const Engine::Prefab sparkle("Sparkle", [](Engine::GameObject&) {});
        return sparkle;
    }
};

TEST_F(CollectableControllerTest, VehicleTouchCollectsTheCoinOnceEvenWithTwoCollidersInOneStep) {
    Item coin = MakeItem(CollectableType::COIN, {0.0f, 0.0f});
    Engine::GameObject& vehicle = Mover("Vehicle", {-3.0f, 0.0f}, {10.0f, 0.0f}, true);
    ASSERT_TRUE(t.StepUntil([&] { return !items.collections.empty(); }, 60));
    // One more step after the first report, so that a second contact arriving a little later would
    // be counted as well.
    t.Step();

    ASSERT_EQ(items.collections.size(), 1u);
    EXPECT_EQ(items.collections[0].amount, 1);
    EXPECT_EQ(items.collections[0].type, CollectableType::COIN);
    EXPECT_EQ(sounds.names, std::vector<std::string>{RecordingSounds::kCoin});
    EXPECT_TRUE(coin.controller->IsCollected());
    EXPECT_FALSE(coin.controller->rg2d) << "the coin's body was not removed";
    EXPECT_EQ(coin.body->GetComponent<Engine::Rigidbody2D>(), nullptr);
    EXPECT_FALSE(coin.body->GetComponent<Engine::Collider2D>()->enabled());
    EXPECT_TRUE(coin.animator->GetBool("Collected"));

    // Tries the two other ways to collect the coin again: the direct call, and the vehicle driving
    // back through its place. Neither may add a report or a sound.
    coin.controller->ItemCollectedExternally();
    vehicle.GetComponent<Engine::Rigidbody2D>()->SetVelocity({-10.0f, 0.0f});
    t.StepSeconds(0.5f);
    EXPECT_EQ(items.collections.size(), 1u);
    EXPECT_EQ(sounds.names.size(), 1u);
    EXPECT_EQ(t.log().Count(LogLevel::Error), 0) << t.Errors();
}

TEST_F(CollectableControllerTest, OnlyTheVehicleCollects) {
    float x = 0.0f;
    for (const char* tag : {"Enemy", "Ground", "Coin", "Untagged"}) {
        SCOPED_TRACE(tag);
        // Each pair gets its own stretch of 50 units. A mover covers about 6 in 0.6 seconds, from
        // 3 before the coin to 3 past it, so it passes its own coin and does not reach the next.
        x += 50.0f;
        Item coin = MakeItem(CollectableType::COIN, {x, 0.0f});
        Mover(tag, {x - 3.0f, 0.0f}, {10.0f, 0.0f});
        t.StepSeconds(0.6f);
        EXPECT_FALSE(coin.controller->IsCollected());
        EXPECT_TRUE(coin.body->GetComponent<Engine::Collider2D>()->enabled());
    }
    EXPECT_TRUE(items.collections.empty());
    EXPECT_TRUE(sounds.names.empty());
}

TEST_F(CollectableControllerTest, CollectsInEveryGameState) {
    float x = 0.0f;
    for (GameState state : {GameState::STATE_UNKNOWN, GameState::STATE_BEFORE_PLAY, GameState::STATE_PAUSED,
                            GameState::STATE_ENDED}) {
        SCOPED_TRACE(ToString(state));
        x += 50.0f;
        GameController::SetGameStateValue(state);
        // The recorded reports add up over the loop, so each state is judged by the increase of
        // one and not by the total.
        const std::size_t before = items.collections.size();
        MakeItem(CollectableType::COIN, {x, 0.0f});
        Mover("Vehicle", {x - 3.0f, 0.0f}, {10.0f, 0.0f});
        t.StepSeconds(0.6f);
        EXPECT_EQ(items.collections.size(), before + 1);
    }
}

TEST_F(CollectableControllerTest, NitroAndCupsAnnounceTheirTypeSoundInOrderAndLeaveAfterTwoSeconds) {
    struct Case {
        const char* name;
        CollectableType type;
        bool withAnimator;
        std::vector<std::string> sounds;
        // Null for the item without an animator, in which case the flag checks are skipped but
        // sounds, report and removal must be the same.
        const char* animatorBool;
    };
    const Case cases[] = {
        {"nitro", CollectableType::NITRO_ITEM, true, {RecordingSounds::kCoin, "Nitro"}, "Collected"},
        {"cup", CollectableType::EPISODE_ITEM, true, {RecordingSounds::kCoin, "Trophy", "Fireworks"}, "Cup_Collected"},
        {"cup without animator", CollectableType::EPISODE_ITEM, false,
         {RecordingSounds::kCoin, "Trophy", "Fireworks"}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both recorders are shared by the cases, and the exact comparisons below need them to be
        // empty at the start of each one.
        items.collections.clear();
        sounds.names.clear();
        Engine::GameObject& parent = t.CreateObject("Anchor");
        Item item = MakeItem(c.type, {3.0f, 4.0f}, c.withAnimator, &parent.transform());
        Engine::Ref<Engine::GameObject> root(item.root);

        item.controller->ItemCollectedExternally();
        ASSERT_EQ(items.collections.size(), 1u);
        EXPECT_EQ(items.collections[0].amount, 1);
        EXPECT_EQ(items.collections[0].type, c.type);
        EXPECT_EQ(sounds.names, c.sounds);
        if (c.animatorBool) {
            EXPECT_TRUE(item.animator->GetBool(c.animatorBool));
            // Checks that the flag of the other kind stays off, as a cup and a nitro item run
            // different animations.
            EXPECT_FALSE(item.animator->GetBool(c.type == CollectableType::NITRO_ITEM ? "Cup_Collected" : "Collected"));
        }
        EXPECT_FALSE(item.body->GetComponent<Engine::Collider2D>()->enabled());

        // Brackets the lifetime: still there after 1.9 seconds, gone after 2.05.
        t.StepSeconds(1.9f);
        ASSERT_TRUE(root) << "removed before its two seconds";
        EXPECT_EQ(root->transform().parent(), &parent.transform());
        EXPECT_EQ(root->transform().position(), glm::vec3(3.0f, 4.0f, 0.0f)) << "only coins fly";
        t.StepSeconds(0.15f);
        EXPECT_FALSE(root);
    }
    EXPECT_EQ(t.log().Count(LogLevel::Error), 0) << t.Errors();
}

TEST_F(CollectableControllerTest, CoinFliesUnderTheGameCameraToThreeUnitsLeftOfTheTopRightCorner) {
    // Selects the mode in which the sparkle is created under the coin; the next test covers the
    // pooled one.
    Engine::ParticleSystemShared::Of(runtime()).SetIndependent(false);
    Engine::Camera& camera = GameCameraAndController({40.0f, 6.0f, -10.0f}, 8.0f, 16.0f / 9.0f);
    t.Step(2);
    // Twice the camera's size of 8 is 16, and times 16/9 gives a width of about 28.44. The target
    // below is computed from these values, so the test stops if they are wrong.
    ASSERT_FLOAT_EQ(GameSettings::MAIN_CAMERA_HEIGHT, 16.0f);
    ASSERT_FLOAT_EQ(GameSettings::MAIN_CAMERA_WIDTH, 16.0f * 16.0f / 9.0f);

    Engine::GameObject& anchor = t.CreateObject("Anchor_L01");
    anchor.transform().SetPosition({5.0f, 1.0f, 0.0f});
    Item coin = MakeItem(CollectableType::COIN, {12.0f, 2.0f}, true, &anchor.transform());
    coin.controller->_particlePrefab = &Sparkle();
    // Moves the body away from its root, so that the test can tell from which of the two the
    // flight starts. The z of 3 must not survive.
    coin.body->transform().SetLocalPosition({0.5f, 0.25f, 3.0f});
    t.Step();
    ASSERT_TRUE(coin.controller->_isGame);

    coin.controller->ItemCollectedExternally();
    Engine::Transform& root = coin.root->transform();
    // The coin hangs under the camera while it flies, so its target stays fixed on the screen even
    // if the camera moves.
    EXPECT_EQ(root.parent(), &camera.transform());
    const glm::vec3 start = root.position();
    EXPECT_NEAR(start.x, 12.5f, 1e-4f);
    EXPECT_NEAR(start.y, 2.25f, 1e-4f);
    EXPECT_EQ(start.z, 0.0f);
    // The root has moved to where the body was, (12 + 0.5, 2 + 0.25) with z at 0, and the body's
    // own offset is gone. The coin therefore starts from where it was seen.
    EXPECT_EQ(coin.body->transform().position(), start);
    EXPECT_NE(root.Find("Sparkle(Clone)"), nullptr) << "particles tied to the game's random numbers: a fresh sparkle under the coin";

    // In the camera's local space, where the centre of the view is 0: 28.44 / 2 - 3 is about 11.22
    // to the right, and 16 / 2 = 8 up.
    const glm::vec3 target{GameSettings::MAIN_CAMERA_WIDTH / 2.0f - 3.0f, GameSettings::MAIN_CAMERA_HEIGHT / 2.0f, 0.0f};
    const glm::vec3 from = root.localPosition();
    const std::vector<glm::vec3> samples = Flight(*coin.root);
    ExpectStraightFlight(samples, from, target);
    const float flightSeconds = static_cast<float>(samples.size()) * t.loop().frameSeconds();
    // One sample is taken per frame, so their number gives the duration. The tolerance of 2.5
    // frames covers the rounding at the start and the end.
    EXPECT_NEAR(flightSeconds, 0.7f, 2.5f * t.loop().frameSeconds());
    EXPECT_EQ(items.collections.size(), 1u);
}

TEST_F(CollectableControllerTest, WithIndependentParticlesEachCoinSparklesWhereItWasOnAReusedEffect) {
    Engine::ParticleSystemShared::Of(runtime()).SetIndependent(true);
    // The content's sparkle: one burst of short-lived particles, no emission after it.
    const Engine::Prefab sparkle("CoinSparkle", [](Engine::GameObject& root) {
        auto& particles = root.AddComponent<Engine::ParticleSystem>();
        particles.looping = false;
        particles.duration = 0.4f;
        particles.rateOverTime = 0.0f;
        particles.bursts = {{0.0f, 16}};
        particles.startLifetime = {0.25f, 0.5f};
        // With no speed the particles stay where they were emitted, which allows the exact
        // comparison of positions below.
        particles.startSpeed = {0.0f, 0.0f};
    });
    GameCameraAndController({10.0f, 2.0f, -10.0f}, 8.0f, 16.0f / 9.0f);
    const glm::vec2 places[] = {{6.0f, 1.0f}, {14.0f, 3.0f}};
    std::vector<Item> coins;
    for (const glm::vec2 at : places) {
        coins.push_back(MakeItem(CollectableType::COIN, at));
        coins.back().controller->_particlePrefab = &sparkle;
    }
    t.Step(2);

    Engine::GameObject* effect = nullptr;
    // The coins are collected one after the other, each after the previous sparkle has ended, so
    // the pool has a free instance for the second. Two overlapping coins would need two.
    for (std::size_t i = 0; i < coins.size(); ++i) {
        coins[i].controller->ItemCollectedExternally();
        t.Step();
        ObjectPool* pool = ParticleEffectPools::Of(runtime()).PoolOf(sparkle, coins[i].root->scene());
        ASSERT_NE(pool, nullptr);
        ASSERT_EQ(pool->transform().childCount(), 1) << "coin " << i << " built a sparkle of its own";
        Engine::GameObject& shown = pool->transform().children().front()->gameObject();
        if (effect) {
            EXPECT_EQ(&shown, effect) << "the sparkle was not reused";
        }
        effect = &shown;
        ASSERT_TRUE(shown.activeSelf());
        const auto* particles = shown.GetComponent<Engine::ParticleSystem>();
        // All 16 particles of the burst are still alive one frame later, since the shortest
        // lifetime is 0.25 seconds.
        ASSERT_EQ(particles->particleCount(), 16) << "coin " << i;
        for (const Engine::Particle& p : particles->particles()) EXPECT_EQ(p.position, places[i]) << "coin " << i;

        // Outlasts both the duration of 0.4 and the longest lifetime of 0.5 seconds, after which
        // the effect counts as finished.
        t.StepSeconds(0.6f);
        EXPECT_FALSE(shown.activeSelf()) << "the finished sparkle did not go back to its pool";
        EXPECT_EQ(pool->instances.size(), 1u);
    }
    EXPECT_EQ(items.collections.size(), coins.size());
}

TEST_F(CollectableControllerTest, WithoutAGameControllerOrOutsideTheGameSceneTheCoinStaysInItsParent) {
    struct Case {
        const char* name;
        const char* scene;
        glm::vec3 target;
    };
    // No game camera exists here to set these values, so they are given by hand. For the first
    // case they lead to 20 / 2 - 3 = 7 and 10 / 2 = 5, now in the space of the coin's parent.
    GameSettings::MAIN_CAMERA_WIDTH = 20.0f;
    GameSettings::MAIN_CAMERA_HEIGHT = 10.0f;
    const Case cases[] = {
        {"game scene without a game controller", nullptr, {7.0f, 5.0f, 0.0f}},
        {"menu scene", "MenuScene", {25.0f, 15.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.scene) t.LoadScene(c.scene, [](Engine::Scene&) {});
        Engine::GameObject& parent = t.CreateObject("Selector");
        parent.transform().SetPosition({-2.0f, 1.0f, 0.0f});
        Item coin = MakeItem(CollectableType::COIN, {1.0f, 1.0f}, true, &parent.transform());
        // Being in the game scene is enough for _isGame, even without a controller; it is the
        // missing controller that keeps the coin under its parent.
        ASSERT_EQ(coin.controller->_isGame, c.scene == nullptr);

        coin.controller->ItemCollectedExternally();
        EXPECT_EQ(coin.root->transform().parent(), &parent.transform());
        ExpectStraightFlight(Flight(*coin.root), coin.root->transform().localPosition(), c.target);
    }
}

TEST_F(CollectableControllerTest, ACoinBuiltIntoTheGameSceneBeforeItIsActiveStillFliesToTheGameCorner) {
    // The level is built on the game scene's first frame, while the scene switch has not yet made
    // the new scene the active one.
    Engine::GameObject& anchor = t.CreateObject("Anchor_L01");
    t.LoadScene("MenuScene", [](Engine::Scene&) {});
    ASSERT_EQ(runtime().scenes().GetActiveScene().name(), "MenuScene");
    Item coin = MakeItem(CollectableType::COIN, {0.0f, 0.0f}, true, &anchor.transform());
    // The coin belongs to the scene of its parent, although another one is active. _isGame has to
    // be taken from that scene, or the coin would fly to the menu's target.
    EXPECT_EQ(coin.root->scene().name(), "GameScene");
    EXPECT_TRUE(coin.controller->_isGame);
}

TEST_F(CollectableControllerTest, WithoutASoundManagerItemsAreCollectedSilently) {
    // Takes away the receiver of the sounds before the first item is collected. The reports must
    // still arrive, so collecting may not depend on it.
    ObjectSounds::Disconnect(&sounds);
    for (CollectableType type : {CollectableType::COIN, CollectableType::NITRO_ITEM, CollectableType::EPISODE_ITEM})
        MakeItem(type, {0.0f, 0.0f}).controller->ItemCollectedExternally();
    EXPECT_EQ(items.collections.size(), 3u);
    EXPECT_TRUE(sounds.names.empty());
    EXPECT_EQ(t.log().Count(LogLevel::Error), 0) << t.Errors();
}

TEST_F(CollectableControllerTest, FreezeItemHoldsXAndRotationButLetsTheItemFall) {
    for (bool freeze : {false, true}) {
        SCOPED_TRACE(freeze ? "frozen" : "free");
        Item item = MakeItem(CollectableType::COIN, {freeze ? 30.0f : 0.0f, 10.0f});
        auto* body = item.body->GetComponent<Engine::Rigidbody2D>();
        // A dynamic body reacts to gravity and to the knock, and both are needed to tell the
        // frozen item from the free one.
        body->SetBodyType(Engine::RigidbodyType2D::Dynamic);
        if (freeze) item.controller->FreezeItem();
        EXPECT_EQ(item.controller->freezePositionX, freeze);
        EXPECT_EQ(item.controller->freezeRotationZ, freeze);
        // The knock that follows scales with the mass, so it gives a speed of 2 whatever the item
        // weighs. Applied 0.3 above the position, it also makes a free item spin.
        const glm::vec3 start = item.body->transform().position();
        // An off-centre knock, as a vehicle or a falling object would give it.
        body->AddForceAtPosition({2.0f * body->mass(), 0.0f}, glm::vec2(start) + glm::vec2(0.0f, 0.3f),
                                 Engine::ForceMode2D::Impulse);
        t.StepSeconds(0.5f);

        const glm::vec3 now = item.body->transform().position();
        EXPECT_LT(now.y, start.y - 0.5f) << "it must still fall";
        if (freeze) {
            EXPECT_NEAR(now.x, start.x, 0.01f);
            EXPECT_NEAR(body->rotation(), 0.0f, 0.5f);
            // Exactly these two constraints are expected: one for y would keep the item from
            // falling.
            EXPECT_EQ(body->constraints(), Engine::RigidbodyConstraints2D::FreezePositionX |
                                               Engine::RigidbodyConstraints2D::FreezeRotation);
        } else {
            EXPECT_GT(now.x, start.x + 1.0f);
            EXPECT_GT(std::abs(body->rotation()), 30.0f);
        }
    }
}

TEST_F(CollectableControllerTest, AnUnknownTypeIsRejectedBeforeAnythingHappens) {
    Item item = MakeItem(CollectableType::COIN, {0.0f, 0.0f});
    // Not one of the item types, so the call has to fail. The checks after it prove that the type
    // is examined before the item is marked, reported, heard or switched off.
    item.controller->_type = static_cast<CollectableType>(7);
    EXPECT_THROW(item.controller->ItemCollectedExternally(), Engine::ArgumentOutOfRangeError);
    EXPECT_FALSE(item.controller->IsCollected());
    EXPECT_TRUE(items.collections.empty());
    EXPECT_TRUE(sounds.names.empty());
    EXPECT_TRUE(item.body->GetComponent<Engine::Collider2D>()->enabled());
}

}  // namespace
}  // namespace Tamberlo::Testing
