/*
 * Puts the object templates into a small physics scene, sends moving bodies through them and
 * checks what they report and what becomes of them. The fixture registers the templates with the
 * rig's channels, Place creates one from its path, and Mover sends a vehicle or an enemy past it
 * at a given speed. What happens is read from the rig's records of collections, level ends and
 * sounds. These records grow during a test, so the order of the steps matters and a test that
 * wants a fresh count has to clear them.
 */
#include "content/objects/ObjectTemplates.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "objects/EndGameOnCollisionController.h"
#include "objects/FlipCoinRewardController.h"
#include "objects/ObjectTestRig.h"
#include "objects/WinFireworksController.h"

namespace Tamberlo::Testing {
namespace {

using Engine::LogLevel;

class ObjectTemplatesTest : public ObjectTestRig {
protected:
    void SetUp() override {
        // Comes first, because registering needs the rig's runtime and channels.
        ObjectTestRig::SetUp();
        ObjectTemplates::Register(runtime(), channels);
    }

    Engine::GameObject& Place(const char* path, glm::vec2 at) {
        const Engine::Prefab* prefab = runtime().resources().Load(path);
        EXPECT_NE(prefab, nullptr) << path;
        Engine::GameObject& object = runtime().Instantiate(*prefab);
        // The object is moved right after its creation with no step in between, so the simulation
        // first sees it at its final place.
        object.transform().SetPosition({at, 0.0f});
        return object;
    }
};

TEST_F(ObjectTemplatesTest, EveryTemplateIsRegisteredUnderItsStableName) {
    const std::pair<const char*, const char*> templates[] = {
        {"Objects/Coin", "Coin"},         {"Objects/Nitro", "Nitro"},
        {"Objects/CupBronze", "CupBronze"}, {"Objects/CupSilver", "CupSilver"},
        {"Objects/CupGold", "CupGold"},   {"Objects/Finish", "Finish"},
        {"Objects/FailZone", "FailZone"}, {"Objects/FlipCoinReward", "FlipCoinReward"},
    };
    for (const auto& [path, name] : templates) {
        const Engine::Prefab* prefab = runtime().resources().Load(path);
        ASSERT_NE(prefab, nullptr) << path;
        EXPECT_EQ(prefab->name(), name);
    }
    const Engine::Prefab* coin = runtime().resources().Load("Objects/Coin");
    ObjectTemplates::Register(runtime(), channels);
    // Compares addresses, not names. Other objects keep a pointer to a template, as the flip
    // reward does with its coin, and a replaced template would leave them with the old one.
    EXPECT_EQ(runtime().resources().Load("Objects/Coin"), coin) << "registering again must keep the template in place";
}

TEST_F(ObjectTemplatesTest, CollectablesAreTouchedByTheVehicleAndAnnounceTheirKind) {
    struct Case {
        const char* path;
        CollectableType type;
        EpisodeItemType cup;
        const char* tag;
        // Cups set a different animator flag from coins and nitro, so the name is part of each
        // case.
        const char* animatorBool;
    };
    const Case cases[] = {
        {"Objects/Coin", CollectableType::COIN, EpisodeItemType::NONE, "Coin", "Collected"},
        {"Objects/Nitro", CollectableType::NITRO_ITEM, EpisodeItemType::NONE, "Untagged", "Collected"},
        {"Objects/CupBronze", CollectableType::EPISODE_ITEM, EpisodeItemType::CUP_BRONZE, "Untagged", "Cup_Collected"},
        {"Objects/CupSilver", CollectableType::EPISODE_ITEM, EpisodeItemType::CUP_SILVER, "Untagged", "Cup_Collected"},
        {"Objects/CupGold", CollectableType::EPISODE_ITEM, EpisodeItemType::CUP_GOLD, "Untagged", "Cup_Collected"},
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Items stand 50 m apart so that earlier vehicles cannot reach later ones. Five cases of
        // 0.6 s at 10 m/s carry the first vehicle 30 m, from 46 to 76, still short of the second
        // item at 100.
        x += 50.0f;
        // Emptied for each case, so a size of one below means this item and no earlier one.
        items.collections.clear();
        Engine::GameObject& item = Place(c.path, {x, 1.0f});
        auto* collectable = item.GetComponent<CollectableController>();
        ASSERT_NE(collectable, nullptr);
        EXPECT_EQ(collectable->_type, c.type);
        EXPECT_EQ(collectable->_episodeItemType, c.cup);
        ASSERT_TRUE(collectable->collectableObject);
        // The part that is touched is an object of its own, which the controller refers to. The
        // tag and the collider are looked up there and not on the item's root.
        Engine::GameObject& body = *collectable->collectableObject;
        EXPECT_EQ(body.tag(), c.tag);
        ASSERT_NE(body.GetComponent<Engine::Collider2D>(), nullptr);
        // A trigger reports the touch without pushing the vehicle or slowing it down.
        EXPECT_TRUE(body.GetComponent<Engine::Collider2D>()->isTrigger());
        auto* art = item.GetComponentInChildren<Engine::SpriteRenderer>();
        ASSERT_NE(art, nullptr);
        EXPECT_NE(art->sprite, nullptr);

        // Starts 4 m before the item at 10 m/s: after 0.2 s it is still 2 m short, and after 0.6 s
        // it is 2 m past.
        Mover("Vehicle", {x - 4.0f, 1.0f}, {10.0f, 0.0f});
        t.StepSeconds(0.2f);
        EXPECT_TRUE(items.collections.empty()) << "collected before the vehicle arrived";
        t.StepSeconds(0.4f);
        ASSERT_EQ(items.collections.size(), 1u);
        EXPECT_EQ(items.collections[0].type, c.type);
        ASSERT_NE(collectable->_collectibleAnimator.get(), nullptr);
        EXPECT_TRUE(collectable->_collectibleAnimator->GetBool(c.animatorBool));
        // The flag alone would not prove that the animator reacts to it, so the state it leads to
        // is checked as well.
        EXPECT_TRUE(collectable->_collectibleAnimator->IsInState(ObjectTemplates::kCollectedState));
    }
    EXPECT_EQ(t.log().Count(LogLevel::Error), 0) << t.Errors();
    EXPECT_EQ(t.log().Count(LogLevel::Warning), 0);
}

TEST_F(ObjectTemplatesTest, APoliceCarPassesACoinWithoutTakingIt) {
    Engine::GameObject& coin = Place("Objects/Coin", {0.0f, 1.0f});
    Engine::GameObject& police = Mover("Enemy", {-4.0f, 1.0f}, {10.0f, 0.0f});
    t.StepSeconds(0.8f);
    EXPECT_TRUE(items.collections.empty());
    EXPECT_FALSE(coin.GetComponent<CollectableController>()->IsCollected());
    // 0.8 s at 10 m/s takes the car from -4 to about 4. Being past 3 shows that it drove through
    // the coin, so the empty record is not due to a car that never arrived.
    EXPECT_GT(police.transform().position().x, 3.0f);
}

TEST_F(ObjectTemplatesTest, ACollectedCoinSparklesAndIsGoneAfterItsFlight) {
    Engine::GameObject& coin = Place("Objects/Coin", {0.0f, 1.0f});
    // Turns false once the object is destroyed, so it can still be asked when the plain reference
    // is no longer valid.
    Engine::Ref<Engine::GameObject> ref(&coin);
    // Collects the coin by a direct call, so no vehicle is needed.
    coin.GetComponent<CollectableController>()->ItemCollectedExternally();
    t.Step();
    // The sparkle is a pooled effect of the scene, left where the coin was taken.
    Engine::ParticleSystem* sparkle = nullptr;
    // Idle systems may be present as well, so the one with live particles is taken as the sparkle.
    for (Engine::ParticleSystem* system : t.runtime().BehavioursOfType<Engine::ParticleSystem>())
        if (system->particleCount() > 0) sparkle = system;
    ASSERT_NE(sparkle, nullptr);
    EXPECT_NEAR(sparkle->transform().position().x, 0.0f, 1e-4f);
    EXPECT_NEAR(sparkle->transform().position().y, 1.0f, 1e-4f);
    // Taken while the effect is still playing. Unlike the coin it must survive, only switched off,
    // so that the pool can use it again.
    Engine::Ref<Engine::GameObject> effect(&sparkle->gameObject());
    t.StepSeconds(0.8f);
    EXPECT_FALSE(ref);
    ASSERT_TRUE(effect);
    EXPECT_FALSE(effect->activeInHierarchy()) << "the finished sparkle went back to its pool";
}

TEST_F(ObjectTemplatesTest, TheFinishPassesTheLevelOnceAndCelebratesAndAFailZoneFails) {
    Engine::GameObject& finish = Place("Objects/Finish", {0.0f, 0.0f});
    // 100 m from the finish, so a body sent through one never gets to the other during the test.
    Engine::GameObject& fail = Place("Objects/FailZone", {100.0f, 0.0f});
    auto* fireworks = finish.GetComponent<WinFireworksController>();
    ASSERT_NE(fireworks, nullptr);
    ASSERT_EQ(fireworks->fireworkObjects.size(), static_cast<std::size_t>(ObjectTemplates::kFireworkCount));
    for (const auto& effect : fireworks->fireworkObjects) {
        ASSERT_TRUE(effect);
        // The fireworks wait switched off until the level is passed.
        EXPECT_FALSE(effect->activeSelf());
        EXPECT_NE(effect->GetComponent<Engine::ParticleSystem>(), nullptr);
    }
    EXPECT_EQ(finish.GetComponent<EndGameOnCollisionController>()->status, GameEndedStatus::PASSED);
    EXPECT_EQ(fail.GetComponent<EndGameOnCollisionController>()->status, GameEndedStatus::FAILED);

    // Crosses the finish from -3 to 3 within 0.6 s. Only the vehicle may end the level, so nothing
    // is reported.
    Mover("Enemy", {-3.0f, 1.0f}, {10.0f, 0.0f});
    t.StepSeconds(0.6f);
    EXPECT_TRUE(ends.statuses.empty());

    // The fail zone is tried before the finish, to show that a failed end leaves the fireworks
    // unlit.
    Mover("Vehicle", {97.0f, 1.0f}, {10.0f, 0.0f});
    t.StepSeconds(0.6f);
    EXPECT_EQ(ends.statuses, std::vector<GameEndedStatus>{GameEndedStatus::FAILED});
    EXPECT_FALSE(fireworks->_fireworksShown);

    Mover("Vehicle", {-3.0f, 1.0f}, {10.0f, 0.0f}, true);
    t.StepSeconds(0.6f);
    EXPECT_EQ(ends.statuses, (std::vector<GameEndedStatus>{GameEndedStatus::FAILED, GameEndedStatus::PASSED}));
    EXPECT_TRUE(fireworks->_fireworksShown);
    // Remembers which fireworks have been seen with particles. They need not burn at the same
    // time, so no single frame has to show them all.
    std::vector<bool> burst(fireworks->fireworkObjects.size(), false);
    for (int frame = 0; frame < 120; ++frame) {
        t.Step();
        for (std::size_t i = 0; i < burst.size(); ++i)
            if (fireworks->fireworkObjects[i]->GetComponent<Engine::ParticleSystem>()->particleCount() > 0)
                burst[i] = true;
    }
    EXPECT_EQ(burst, std::vector<bool>(burst.size(), true)) << "every firework shows its particles";
    // The whole list is compared, so a third burst of sound or any other recorded sound would fail
    // here too.
    EXPECT_EQ(sounds.names, (std::vector<std::string>{"Fireworks", "Fireworks"}));
}

TEST_F(ObjectTemplatesTest, TheFlipRewardPaysRealCoins) {
    Engine::GameObject& reward = Place("Objects/FlipCoinReward", {2.0f, 3.0f});
    auto* controller = reward.GetComponent<FlipCoinRewardController>();
    ASSERT_NE(controller, nullptr);
    // The reward must hand out the registered coin template itself, so that its coins count like
    // those placed in a level.
    EXPECT_EQ(controller->coinPrefab, runtime().resources().Load("Objects/Coin"));
    // No vehicle is placed in this test, so both collections come from the reward alone.
    controller->GenerateReward(0.5f, 2);
    t.StepSeconds(1.0f);
    // Stops the test if a coin is missing, before the second entry is read.
    ASSERT_EQ(items.collections.size(), 2u);
    EXPECT_EQ(items.collections[1].type, CollectableType::COIN);
    EXPECT_EQ(t.log().Count(LogLevel::Error), 0) << t.Errors();
}

}  // namespace
}  // namespace Tamberlo::Testing
