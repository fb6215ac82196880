/*
 * Tests two opposite trigger behaviours side by side: one hides listed objects when it goes live
 * and shows them when a vehicle enters, the other hides its objects on entry and can hand one
 * object over to the route anchor. Each case builds its own zone 50 m from the last, drives a
 * tagged body through it and reads the objects' active flags and parents.
 */
#include "objects/contact/EnableOnCollisionController.h"

#include <gtest/gtest.h>

#include "objects/contact/ContactTestRig.h"
#include "objects/contact/DisableOnCollisionController.h"

namespace Tamberlo::Testing {
namespace {

using EnableOnCollisionControllerTest = ContactTestRig;

TEST_F(EnableOnCollisionControllerTest, HidesAtCreationAndShowsOnTheVehiclesEntryOnly) {
    struct Case {
        const char* tag;
        bool shown;
    };
    const Case cases[] = {{"Vehicle", true}, {"Enemy", false}, {"Untagged", false}};
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        x += 50.0f;
        Engine::GameObject& zone = Box("Zone", {x, 0.0f}, {1.0f, 4.0f}, true);
        Engine::GameObject& first = t.CreateObject("First");
        Engine::GameObject& second = t.CreateObject("Second");
        // The list has to be filled before the zone goes live, because hiding happens during
        // activation: the checks below run without a frame in between.
        zone.SetActive(false);
        auto& enabler = zone.AddComponent<EnableOnCollisionController>();
        // The null entry must be skipped both when hiding and when showing.
        enabler.objectsToEnable = {&first, &second, nullptr};
        zone.SetActive(true);
        EXPECT_FALSE(first.activeSelf());
        EXPECT_FALSE(second.activeSelf());
        t.StepSeconds(0.3f);
        EXPECT_FALSE(first.activeSelf()) << "hidden while no vehicle comes";
        DriveThrough(x, c.tag);
        EXPECT_EQ(first.activeSelf(), c.shown);
        EXPECT_EQ(second.activeSelf(), c.shown);
    }
}

TEST_F(EnableOnCollisionControllerTest, DisableOnEntryHidesItsObjectsAndReleasesOneToTheRouteAnchor) {
    Engine::Transform& anchor = SpawnerWithRouteAnchor({5.0f, -2.0f});
    struct Case {
        const char* tag;
        bool withObjects;
        bool withReleased;
        bool acts;
    };
    // In the third case an object to release is set but the list is empty; nothing may happen, so
    // the release depends on the list.
    const Case cases[] = {
        {"Vehicle", true, true, true},  {"Vehicle", true, false, true}, {"Vehicle", false, true, false},
        {"Enemy", true, true, false},
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tag << " objects " << c.withObjects << " released " << c.withReleased);
        x += 50.0f;
        Engine::GameObject& tile = t.CreateObject("Tile");
        tile.transform().SetPosition({x, 1.0f, 0.0f});
        Engine::GameObject& zone = Box("Zone", {x, 0.0f}, {1.0f, 4.0f}, true);
        Engine::GameObject& prop = t.CreateObject("Prop");
        Engine::GameObject& crate = t.CreateObject("Crate");
        crate.transform().SetParent(&tile.transform(), false);
        crate.transform().SetLocalPosition({2.0f, 3.0f, 0.0f});
        auto& disabler = zone.AddComponent<DisableOnCollisionController>();
        if (c.withObjects) disabler.objectsToDisable = {&prop};
        if (c.withReleased) disabler.releasedObject = &crate;
        DriveThrough(x, c.tag);
        EXPECT_EQ(prop.activeSelf(), !(c.acts));
        const bool released = c.acts && c.withReleased;
        EXPECT_EQ(crate.transform().parent(), released ? &anchor : &tile.transform());
        // Release must keep the world position: with the tile at (50, 1) and a local offset of (2,
        // 3), the crate stays at (52, 4) under either parent.
        EXPECT_NEAR(crate.transform().position().x, x + 2.0f, 1e-4f);
        EXPECT_NEAR(crate.transform().position().y, 4.0f, 1e-4f);
        EXPECT_TRUE(crate.activeSelf());
    }
}

}  // namespace
}  // namespace Tamberlo::Testing
