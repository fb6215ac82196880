/*
 * Drives tagged bodies into a solid plate and checks whether its collider ends up with the
 * material set on the controller.
 */
#include "objects/contact/ChangeMaterialOnCollisionController.h"

#include <gtest/gtest.h>

#include "engine/physics/PhysicsMaterial2D.h"
#include "objects/contact/ContactTestRig.h"

namespace Tamberlo::Testing {
namespace {

using ChangeMaterialOnCollisionControllerTest = ContactTestRig;

TEST_F(ChangeMaterialOnCollisionControllerTest, TheVehiclesTouchGivesTheColliderTheNewSurface) {
    Engine::PhysicsMaterial2D ice(0.01f);
    struct Case {
        const char* tag;
        bool withMaterial;
        bool changed;
    };
    const Case cases[] = {{"Vehicle", true, true}, {"Enemy", true, false}, {"Vehicle", false, false}};
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tag << " material " << c.withMaterial);
        x += 50.0f;
        Engine::GameObject& plate = Box("Plate", {x, 0.0f}, {1.0f, 1.0f}, false);
        auto* collider = plate.GetComponent<Engine::Collider2D>();
        auto& change = plate.AddComponent<ChangeMaterialOnCollisionController>();
        // The third case leaves the field unset, so even the right tag must leave the collider
        // without a material.
        if (c.withMaterial) change._physicsMaterial2D = &ice;
        // In 0.4 s at 10 m/s the body can cover 4 m; it starts 3 m left of the plate's centre, so
        // it meets the plate on the way.
        DriveThrough(x, c.tag, 0.4f);
        EXPECT_EQ(change._collider2D.get(), collider);
        EXPECT_EQ(collider->sharedMaterial(), c.changed ? &ice : nullptr);
        plate.SetActive(false);
    }
}

}  // namespace
}  // namespace Tamberlo::Testing
