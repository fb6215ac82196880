/*
 * Checks the breakable objects the game ships, from template to wreck. The fixture supplies the
 * runtime, the event channels and a Place helper that returns an object's controller, its whole
 * body and its hidden pieces. One test compares the built parts with the sprite library, one
 * registers the templates over an existing one, and the last drives a vehicle through all the
 * objects in a row and looks at what broke.
 */
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/VehicleSteeringChannel.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/RigidbodyType2D.h"
#include "engine/render/SpriteRenderer.h"
#include "objects/contact/Collision2DForceController.h"
#include "objects/damage/BreakableRig.h"

namespace Tamberlo::Testing {
namespace {

using BreakableTemplatesTest = BreakableRig;

// One row for each shipped object. The art name is also the start of its fragment sprite names, so
// it must match the library's spelling.
struct Shipped {
    const char* path;
    const char* name;
    const char* art;
    glm::vec2 standingAt;  // where the root goes for the object to stand on ground at y = 0
};

const Shipped kShipped[] = {
    {BreakableTemplates::kCratePath, "Crate", "crate", {0.0f, 0.5f}},
    {BreakableTemplates::kBarrelPath, "Barrel", "barrel", {0.0f, 0.48f}},
    {BreakableTemplates::kCactusPath, "Cactus", "cactus", {0.0f, 0.0f}},
    {BreakableTemplates::kFencePath, "Fence", "fence", {0.0f, 0.0f}},
    {BreakableTemplates::kSignPath, "Sign", "sign", {0.0f, 0.0f}},
    {BreakableTemplates::kMailboxPath, "Mailbox", "mailbox", {0.0f, 0.0f}},
};

// Null when the object has no renderer, and also when its renderer has no sprite.
const Engine::Sprite* ArtOf(const Engine::GameObject& object) {
    auto* renderer = object.GetComponent<Engine::SpriteRenderer>();
    return renderer ? renderer->sprite : nullptr;
}

// Ties each template to its controller, its art and its fragments, so a drawing added to the
// library without a matching piece fails here.
TEST_F(BreakableTemplatesTest, EachObjectIsBuiltFromItsArtWithEveryPreparedFragmentHidden) {
    const SpriteLibrary& library = *SpriteLibrary::Find(runtime().assets());
    const Engine::Prefab* dust = runtime().resources().Load(BreakableTemplates::kBreakDustPath);
    ASSERT_NE(dust, nullptr);
    float x = 0.0f;
    for (const Shipped& s : kShipped) {
        SCOPED_TRACE(s.path);
        const Engine::Prefab* prefab = runtime().resources().Load(s.path);
        ASSERT_NE(prefab, nullptr);
        // The spawn data's common templates are checked by this name.
        EXPECT_EQ(prefab->name(), s.name);
        // Objects are set 10 apart so that they do not touch one another.
        Placed placed = Place(s.path, {x += 10.0f, 20.0f});
        ASSERT_NE(placed.controller, nullptr);
        ASSERT_NE(placed.whole, nullptr);
        ASSERT_NE(placed.fractured, nullptr);
        EXPECT_EQ(placed.controller->_destroyActionChannel, channels.destroyAction);
        EXPECT_EQ(placed.controller->particlePrefab, dust);
        EXPECT_EQ(placed.controller->whole, &placed.whole->transform());
        EXPECT_EQ(placed.controller->fractured, &placed.fractured->transform());
        EXPECT_GT(placed.controller->hp, 0.0f);

        EXPECT_EQ(ArtOf(*placed.whole), library.Get(s.art));
        // Needed beside the line above: if the library lacked the sprite, both sides there would
        // be null and compare equal.
        EXPECT_NE(ArtOf(*placed.whole), nullptr);
        auto* reporter = placed.whole->GetComponent<Collision2DForceController>();
        ASSERT_NE(reporter, nullptr);
        EXPECT_TRUE(reporter->hitEvent);
        auto* body = placed.whole->GetComponent<Engine::Rigidbody2D>();
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->bodyType(), Engine::RigidbodyType2D::Dynamic);

        // Every fragment drawing the library holds for the object is used, and nothing else.
        std::set<const Engine::Sprite*> prepared;
        // For the crate this is crate_fragment_. Calling rfind with position 0 matches only at the
        // start of a name, so it works as a starts-with test.
        const std::string prefix = std::string(s.art) + "_fragment_";
        for (const std::string& name : library.Names())
            if (name.rfind(prefix, 0) == 0) prepared.insert(library.Get(name));
        ASSERT_FALSE(prepared.empty());
        // A set, so pieces that share a drawing count once.
        std::set<const Engine::Sprite*> used;
        ASSERT_EQ(placed.controller->fracturesColliders.size(), placed.pieces.size());
        for (std::size_t i = 0; i < placed.pieces.size(); ++i) {
            Engine::GameObject& piece = *placed.pieces[i];
            SCOPED_TRACE(piece.name());
            EXPECT_FALSE(piece.activeSelf());
            used.insert(ArtOf(piece));
            // The controller's two lists run parallel to the pieces: entry i of each belongs to
            // piece i.
            EXPECT_EQ(placed.controller->fracturesColliders[i].get(), piece.GetComponent<Engine::Collider2D>());
            EXPECT_EQ(placed.controller->fracturesRigidbodies_[i].get(), piece.GetComponent<Engine::Rigidbody2D>());
            EXPECT_NE(piece.GetComponent<Engine::Rigidbody2D>(), nullptr);
        }
        EXPECT_EQ(used, prepared);
    }
}

// Registering under a path that is already taken must change the existing prefab in place, because
// others may hold a reference to it.
TEST_F(BreakableTemplatesTest, RegisteringReplacesAStandInThatTheSpawnDataAlreadyHolds) {
    const Engine::Prefab& standIn =
        runtime().resources().Register(BreakableTemplates::kCratePath, Engine::Prefab("Crate", [](Engine::GameObject&) {}));
    EXPECT_EQ(runtime().Instantiate(standIn).GetComponent<DamageableObjectController>(), nullptr);
    BreakableTemplates::Register(runtime(), channels);
    // The same reference as before, which now builds the real object.
    EXPECT_NE(runtime().Instantiate(standIn).GetComponent<DamageableObjectController>(), nullptr);
}

// Uses one long run for all objects: they must survive settling on the ground, then all break
// while the vehicle keeps going.
TEST_F(BreakableTemplatesTest, EachObjectStandsOnTheGroundUnbrokenUntilTheVehicleDrivesThroughIt) {
    Ground(-50.0f, 400.0f);
    VehicleController& vehicle = Vehicle(-8.0f);
    t.Step(3);
    ASSERT_NE(GameController::Instance, nullptr);
    GameController::Instance->StartGame();
    auto& physics = Engine::Physics2D::Of(runtime());
    float x = 0.0f;
    std::vector<Placed> placed;
    // The objects stand at x = 12, 24 and so on up to 72, ahead of the vehicle, which starts at
    // -8.
    for (const Shipped& s : kShipped) placed.push_back(Place(s.path, s.standingAt + glm::vec2(x += 12.0f, 0.0f)));

    // Landing on the ground and standing there breaks nothing.
    t.StepSeconds(2.0f);
    for (std::size_t i = 0; i < placed.size(); ++i) {
        SCOPED_TRACE(kShipped[i].path);
        EXPECT_FALSE(placed[i].controller->damaged);
        EXPECT_GT(placed[i].controller->hp, 0.0f);
    }
    // No destroy event may be raised before the drive, or the final count would be wrong.
    EXPECT_TRUE(destroyed.amounts.empty());

    channels.vehicleSteering->RaiseEvent(VehicleButtonType::FRONT, true);
    const float last = x;
    // The last object is at 72, so the vehicle has to get beyond 78 before the step limit of 60 *
    // 30 = 1800.
    ASSERT_TRUE(t.StepUntil([&] { return vehicle.transform().position().x > last + 6.0f; }, 60 * 30))
        << "the vehicle got stuck at x = " << vehicle.transform().position().x;
    for (std::size_t i = 0; i < placed.size(); ++i) {
        SCOPED_TRACE(kShipped[i].path);
        EXPECT_TRUE(placed[i].controller->damaged);
        EXPECT_FALSE(placed[i].whole->activeSelf());
        for (const auto& piece : placed[i].pieces) {
            if (!piece) continue;  // already gone after its flight
            // Pieces must not collide with the vehicle that broke them, whichever of its colliders
            // they meet.
            for (Engine::Collider2D* vehicleCollider : vehicle.vehicleColliders)
                EXPECT_TRUE(physics.GetIgnoreCollision(*piece->GetComponent<Engine::Collider2D>(), *vehicleCollider));
        }
    }
    // One event of amount 1 for each object, so an object that reports twice fails too.
    EXPECT_EQ(destroyed.amounts, std::vector<int>(placed.size(), 1));
    EXPECT_FALSE(vehicle.IsDestroyed());
}

}  // namespace
}  // namespace Tamberlo::Testing
