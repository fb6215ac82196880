/*
 * Builds small scenes in a test runtime and checks which camera counts as the main one, which
 * settings a camera refuses, and how it maps between viewport and world points. The tests get
 * their cameras from one helper that makes a tagged object, so the runtime owns them and the
 * references last no longer than it or the object. The conversions are checked in both directions
 * on the same pairs of points, first for an orthographic camera and then for a perspective one.
 */
#include "engine/camera/Camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "support/TestRuntime.h"

namespace Tamberlo::Testing {
namespace {

using Engine::Camera;
using Engine::GameObject;

// The tolerance is absolute and applies to each axis, so rounding from rotations and projections
// passes, while a NaN in any axis fails.
void ExpectNear(glm::vec3 actual, glm::vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

Camera& AddCamera(TestRuntime& t, const char* name, const char* tag) {
    GameObject& object = t.CreateObject(name);
    object.SetTag(tag);
    return object.AddComponent<Camera>();
}

TEST(CameraTest, MainIsTheFirstLiveCameraTaggedMainCamera) {
    TestRuntime t;
    EXPECT_EQ(Camera::Main(t.runtime()), nullptr);
    Camera& untagged = AddCamera(t, "Overlay", "Untagged");
    Camera& disabled = AddCamera(t, "Disabled", "MainCamera");
    disabled.SetEnabled(false);
    Camera& inactive = AddCamera(t, "Inactive", "MainCamera");
    // Its component stays enabled; the inactive object alone keeps it from being chosen.
    inactive.gameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(t.runtime()), nullptr);
    Camera& main = AddCamera(t, "Main", "MainCamera");
    Camera& second = AddCamera(t, "Second", "MainCamera");
    EXPECT_EQ(Camera::Main(t.runtime()), &main);
    t.runtime().DestroyImmediate(main.gameObject());
    EXPECT_EQ(Camera::Main(t.runtime()), &second);
    // This camera was created before the second one, so once active it takes over although the
    // second was already the answer.
    inactive.gameObject().SetActive(true);
    EXPECT_EQ(Camera::Main(t.runtime()), &inactive) << "creation order decides";
    (void)untagged;
}

TEST(CameraTest, DefaultsAndRefusedValues) {
    TestRuntime t;
    Camera& camera = AddCamera(t, "Camera", "MainCamera");
    EXPECT_TRUE(camera.orthographic());
    EXPECT_EQ(camera.orthographicSize(), 5.0f);
    EXPECT_FLOAT_EQ(camera.aspect(), 16.0f / 9.0f);
    EXPECT_EQ(camera.fieldOfView(), 60.0f);
    EXPECT_EQ(camera.cullingMask(), Engine::LayerMask::Everything);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    camera.SetOrthographicSize(0.0f);
    // A stored NaN would show up below, because NaN compares unequal to the old value.
    camera.SetOrthographicSize(nan);
    camera.SetAspect(-1.0f);
    camera.SetAspect(std::numeric_limits<float>::infinity());
    camera.SetFieldOfView(nan);
    EXPECT_EQ(camera.orthographicSize(), 5.0f);
    EXPECT_FLOAT_EQ(camera.aspect(), 16.0f / 9.0f);
    EXPECT_EQ(camera.fieldOfView(), 60.0f);
    // Too large a finite angle is limited to the maximum, unlike NaN, which leaves the old angle
    // in place.
    camera.SetFieldOfView(500.0f);
    EXPECT_EQ(camera.fieldOfView(), Camera::kMaximumFieldOfView);
}

// Viewport x and y run from 0 at the bottom left to 1 at the top right, and z is the distance in
// front of the camera. With the camera at z -10, a distance of 10 lands on world z 0.
struct ViewportCase {
    const char* name;
    glm::vec3 cameraPosition;
    float cameraAngle;
    glm::vec3 viewport;
    glm::vec3 world;
};

TEST(CameraTest, OrthographicViewportAndWorldPointsConvertBothWays) {
    // Size 5 and aspect 2: the view is 20 wide and 10 high.
    const ViewportCase cases[] = {
        {"centre", {0, 0, -10}, 0.0f, {0.5f, 0.5f, 10.0f}, {0, 0, 0}},
        {"bottom left", {0, 0, -10}, 0.0f, {0.0f, 0.0f, 10.0f}, {-10, -5, 0}},
        {"top right of a moved camera", {3, 4, -10}, 0.0f, {1.0f, 1.0f, 10.0f}, {13, 9, 0}},
        {"outside the view", {0, 0, -10}, 0.0f, {1.5f, -0.5f, 10.0f}, {20, -10, 0}},
        {"camera turned 90", {0, 0, -10}, 90.0f, {1.0f, 0.5f, 10.0f}, {0, 10, 0}},
    };
    for (const ViewportCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestRuntime t;
        Camera& camera = AddCamera(t, "Camera", "MainCamera");
        camera.SetOrthographicSize(5.0f);
        camera.SetAspect(2.0f);
        camera.transform().SetPosition(c.cameraPosition);
        // The turn is in degrees about z: the middle of the right edge is (10, 0) from the camera,
        // and a turn of 90 takes it to (0, 10).
        camera.transform().SetEulerAngles({0, 0, c.cameraAngle});
        ExpectNear(camera.ViewportToWorldPoint(c.viewport), c.world);
        ExpectNear(camera.WorldToViewportPoint(c.world), c.viewport);
    }
}

TEST(CameraTest, PerspectiveViewWidensWithDistance) {
    TestRuntime t;
    Camera& camera = AddCamera(t, "Camera", "MainCamera");
    camera.SetOrthographic(false);
    // Half of 90 degrees has a tangent of 1, so half the view's height equals the distance: the
    // top right corner is at (2, 2) at distance 2 and at (4, 4) at distance 4.
    camera.SetFieldOfView(90.0f);
    camera.SetAspect(1.0f);
    ExpectNear(camera.ViewportToWorldPoint({1.0f, 1.0f, 2.0f}), {2, 2, 2});
    ExpectNear(camera.ViewportToWorldPoint({1.0f, 1.0f, 4.0f}), {4, 4, 4});
    ExpectNear(camera.WorldToViewportPoint({4, 4, 4}), {1.0f, 1.0f, 4.0f});
}

}  // namespace
}  // namespace Tamberlo::Testing
