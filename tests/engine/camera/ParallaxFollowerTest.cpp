/*
 * Checks that a layer moves by a set share of the main camera's travel and that a camera on the
 * layer takes over the main camera's zoom and aspect. Each test places the objects, runs one frame
 * so that the follower starts and notes where both stand, then changes something and runs another
 * frame before reading the result. Positions are compared in world space, also when the layer
 * hangs under a parent. The later tests share a fixture that has already followed once, and look
 * for changes that a follower skipping idle frames could miss.
 */
#include "engine/camera/ParallaxFollower.h"

#include <functional>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "support/TestRuntime.h"

namespace Tamberlo::Testing {
namespace {

using Engine::Camera;
using Engine::GameObject;
using Engine::ParallaxFollower;
using Engine::Transform;

// The expected place is the layer's start plus travel times factor on each axis: a travel of (8,
// 4) with factors 0.25 and 0.5 adds (2, 2) to (10, 1) and gives (12, 3).
struct FollowCase {
    const char* name;
    float factor;
    float verticalFactor;
    glm::vec2 mainTravel;     ///< how far the main camera moves after both started
    glm::vec2 expectedLayer;  ///< where the layer camera then stands (it started at (10, 1))
};

class ParallaxFollowerTest : public ::testing::TestWithParam<FollowCase> {};

TEST_P(ParallaxFollowerTest, LayerTravelsItsShareOfTheMainCamerasTravel) {
    const FollowCase& c = GetParam();
    TestRuntime t;
    Camera& main = t.CreateObject("Main").AddComponent<Camera>();
    main.transform().SetPosition({2.0f, 3.0f, -10.0f});
    GameObject& layer = t.CreateObject("Layer");
    layer.transform().SetPosition({10.0f, 1.0f, -10.0f});
    layer.AddComponent<Camera>();
    auto& follower = layer.AddComponent<ParallaxFollower>();
    follower.target = &main;
    follower.factor = c.factor;
    follower.verticalFactor = c.verticalFactor;
    // This frame fixes the starting points. The main camera must already stand at (2, 3), or its
    // placement would count as travel.
    t.Step();
    main.transform().SetPosition({2.0f + c.mainTravel.x, 3.0f + c.mainTravel.y, -10.0f});
    t.Step();
    const glm::vec3 p = layer.transform().position();
    EXPECT_NEAR(p.x, c.expectedLayer.x, 1e-4f) << c.name;
    EXPECT_NEAR(p.y, c.expectedLayer.y, 1e-4f) << c.name;
    // Depth takes no part in the following, so the layer keeps its own z.
    EXPECT_FLOAT_EQ(p.z, -10.0f) << c.name;
    // With the travel back at zero the share is zero too, whatever the factors, so the layer must
    // return to its start without drift.
    main.transform().SetPosition({2.0f, 3.0f, -10.0f});
    t.Step();
    EXPECT_NEAR(layer.transform().position().x, 10.0f, 1e-4f) << c.name << ": back where both started";
    EXPECT_NEAR(layer.transform().position().y, 1.0f, 1e-4f) << c.name;
}

// The names come from the index because the case texts contain spaces, which GoogleTest does not
// accept in test names.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParallaxFollowerTest,
    ::testing::Values(FollowCase{"moves with the main camera", 1.0f, 1.0f, {6.0f, -2.0f}, {16.0f, -1.0f}},
                      FollowCase{"far layer slides slower", 0.25f, 0.5f, {8.0f, 4.0f}, {12.0f, 3.0f}},
                      FollowCase{"sky stands still", 0.0f, 0.0f, {50.0f, 9.0f}, {10.0f, 1.0f}},
                      FollowCase{"foreground runs ahead", 1.5f, 1.0f, {4.0f, 0.0f}, {16.0f, 1.0f}},
                      FollowCase{"main camera stands still", 0.5f, 0.5f, {0.0f, 0.0f}, {10.0f, 1.0f}}),
    [](const ::testing::TestParamInfo<FollowCase>& info) { return "Case" + std::to_string(info.index); });

// The layer camera copies the main camera's zoom and aspect, also when it is added, replaced or
// removed after the follower started.
TEST(ParallaxFollowerCameraTest, ZoomReachesTheCameraTheLayerHasNow) {
    TestRuntime t;
    Camera& main = t.CreateObject("Main").AddComponent<Camera>();
    GameObject& layer = t.CreateObject("Layer");
    auto& follower = layer.AddComponent<ParallaxFollower>();
    follower.target = &main;
    follower.factor = 0.5f;
    // The follower starts while its layer has no camera, so it cannot rely on one found at the
    // start.
    t.Step();

    Camera& added = layer.AddComponent<Camera>();
    main.SetOrthographicSize(7.5f);
    main.SetAspect(1.5f);
    t.Step();
    EXPECT_FLOAT_EQ(added.orthographicSize(), 7.5f);
    EXPECT_FLOAT_EQ(added.aspect(), 1.5f);

    // The reference to this camera is dead from here on, and a pointer to it kept by the follower
    // would be dead as well.
    t.runtime().DestroyImmediate(added);
    main.SetOrthographicSize(9.0f);
    // The main camera travels 4 from the origin, and half of that puts the layer at x 2.
    main.transform().SetPosition({4.0f, 0.0f, 0.0f});
    t.Step();
    EXPECT_NEAR(layer.transform().position().x, 2.0f, 1e-4f) << "still follows without a camera";

    Camera& replacement = layer.AddComponent<Camera>();
    main.SetOrthographicSize(3.0f);
    t.Step();
    EXPECT_FLOAT_EQ(replacement.orthographicSize(), 3.0f);
}

// A layer under a parent, after one follow of a main camera that travelled (4, 2) from (2, 3): a
// frame in which nothing it follows from moved may skip the pose, so each change below must still
// reach the layer at the next frame.
struct LayerUnderParent {
    // Runs after the members below are initialised. It leaves the layer at (12, 2): half of the
    // travel (4, 2) added to its start at (10, 1).
    LayerUnderParent() {
        main.transform().SetPosition({2.0f, 3.0f, -10.0f});
        main.SetOrthographicSize(5.0f);
        layer.transform().SetParent(&rig.transform(), false);
        layer.transform().SetPosition({10.0f, 1.0f, -10.0f});
        follower.target = &main;
        follower.factor = 0.5f;
        follower.verticalFactor = 0.5f;
        t.Step();
        main.transform().SetPosition({6.0f, 5.0f, -10.0f});
        t.Step();
    }

    // Declared first because the initialisers below use it; members are initialised in declaration
    // order, so moving it down would use a runtime that does not exist yet.
    TestRuntime t;
    Camera& main = t.CreateObject("Main").AddComponent<Camera>();
    GameObject& rig = t.CreateObject("Rig");
    GameObject& layer = t.CreateObject("Layer");
    Camera& layerCamera = layer.AddComponent<Camera>();
    ParallaxFollower& follower = layer.AddComponent<ParallaxFollower>();
};

// A case that changes the main camera or a factor expects a new place, such as 10 + 8 * 0.5 = 14
// for x when the main camera reaches x 10. A case that disturbs the layer or its parents expects
// the old (12, 2), since the follower decides the world position and must undo the disturbance.
TEST(ParallaxFollowerRefreshTest, EveryChangeOfWhatTheLayerFollowsReachesIt) {
    struct Case {
        const char* name;
        std::function<void(LayerUnderParent&)> change;
        glm::vec2 expected;  ///< the layer's world x, y after the next frame
    };
    const Case cases[] = {
        {"nothing changed", [](LayerUnderParent&) {}, {12.0f, 2.0f}},
        {"the main camera moved", [](LayerUnderParent& f) { f.main.transform().SetPosition({10.0f, 7.0f, -10.0f}); },
         {14.0f, 3.0f}},
        {"the factor changed", [](LayerUnderParent& f) { f.follower.factor = 1.0f; }, {14.0f, 2.0f}},
        {"the vertical factor changed", [](LayerUnderParent& f) { f.follower.verticalFactor = 1.0f; }, {12.0f, 3.0f}},
        {"other code moved the layer", [](LayerUnderParent& f) { f.layer.transform().SetPosition({50.0f, 40.0f, -10.0f}); },
         {12.0f, 2.0f}},
        {"the parent moved", [](LayerUnderParent& f) { f.rig.transform().SetPosition({5.0f, -3.0f, 0.0f}); }, {12.0f, 2.0f}},
        {"the parent turned",
         [](LayerUnderParent& f) { f.rig.transform().SetRotation(glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 0, 1))); },
         {12.0f, 2.0f}},
        {"the parent's own parent moved",
         [](LayerUnderParent& f) {
             GameObject& top = f.t.CreateObject("Top");
             f.rig.transform().SetParent(&top.transform());
             // Lets the follower settle under the new hierarchy first, so that the next frame has
             // nothing but the grandparent's move to notice.
             f.t.Step();
             top.transform().SetPosition({-8.0f, 6.0f, 0.0f});
         },
         {12.0f, 2.0f}},
        {"moved under another parent, keeping its local pose",
         [](LayerUnderParent& f) {
             GameObject& other = f.t.CreateObject("Other");
             other.transform().SetPosition({7.0f, 7.0f, 0.0f});
             // Keeping the local pose (12, 2) under a parent at (7, 7) throws the layer to (19, 9)
             // until the follower puts it back.
             f.layer.transform().SetParent(&other.transform(), false);
         },
         {12.0f, 2.0f}},
        {"moved to the scene root, keeping its local pose",
         [](LayerUnderParent& f) {
             // With the parent at (3, 3) the layer's local position becomes (9, -1) after the
             // frame. Detaching then really moves it in the world; from a parent at the origin it
             // would stay put and the case would show nothing.
             f.rig.transform().SetPosition({3.0f, 3.0f, 0.0f});
             f.t.Step();
             f.layer.transform().SetParent(nullptr, false);
         },
         {12.0f, 2.0f}},
        {"the target is another camera",
         [](LayerUnderParent& f) {
             Camera& other = f.t.CreateObject("Other main").AddComponent<Camera>();
             // Travel is still measured from the first target's start (2, 3). The new camera
             // stands at the origin, so the travel is (-2, -3) and the layer goes to (10 - 1, 1 -
             // 1.5).
             f.follower.target = &other;
         },
         {9.0f, -0.5f}},
    };
    for (const Case& c : cases) {
        // A fresh fixture for each case, because the changes would otherwise add up.
        LayerUnderParent f;
        c.change(f);
        f.t.Step();
        const glm::vec3 p = f.layer.transform().position();
        EXPECT_NEAR(p.x, c.expected.x, 1e-4f) << c.name;
        EXPECT_NEAR(p.y, c.expected.y, 1e-4f) << c.name;
        EXPECT_NEAR(p.z, -10.0f, 1e-4f) << c.name;
        // Standing still afterwards keeps it there.
        f.t.Step();
        EXPECT_NEAR(f.layer.transform().position().x, c.expected.x, 1e-4f) << c.name << ", a frame later";
    }
}

TEST(ParallaxFollowerRefreshTest, TheLayerCameraKeepsTheMainCamerasZoomWhileNothingMoves) {
    LayerUnderParent f;
    f.main.SetOrthographicSize(8.0f);
    f.t.Step();
    EXPECT_EQ(f.layerCamera.orthographicSize(), 8.0f);
    f.main.SetAspect(1.25f);
    f.t.Step();
    EXPECT_EQ(f.layerCamera.aspect(), 1.25f);
    // The main camera does not change here, so a follower that compared only the main camera's
    // values with those of the last frame would leave 2 and 3 in place.
    f.layerCamera.SetOrthographicSize(2.0f);
    f.layerCamera.SetAspect(3.0f);
    f.t.Step();
    EXPECT_EQ(f.layerCamera.orthographicSize(), 8.0f) << "a zoom set by other code is put back";
    EXPECT_EQ(f.layerCamera.aspect(), 1.25f);
    EXPECT_NEAR(f.layer.transform().position().x, 12.0f, 1e-4f);
}

}  // namespace
}  // namespace Tamberlo::Testing
