/*
 * Drives a breakable crate through its whole life: a grace period without damage, hit points worn
 * down by hits, then the swap from the whole object to its thrown fragments and their later
 * removal. Most tests place a crate, let the grace period pass, call Hit directly with a force and
 * the tag of what struck it, and inspect the active flags, hit points and announcements. Others
 * use real contacts, or the game scene with a route anchor and a vehicle. Hits made before the
 * grace period has passed do not count, so the order of these steps matters.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/Physics2D.h"
#include "objects/contact/Collision2DForceController.h"
#include "objects/damage/BreakableRig.h"

namespace Tamberlo::Testing {
namespace {

using DamageableObjectControllerTest = BreakableRig;

// Requires the flag and the scene objects to agree: not damaged, the whole shown and every
// fragment hidden.
bool Intact(const BreakableRig::Placed& crate) {
    if (crate.controller->damaged || !crate.whole->activeSelf()) return false;
    for (const auto& piece : crate.pieces)
        if (piece->activeSelf()) return false;
    return true;
}

// A fragment that has been removed counts as not broken, so this holds only until the fragments'
// lifetime runs out.
bool Broken(const BreakableRig::Placed& crate) {
    if (!crate.controller->damaged || crate.whole->activeSelf()) return false;
    for (const auto& piece : crate.pieces)
        if (!piece || !piece->activeSelf()) return false;
    return true;
}

TEST_F(DamageableObjectControllerTest, HitPointsWearDownUntilTheRemainderReachesZero) {
    struct Case {
        const char* label;
        std::vector<float> hits;
        float hpLeft;  // when still intact
        bool broken;
    } cases[] = {
        {"60 then 40 leaves exactly 0", {60.0f, 40.0f}, 0.0f, true},
        {"60 alone", {60.0f}, 40.0f, false},
        {"just short of 100", {30.0f, 30.0f, 30.0f, 9.5f}, 0.5f, false},
        {"one hit above", {250.0f}, 0.0f, true},
        {"a force that is not a number leaves it as it was", {std::nanf(""), 20.0f}, 80.0f, false},
    };
    float x = 0.0f;
    // A remainder of exactly 0 already breaks the crate (100 - 60 - 40), while 100 - 99.5 = 0.5
    // does not. In the last row the first hit must be ignored: subtracting it would turn the hit
    // points into NaN, and the following 20 could no longer bring them to 80.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Ten units between crates keep one case's fragments away from the next crate.
        Placed crate = Place(BreakableTemplates::kCratePath, {x += 10.0f, 5.0f});
        ASSERT_NE(crate.controller, nullptr);
        EXPECT_FLOAT_EQ(crate.controller->_initialHP, 100.0f);
        ASSERT_EQ(crate.pieces.size(), 4u);
        PassGracePeriod();
        for (float hit : c.hits) crate.controller->Hit(hit, "Vehicle");
        EXPECT_EQ(Broken(crate), c.broken);
        EXPECT_EQ(Intact(crate), !c.broken);
        if (!c.broken) {
            EXPECT_FLOAT_EQ(crate.controller->hp, c.hpLeft);
        }
    }
}

TEST_F(DamageableObjectControllerTest, NoDamageDuringTheFirstThreeTenthsOfASecondOfGameTime) {
    Placed crate = Place(BreakableTemplates::kCratePath, {0.0f, 5.0f});
    t.StepSeconds(0.25f);
    crate.controller->Hit(5000.0f, "Vehicle");
    EXPECT_TRUE(Intact(crate));
    EXPECT_FLOAT_EQ(crate.controller->hp, 100.0f);

    // Frozen time does not use up the grace period.
    t.time().SetTimeScale(0.0f);
    t.StepSeconds(1.0f);
    crate.controller->Hit(5000.0f, "Vehicle");
    EXPECT_TRUE(Intact(crate));

    // A set bit in sleepingHooks means that the hook is no longer run, so Update has to stay awake
    // here or the grace period would never end.
    EXPECT_EQ(crate.controller->sleepingHooks() & Engine::Behaviour::kUpdateHook, 0)
        << "the count goes on while the grace period lasts";
    t.time().SetTimeScale(1.0f);
    // Only unfrozen time counts: 0.25 + 0.07 = 0.32 s, just past the limit of 0.3 s.
    t.StepSeconds(0.07f);
    EXPECT_TRUE(crate.controller->damageEnabled);
    EXPECT_NE(crate.controller->sleepingHooks() & Engine::Behaviour::kUpdateHook, 0)
        << "an open grace period needs no more frames";
    crate.controller->Hit(5000.0f, "Vehicle");
    EXPECT_TRUE(Broken(crate));
}

TEST_F(DamageableObjectControllerTest, RealContactsDuringTheGracePeriodDoNoDamageAndLaterOnesDo) {
    // A crate dropped onto the ground lands inside the grace period; a second drop lands after it.
    Ground(-10.0f, 10.0f);
    Placed crate = Place(BreakableTemplates::kCratePath, {0.0f, 0.7f});
    t.StepSeconds(0.25f);
    ASSERT_FALSE(crate.controller->damageEnabled);
    t.StepSeconds(0.55f);
    EXPECT_FLOAT_EQ(crate.controller->hp, 100.0f);
    EXPECT_TRUE(Intact(crate));

    // Thrown down hard onto the ground, it takes the landing's force and breaks.
    auto* body = crate.whole->GetComponent<Engine::Rigidbody2D>();
    crate.whole->transform().SetPosition({0.0f, 1.0f, 0.0f});
    body->SetVelocity({0.0f, -12.0f});
    // Falling 1 unit at 12 units per second takes less than a tenth of a second, so 30 steps are
    // ample and merely bound a failing run.
    ASSERT_TRUE(t.StepUntil([&] { return crate.controller->damaged; }, 30));
    EXPECT_TRUE(Broken(crate));
}

TEST_F(DamageableObjectControllerTest, ADestructionIsAnnouncedOnceHoweverManyHitsFollow) {
    Ground(-10.0f, 10.0f);
    Placed crate = Place(BreakableTemplates::kCratePath, {0.0f, 0.5f});
    PassGracePeriod();
    crate.controller->Hit(150.0f, "Vehicle");
    // These hits reach a crate that is already broken, and none of them may announce it again.
    for (int i = 0; i < 5; ++i) crate.controller->Hit(500.0f, "Ground");
    // The fragments land and bump into one another and the ground meanwhile.
    t.StepSeconds(1.0f);
    crate.controller->Hit(500.0f, "Vehicle");
    EXPECT_EQ(destroyed.amounts, std::vector<int>{1});

    // Without listeners the destruction goes on unannounced.
    channels.destroyAction->ItemDestroyed.Remove(&destroyed, &DestroyRecorder::ItemDestroyed);
    Placed second = Place(BreakableTemplates::kCratePath, {5.0f, 0.5f});
    PassGracePeriod();
    second.controller->Hit(150.0f, "Vehicle");
    // The break itself must not depend on anyone listening, and the unchanged list below shows
    // that the recorder is really detached.
    EXPECT_TRUE(Broken(second));
    EXPECT_EQ(destroyed.amounts, std::vector<int>{1});
}

TEST_F(DamageableObjectControllerTest, TheDamageSoundPlaysOnlyWithTheVehicleNearerThanThreeUnits) {
    struct Case {
        const char* label;
        glm::vec2 vehicleOffset;
        bool plays;
    } cases[] = {
        {"2.9 to the left", {-2.9f, 0.0f}, true},
        {"3.0 to the left", {-3.0f, 0.0f}, false},
        {"2.9 below", {0.0f, -2.9f}, true},
        {"3.0 above", {0.0f, 3.0f}, false},
        {"2.97 on the diagonal", {2.1f, 2.1f}, true},
        {"3.01 on the diagonal", {2.13f, 2.13f}, false},
    };
    float x = 0.0f;
    // The distance must be below 3, so exactly 3.0 is silent. The diagonal rows give 2.1 * 1.414 =
    // 2.97 and 2.13 * 1.414 = 3.01. Both are under 3 on each axis, so a check per axis would
    // wrongly play the second.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const glm::vec2 at{x += 20.0f, 10.0f};
        Placed crate = Place(BreakableTemplates::kCratePath, at);
        PassGracePeriod();
        // The whole has fallen meanwhile: the distance is taken from where it is now.
        const glm::vec2 wholeAt = glm::vec2(crate.whole->transform().position());
        GameController::CURRENT_VEHICLE_POSITION = wholeAt + c.vehicleOffset;
        // Sounds from earlier cases may still be playing, so only the increase is compared.
        const int before = DamageSoundsPlaying();
        crate.controller->Hit(500.0f, "Vehicle");
        EXPECT_EQ(DamageSoundsPlaying() - before, c.plays ? 1 : 0);
        t.StepSeconds(0.3f);  // past the sound manager's spacing of damage sounds
    }
}

TEST_F(DamageableObjectControllerTest, FragmentsAreThrownAndRemovedAfterFiveSecondsAndTheDustAfterItsDelay) {
    // Without gravity the fragments' momentum comes from the pushes alone, which the bounds below
    // rely on.
    Engine::Physics2D::Of(runtime()).SetGravity({0.0f, 0.0f});
    Placed crate = Place(BreakableTemplates::kCratePath, {0.0f, 0.0f});
    PassGracePeriod();
    crate.controller->Hit(1000.0f, "Vehicle");
    t.StepSeconds(0.1f);
    // Without a vehicle every push runs along +x and upward, at a slope of 0.3 to 0.7, for one physics
    // step. The pieces may knock into one another, which leaves their total momentum as it was.
    glm::vec2 momentum{0.0f};
    for (const auto& piece : crate.pieces) {
        auto* body = piece->GetComponent<Engine::Rigidbody2D>();
        EXPECT_GT(glm::length(body->velocity()), 0.5f) << piece->name();
        momentum += body->mass() * body->velocity();
    }
    const float step = t.time().fixedDeltaTime();
    // A force of 1000 gives each piece a push between 3.5 * 5.5 * 0.7 = 13.475 and 3.5 * 5.5 * 1.4
    // = 26.95. Acting for one physics step, it adds that value times the step to the momentum. The
    // factors 0.99 and 1.01 below are rounding room.
    const auto pieces = static_cast<float>(crate.pieces.size());
    EXPECT_GE(momentum.y / momentum.x, 0.3f - 1e-3f);
    EXPECT_LE(momentum.y / momentum.x, 0.7f + 1e-3f);
    // The pushes differ in direction by at most the angle between those slopes (cos 18.3° = 0.949).
    EXPECT_GE(glm::length(momentum), pieces * 3.5f * 5.5f * 0.7f * step * 0.949f * 0.99f);
    EXPECT_LE(glm::length(momentum), pieces * 3.5f * 5.5f * 1.4f * step * 1.01f);
    Engine::Transform* dust = crate.fractured->transform().Find("BreakDust(Clone)");
    ASSERT_NE(dust, nullptr);
    Engine::Ref<Engine::GameObject> dustObject(&dust->gameObject());

    // With the 0.1 s already stepped, this stops 0.1 s before the dust's delay ends, and the next
    // 0.3 s runs 0.2 s past it.
    t.StepSeconds(BreakableTemplates::kDustSeconds - 0.2f);
    EXPECT_TRUE(dustObject);
    t.StepSeconds(0.3f);
    EXPECT_FALSE(dustObject);

    // All steps since the hit now add up to the lifetime less 0.1 s, so every piece must still
    // exist. The 0.3 s that follows passes the limit.
    t.StepSeconds(DamageableObjectController::kFragmentLifetime - 0.1f - BreakableTemplates::kDustSeconds - 0.2f);
    for (const auto& piece : crate.pieces) EXPECT_TRUE(piece);
    t.StepSeconds(0.3f);
    for (const auto& piece : crate.pieces) EXPECT_FALSE(piece);
    // The root and both groups stay until the scene ends.
    EXPECT_TRUE(crate.root->IsAlive());
    EXPECT_TRUE(crate.whole->IsAlive());
    EXPECT_TRUE(crate.fractured->IsAlive());
}

TEST_F(DamageableObjectControllerTest, FragmentPushAndSpinScaleWithTheHitWithinTheirLimits) {
    Placed crate = Place(BreakableTemplates::kCratePath, {0.0f, 0.0f});
    DamageableObjectController& c = *crate.controller;
    struct Case {
        const char* label;
        float n;
        float pushFactor;
        float spinFactor;
    } cases[] = {{"force 50", 0.5f, 2.0f, 2.0f}, {"force 250", 2.5f, 2.5f, 2.5f}, {"force 1000", 10.0f, 3.5f, 10.0f}};
    // Here n is the hit force divided by 100. The push factor is n held between 2 and 3.5, so 0.5
    // becomes 2 and 10 becomes 3.5. The spin factor has the same lower limit but still reaches 10
    // for the hardest hit.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.label);
        bool sawLeft = false;
        bool sawRight = false;
        for (int i = 0; i < 200; ++i) {
            const glm::vec2 vehiclePush = c.GetRandomDirectionAndForce({0.8f, 0.6f, 0.0f}, k.n, "Vehicle");
            const float length = glm::length(vehiclePush);
            // The length is the push factor times 5.5 times a random 0.7 to 1.4. For force 250
            // that is 13.75 * 0.7 = 9.625 up to 13.75 * 1.4 = 19.25.
            EXPECT_GE(length, k.pushFactor * 5.5f * 0.7f - 1e-3f);
            EXPECT_LE(length, k.pushFactor * 5.5f * 1.4f + 1e-3f);
            // Forward along the vehicle's x and upward at a slope of 0.3 / 0.8 to 0.7 / 0.8.
            ASSERT_GT(vehiclePush.x, 0.0f);
            EXPECT_GE(vehiclePush.y / vehiclePush.x, 0.3f / 0.8f - 1e-4f);
            EXPECT_LE(vehiclePush.y / vehiclePush.x, 0.7f / 0.8f + 1e-4f);

            const glm::vec2 otherPush = c.GetRandomDirectionAndForce({0.8f, 0.6f, 0.0f}, k.n, "Ground");
            // The range 1.05 ± 0.35 is the same 0.7 to 1.4 spread as for a vehicle; only the
            // direction is chosen differently.
            EXPECT_NEAR(glm::length(otherPush) / (k.pushFactor * 5.5f), 1.05f, 0.35f + 1e-4f);
            EXPECT_GT(otherPush.y, 0.0f);
            sawLeft = sawLeft || otherPush.x < 0.0f;
            sawRight = sawRight || otherPush.x > 0.0f;

            const float torque = c.GetRandomTorque(k.n);
            // For force 250 the torque runs from 2.5 * 0.75 * 0.8 = 1.5 to 2.5 * 0.75 * 1.2 =
            // 2.25.
            EXPECT_GE(torque, k.spinFactor * 0.75f * 0.8f - 1e-4f);
            EXPECT_LE(torque, k.spinFactor * 0.75f * 1.2f + 1e-4f);
        }
        // Hits by anything but the vehicle throw pieces to either side, so both signs must turn up
        // within the 200 draws.
        EXPECT_TRUE(sawLeft && sawRight);
    }
    // A vehicle standing still gives a straight upward push.
    const glm::vec2 still = c.GetRandomDirectionAndForce({0.0f, 0.0f, 0.0f}, 1.0f, "Vehicle");
    EXPECT_FLOAT_EQ(still.x, 0.0f);
    // The smallest push for n = 1 is 2 * 5.5 * 0.7 = 7.7, since the factor is raised to 2.
    EXPECT_GE(still.y, 7.7f - 1e-3f);
}

TEST_F(DamageableObjectControllerTest, InTheGameSceneFragmentsJoinTheRouteAndIgnoreTheVehicle) {
    // The anchor and the vehicle are created before the crate, so that both exist whenever it
    // looks for them.
    Engine::Transform& anchor = RouteAnchor();
    Ground(-20.0f, 20.0f);
    VehicleController& vehicle = Vehicle(-10.0f);
    Placed crate = Place(BreakableTemplates::kCratePath, {0.0f, 0.5f});
    PassGracePeriod();
    EXPECT_EQ(crate.controller->_vehicleController.get(), &vehicle);
    // An empty list would let the collider loop at the end pass without checking anything.
    ASSERT_FALSE(vehicle.vehicleColliders.empty());
    // Taken before the hit, because moving the group under the anchor must leave its world
    // position unchanged.
    const glm::vec3 groupAt = crate.fractured->transform().position();
    crate.controller->Hit(500.0f, "Vehicle");
    EXPECT_EQ(crate.fractured->transform().parent(), &anchor);
    EXPECT_NEAR(glm::distance(crate.fractured->transform().position(), groupAt), 0.0f, 1e-4f);
    auto& physics = Engine::Physics2D::Of(runtime());
    for (const auto& piece : crate.pieces)
        for (Engine::Collider2D* vehicleCollider : vehicle.vehicleColliders)
            EXPECT_TRUE(physics.GetIgnoreCollision(*piece->GetComponent<Engine::Collider2D>(), *vehicleCollider));
}

// Repeats the set-up in another scene. BreakableRig::SetUp asks SceneName() which scene to load,
// so overriding it is enough to make the crate see itself as outside the game.
class DamageableObjectOutsideTheGameTest : public BreakableRig {
protected:
    std::string SceneName() const override { return "MenuScene"; }
};

TEST_F(DamageableObjectOutsideTheGameTest, FragmentsStayWhereTheyAreAndKeepCollidingWithEverything) {
    // An anchor is available here too, so fragments that stay under the crate's root do so because
    // of the scene and not for lack of a target.
    Engine::Transform& anchor = RouteAnchor();
    Ground(-20.0f, 20.0f);
    Engine::GameObject& other = t.CreateObject("Box");
    // Even a collider with the vehicle's tag must keep colliding with the fragments outside the
    // game scene.
    other.SetTag("Vehicle");
    other.transform().SetPosition({5.0f, 3.0f, 0.0f});
    auto& otherCollider = other.AddComponent<Engine::BoxCollider2D>();
    Placed crate = Place(BreakableTemplates::kCratePath, {0.0f, 0.5f});
    PassGracePeriod();
    EXPECT_FALSE(crate.controller->_isGame);
    crate.controller->Hit(500.0f, "Vehicle");
    EXPECT_EQ(crate.fractured->transform().parent(), &crate.root->transform());
    EXPECT_NE(crate.fractured->transform().parent(), &anchor);
    auto& physics = Engine::Physics2D::Of(runtime());
    for (const auto& piece : crate.pieces)
        EXPECT_FALSE(physics.GetIgnoreCollision(*piece->GetComponent<Engine::Collider2D>(), otherCollider));
}

TEST_F(DamageableObjectControllerTest, TheGroupOfFragmentsFollowsTheWholeUntilTheDestruction) {
    Ground(-20.0f, 20.0f);
    Placed crate = Place(BreakableTemplates::kCratePath, {0.0f, 0.5f});
    PassGracePeriod();
    // Shoved along the ground.
    crate.whole->GetComponent<Engine::Rigidbody2D>()->SetVelocity({4.0f, 0.0f});
    t.StepSeconds(0.5f);
    const glm::vec3 wholeLocal = crate.whole->transform().localPosition();
    EXPECT_GT(wholeLocal.x, 0.5f);
    // The group may trail the moving whole slightly: at 4 units per second, 0.15 units is about
    // 0.04 s of lag.
    EXPECT_NEAR(crate.fractured->transform().localPosition().x, wholeLocal.x, 0.15f);
    crate.controller->Hit(500.0f, "Ground");
    EXPECT_FALSE(crate.controller->followPosition);
    const glm::vec3 left = crate.fractured->transform().localPosition();
    // Moves the whole far away after the break, so a group that still followed it would visibly
    // leave its place.
    crate.whole->transform().SetLocalPosition({-5.0f, 0.0f, 0.0f});
    t.StepSeconds(0.2f);
    EXPECT_EQ(crate.fractured->transform().localPosition(), left);
}

TEST_F(DamageableObjectControllerTest, InstallsItselfAsTheReportersOnlyHandlerAndTakesItsHits) {
    Ground(-20.0f, 20.0f);
    Placed crate = Place(BreakableTemplates::kCratePath, {0.0f, 0.5f});
    auto* reporter = crate.whole->GetComponent<Collision2DForceController>();
    ASSERT_NE(reporter, nullptr);
    ASSERT_TRUE(reporter->hitEvent);
    PassGracePeriod();
    // Calls the installed handler directly, without a collision, and 100 - 70 leaves 30.
    reporter->hitEvent(70.0f, "Enemy");
    EXPECT_FLOAT_EQ(crate.controller->hp, 30.0f);

    // Once the controller is gone its handler does nothing.
    runtime().DestroyImmediate(*crate.controller);
    // Another 70 exceeds the 30 left, so a handler that still acted would hide the whole and
    // announce a destruction.
    reporter->hitEvent(70.0f, "Enemy");
    EXPECT_TRUE(crate.whole->activeSelf());
    EXPECT_TRUE(destroyed.amounts.empty());
}

}  // namespace
}  // namespace Tamberlo::Testing
