#include "engine/camera/ParallaxFollower.h"

#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "support/TestRuntime.h"

namespace Tamberlo::Testing {
namespace {

using Engine::Camera;
using Engine::GameObject;
using Engine::ParallaxFollower;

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
    t.Step();
    main.transform().SetPosition({2.0f + c.mainTravel.x, 3.0f + c.mainTravel.y, -10.0f});
    t.Step();
    const glm::vec3 p = layer.transform().position();
    EXPECT_NEAR(p.x, c.expectedLayer.x, 1e-4f) << c.name;
    EXPECT_NEAR(p.y, c.expectedLayer.y, 1e-4f) << c.name;
    EXPECT_FLOAT_EQ(p.z, -10.0f) << c.name;
    main.transform().SetPosition({2.0f, 3.0f, -10.0f});
    t.Step();
    EXPECT_NEAR(layer.transform().position().x, 10.0f, 1e-4f) << c.name << ": back where both started";
    EXPECT_NEAR(layer.transform().position().y, 1.0f, 1e-4f) << c.name;
}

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
    t.Step();

    Camera& added = layer.AddComponent<Camera>();
    main.SetOrthographicSize(7.5f);
    main.SetAspect(1.5f);
    t.Step();
    EXPECT_FLOAT_EQ(added.orthographicSize(), 7.5f);
    EXPECT_FLOAT_EQ(added.aspect(), 1.5f);

    t.runtime().DestroyImmediate(added);
    main.SetOrthographicSize(9.0f);
    main.transform().SetPosition({4.0f, 0.0f, 0.0f});
    t.Step();
    EXPECT_NEAR(layer.transform().position().x, 2.0f, 1e-4f) << "still follows without a camera";

    Camera& replacement = layer.AddComponent<Camera>();
    main.SetOrthographicSize(3.0f);
    t.Step();
    EXPECT_FLOAT_EQ(replacement.orthographicSize(), 3.0f);
}

}  // namespace
}  // namespace Tamberlo::Testing
