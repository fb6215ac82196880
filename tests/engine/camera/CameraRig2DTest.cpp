/*
 * Drives a camera rig through simulated frames and checks where the camera ends up and how large
 * its orthographic size is. Each test adds targets to the rig, runs frames of a chosen length and
 * then compares the camera with a weighted average of the target positions, or its size with one
 * derived from the measured speed. The fixture turns both smoothings off, so results are exact
 * unless a test sets a smoothness itself. Tests that need a fresh first frame or a rig without a
 * camera build their own runtime.
 */
#include "engine/camera/CameraRig2D.h"

#include <cmath>

#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "support/TestRuntime.h"

namespace Tamberlo::Engine {
namespace {

/// Moves its object at a constant velocity, in world units per second of game time.
class Mover : public Behaviour {
public:
    // Scaling by game time means a time scale of zero stops the object.
    void OnUpdate() override { transform().Translate(velocity * time().deltaTime()); }
    glm::vec3 velocity{0.0f};
};

class CameraRig2DTest : public ::testing::Test {
protected:
    CameraRig2DTest() {
        cameraObject.SetTag("MainCamera");
        cameraObject.transform().SetPosition({0.0f, 0.0f, -10.0f});
        camera.SetOrthographicSize(5.0f);
        // With zero smoothness the rig reaches its goal within one frame, so tests can compare
        // with exact positions and sizes.
        rig.SetFollowSmoothness(0.0f);
        rig.SetZoomSmoothness(0.0f);
    }
    void Frames(int count, float seconds) {
        for (int i = 0; i < count; ++i) t.runtime().Frame(seconds);
    }
    GameObject& Target(const char* name, glm::vec3 at) {
        GameObject& object = t.CreateObject(name);
        object.transform().SetPosition(at);
        return object;
    }
    glm::vec3 CameraPosition() const { return cameraObject.transform().position(); }

    // The runtime must be declared first: the members below are initialised in this order and each
    // needs the one before it. The references stay owned by the runtime.
    Testing::TestRuntime t;
    GameObject& cameraObject = t.CreateObject("Main Camera");
    Camera& camera = cameraObject.AddComponent<Camera>();
    CameraRig2D& rig = cameraObject.AddComponent<CameraRig2D>();
};

TEST_F(CameraRig2DTest, InfluencesWeighEachAxis) {
    struct Case {
        float ah, av, bh, bv;
        glm::vec2 expected;
        const char* what;
    };
    // Each axis is the average of the two positions, weighted by that axis's influences. In the
    // last case x is (3 × 10 + 1 × -30) / 4 = 0 and y is (1 × 2 + 3 × 50) / 4 = 38.
    const Case cases[] = {
        {1, 1, 0, 0, {10.0f, 2.0f}, "only the first counts"},
        {1, 0, 0, 1, {10.0f, 50.0f}, "x from the first, y from the second"},
        {1, 1, 1, 1, {-10.0f, 26.0f}, "even weights average"},
        {3, 1, 1, 3, {0.0f, 38.0f}, "uneven weights"},
    };
    for (const Case& c : cases) {
        // A runtime per case keeps targets and the camera position of one case out of the next.
        Testing::TestRuntime rt;
        GameObject& cam = rt.CreateObject("Camera");
        cam.transform().SetPosition({0.0f, 0.0f, -10.0f});
        cam.AddComponent<Camera>();
        CameraRig2D& r = cam.AddComponent<CameraRig2D>();
        r.SetFollowSmoothness(0.0f);
        GameObject& a = rt.CreateObject("A");
        a.transform().SetPosition({10.0f, 2.0f, 0.0f});
        GameObject& b = rt.CreateObject("B");
        b.transform().SetPosition({-30.0f, 50.0f, 0.0f});
        r.AddCameraTarget(a.transform(), c.ah, c.av);
        r.AddCameraTarget(b.transform(), c.bh, c.bv);
        rt.runtime().Frame(0.02f);
        const glm::vec3 p = cam.transform().position();
        EXPECT_NEAR(p.x, c.expected.x, 1e-4f) << c.what;
        EXPECT_NEAR(p.y, c.expected.y, 1e-4f) << c.what;
        EXPECT_FLOAT_EQ(p.z, -10.0f) << c.what << ": the camera's depth is never changed";
    }
}

TEST_F(CameraRig2DTest, AnAxisWithoutInfluenceStaysWhereItIs) {
    GameObject& car = Target("Car", {6.0f, 9.0f, 0.0f});
    // The vertical influences add up to zero, so there is no average for y. The camera has to keep
    // its own y instead of dividing by zero or moving to the car's 9.
    rig.AddCameraTarget(car.transform(), 1.0f, 0.0f);
    Frames(3, 0.02f);
    EXPECT_NEAR(CameraPosition().x, 6.0f, 1e-5f);
    EXPECT_FLOAT_EQ(CameraPosition().y, 0.0f);
}

TEST_F(CameraRig2DTest, TheOffsetSetAfterAddingIsApplied) {
    GameObject& car = Target("Vehicle", {20.0f, 3.0f, 0.0f});
    CameraTarget2D& target = rig.AddCameraTarget(car.transform(), 1.0f, 1.0f, 0.0f, glm::vec2(0.0f));
    // The returned reference is the rig's live entry, so a change made through it reaches the next
    // frame: 20 + 5 = 25 and 3 + 1.4 = 4.4.
    target.SetOffset({5.0f, 1.4f});
    Frames(2, 0.02f);
    EXPECT_NEAR(CameraPosition().x, 25.0f, 1e-4f);
    EXPECT_NEAR(CameraPosition().y, 4.4f, 1e-4f);
    EXPECT_EQ(rig.GetCameraTarget(car.transform()), &target);
}

TEST_F(CameraRig2DTest, CentringIsInstantWhileFollowingGlides) {
    rig.SetFollowSmoothness(1.0f);
    // Without this the first follow would jump straight to the car and there would be no glide to
    // see.
    rig.SetCenterOnStart(false);
    GameObject& car = Target("Car", {10.0f, 0.0f, 0.0f});
    rig.AddCameraTarget(car.transform());
    Frames(1, 0.1f);
    // One frame of 0.1 s at smoothness 1 covers 1 - e^-0.1, about 9.5% of the way, which puts x
    // near 0.95.
    EXPECT_GT(CameraPosition().x, 0.5f);
    EXPECT_LT(CameraPosition().x, 9.0f);
    rig.CenterOnTargets();
    EXPECT_FLOAT_EQ(CameraPosition().x, 10.0f);

    car.transform().SetPosition({-40.0f, 0.0f, 0.0f});
    Frames(1, 0.1f);
    EXPECT_GT(CameraPosition().x, -40.0f) << "after centring the rig glides again";
}

TEST_F(CameraRig2DTest, CenterOnStartJumpsOnTheFirstFollow) {
    // At this smoothness a gliding frame would move only about 0.12 of the 30 units, so arriving
    // exactly shows the jump. Centring on start is on by default, as the test doesn't set it.
    rig.SetFollowSmoothness(5.0f);
    GameObject& car = Target("Car", {30.0f, -4.0f, 0.0f});
    rig.AddCameraTarget(car.transform());
    Frames(1, 0.02f);
    EXPECT_FLOAT_EQ(CameraPosition().x, 30.0f);
    EXPECT_FLOAT_EQ(CameraPosition().y, -4.0f);
}

TEST_F(CameraRig2DTest, FollowingDoesNotDependOnTheFrameRate) {
    float endX[2] = {0.0f, 0.0f};
    const int frameCounts[2] = {30, 3};
    for (int run = 0; run < 2; ++run) {
        Testing::TestRuntime rt;
        GameObject& cam = rt.CreateObject("Camera");
        CameraRig2D& r = cam.AddComponent<CameraRig2D>();
        r.SetCenterOnStart(false);
        r.SetFollowSmoothness(0.2f);
        GameObject& car = rt.CreateObject("Car");
        car.transform().SetPosition({10.0f, 0.0f, 0.0f});
        r.AddCameraTarget(car.transform());
        for (int i = 0; i < frameCounts[run]; ++i)
            rt.runtime().Frame(0.3f / static_cast<float>(frameCounts[run]));
        endX[run] = cam.transform().position().x;
    }
    EXPECT_NEAR(endX[0], endX[1], 1e-4f);
    // Each frame multiplies the remaining distance by e^(-dt / 0.2). Over 0.3 s the factors
    // combine to e^-1.5 however the time is split, which leaves x at about 7.77.
    EXPECT_NEAR(endX[0], 10.0f * (1.0f - std::exp(-1.5f)), 1e-4f);
}

// The approach fractions are kept between frames: a new smoothness or frame time must still be
// used from the very frame it appears in.
TEST_F(CameraRig2DTest, SmoothnessAndFrameTimeChangesTakeEffectInTheNextFrame) {
    rig.SetCenterOnStart(false);
    GameObject& car = Target("Car", {10.0f, 0.0f, 0.0f});
    rig.AddCameraTarget(car.transform());
    struct Case {
        const char* name;
        float follow;  ///< follow smoothness, seconds
        float zoom;    ///< zoom smoothness, seconds
        float seconds;
    };
    const Case cases[] = {
        {"first frame", 0.2f, 0.4f, 0.02f},       {"same settings", 0.2f, 0.4f, 0.02f},
        {"smoother follow", 0.5f, 0.4f, 0.02f},   {"smoother zoom", 0.5f, 0.9f, 0.02f},
        {"longer frame", 0.5f, 0.9f, 0.05f},      {"shorter frame", 0.5f, 0.9f, 0.01f},
        {"both quicker", 0.1f, 0.1f, 0.01f},      {"exact follow and zoom", 0.0f, 0.0f, 0.01f},
    };
    // The target doesn't move, so the zoom heads for its standstill size, the base of 5 divided by
    // the zoom-in limit.
    const float still = 5.0f / rig.zoomInMax();
    float x = 0.0f;
    float size = 5.0f;
    for (const Case& c : cases) {
        rig.SetFollowSmoothness(c.follow);
        rig.SetZoomSmoothness(c.zoom);
        t.runtime().Frame(c.seconds);
        // The test repeats the rig's approach step by step with its own x and size. In the first
        // frame follow is 1 - e^-0.1, about 0.095, so x becomes 0.95. An outdated fraction in any
        // frame would carry on into the later comparisons.
        const float follow = c.follow > 0.0f ? 1.0f - std::exp(-c.seconds / c.follow) : 1.0f;
        const float zoom = c.zoom > 0.0f ? 1.0f - std::exp(-c.seconds / c.zoom) : 1.0f;
        x += (10.0f - x) * follow;
        size += (still - size) * zoom;
        EXPECT_NEAR(CameraPosition().x, x, 1e-4f) << c.name;
        EXPECT_NEAR(camera.orthographicSize(), size, 1e-4f) << c.name;
    }
    // Zero smoothness in the last case must land exactly on the target, hence no tolerance.
    EXPECT_EQ(CameraPosition().x, 10.0f);
}

TEST_F(CameraRig2DTest, ZoomRunsFromBaseOverZoomInToBaseTimesZoomOut) {
    rig.SetBaseSize(6.0f);
    rig.SetZoomInMax(1.2f);
    rig.SetZoomOutMax(1.5f);
    rig.SetMaxZoomSpeed(20.0f);
    struct Case {
        float speed;
        float expected;
    };
    // The size runs linearly from 6 / 1.2 = 5 at rest to 6 × 1.5 = 9 at speed 20, so speed 10
    // gives 7. Speeds above 20 are clamped, and a negative one counts by its magnitude.
    const Case cases[] = {
        {0.0f, 5.0f}, {10.0f, 7.0f}, {20.0f, 9.0f}, {45.0f, 9.0f}, {-20.0f, 9.0f},
    };
    GameObject& car = Target("Car", {0.0f, 0.0f, 0.0f});
    Mover& mover = car.AddComponent<Mover>();
    rig.AddCameraTarget(car.transform());
    for (const Case& c : cases) {
        // The direction (0.6, 0.8) has length 1, so the speed equals the case's value while both
        // axes take part in the measurement.
        mover.velocity = {c.speed * 0.6f, c.speed * 0.8f, 0.0f};
        Frames(3, 0.02f);
        EXPECT_NEAR(rig.measuredSpeed(), std::abs(c.speed), 1e-2f) << c.speed;
        EXPECT_NEAR(camera.orthographicSize(), c.expected, 1e-3f) << "speed " << c.speed;
        EXPECT_NEAR(rig.ZoomSizeForSpeed(std::abs(c.speed)), c.expected, 1e-5f) << c.speed;
    }
    EXPECT_EQ(rig.ZoomSizeForSpeed(0.0f), 6.0f / 1.2f) << "the limits come out exactly";
    EXPECT_EQ(rig.ZoomSizeForSpeed(1000.0f), 6.0f * 1.5f);
}

TEST_F(CameraRig2DTest, ZoomLimitsChangeAtRunTimeAndBadValuesAreRefused) {
    GameObject& car = Target("Car", {0.0f, 0.0f, 0.0f});
    rig.AddCameraTarget(car.transform());
    Frames(2, 0.02f);
    EXPECT_NEAR(camera.orthographicSize(), 5.0f / 1.2f, 1e-5f) << "the base is the camera's own size";

    rig.SetZoomInMax(2.0f);
    Frames(1, 0.02f);
    EXPECT_NEAR(camera.orthographicSize(), 2.5f, 1e-5f);

    // NaN belongs here because it fails every ordinary comparison, so a plain check for values at
    // or below zero would let it through.
    for (const float bad : {0.0f, -1.0f, std::nanf("")}) {
        rig.SetZoomInMax(bad);
        rig.SetZoomOutMax(bad);
    }
    EXPECT_EQ(rig.zoomInMax(), 2.0f);
    EXPECT_EQ(rig.zoomOutMax(), 1.5f);
    // Three bad values through two setters make six warnings, one for each refused call. The
    // earlier limits stay in force, so the size below is still 5 / 2.
    EXPECT_EQ(t.log().Count(LogLevel::Warning), 6);
    EXPECT_TRUE(t.log().Contains(LogLevel::Warning, "zoomInMax"));
    Frames(1, 0.02f);
    EXPECT_NEAR(camera.orthographicSize(), 2.5f, 1e-5f);
}

TEST_F(CameraRig2DTest, ZoomSmoothingConvergesWithoutOvershoot) {
    rig.SetZoomSmoothness(0.3f);
    rig.SetCenterOnStart(false);
    GameObject& car = Target("Car", {0.0f, 0.0f, 0.0f});
    car.AddComponent<Mover>().velocity = {40.0f, 0.0f, 0.0f};
    rig.AddCameraTarget(car.transform());
    const float wanted = 5.0f * 1.5f;
    float previous = camera.orthographicSize();
    for (int i = 0; i < 250; ++i) {
        t.runtime().Frame(0.02f);
        const float size = camera.orthographicSize();
        ASSERT_LE(size, wanted + 1e-4f) << "frame " << i;
        // The first frames are left out because the size may still shrink towards its standstill
        // value before the car's speed has been measured.
        if (i > 1) {
            ASSERT_GE(size, previous - 1e-5f) << "frame " << i;
        }
        previous = size;
    }
    // The 250 frames last 5 s, more than 16 times the smoothness, so what remains of the approach
    // is far below the tolerance.
    EXPECT_NEAR(camera.orthographicSize(), wanted, 1e-3f);
}

TEST_F(CameraRig2DTest, FrozenTimeFreezesTheZoom) {
    GameObject& car = Target("Car", {0.0f, 0.0f, 0.0f});
    car.AddComponent<Mover>().velocity = {40.0f, 0.0f, 0.0f};
    rig.AddCameraTarget(car.transform());
    Frames(3, 0.02f);
    const float size = camera.orthographicSize();
    // Frames now pass with no game time. The rig must keep its last measured speed, since distance
    // over time is undefined here and a reading of zero would zoom the camera in.
    t.time().SetTimeScale(0.0f);
    Frames(3, 0.02f);
    EXPECT_FLOAT_EQ(camera.orthographicSize(), size);
    EXPECT_NEAR(rig.measuredSpeed(), 40.0f, 1e-2f);
}

TEST_F(CameraRig2DTest, DestroyedTargetsAreDroppedSilently) {
    GameObject& car = Target("Car", {10.0f, 0.0f, 0.0f});
    GameObject& crate = Target("Crate", {-10.0f, 0.0f, 0.0f});
    rig.AddCameraTarget(car.transform());
    // A Ref is kept instead of a plain reference because the entry goes away during the test, and
    // only a Ref can be asked afterwards whether it still exists.
    const Ref<CameraTarget2D> crateTarget(&rig.AddCameraTarget(crate.transform()));
    Frames(1, 0.02f);
    // The car at 10 and the crate at -10 weigh the same, so the camera sits between them until the
    // crate is gone.
    EXPECT_NEAR(CameraPosition().x, 0.0f, 1e-4f);

    t.runtime().Destroy(crate);
    Frames(2, 0.02f);
    EXPECT_EQ(rig.cameraTargetCount(), 1);
    EXPECT_FALSE(crateTarget) << "a caller's Ref to the dropped entry reads null";
    EXPECT_NEAR(CameraPosition().x, 10.0f, 1e-4f);

    // This removes the car at once, while Destroy above is given frames to take effect. The rig
    // has to cope with both, and with an empty target list afterwards.
    t.runtime().DestroyImmediate(car);
    Frames(2, 0.02f);
    EXPECT_EQ(rig.cameraTargetCount(), 0);
    EXPECT_NEAR(CameraPosition().x, 10.0f, 1e-4f) << "with no target the camera stays";
    EXPECT_EQ(t.log().Count(LogLevel::Warning) + t.log().Count(LogLevel::Error), 0) << t.Errors();
}

TEST_F(CameraRig2DTest, InfluenceChangesBlendOverTheirDuration) {
    GameObject& car = Target("Car", {0.0f, 0.0f, 0.0f});
    GameObject& finish = Target("Finish", {10.0f, 0.0f, 0.0f});
    rig.AddCameraTarget(car.transform());
    // The last argument is the fade time of one second, so five frames of 0.1 s bring the
    // influence to 0.5. The camera is then at (1 × 0 + 0.5 × 10) / 1.5, about 3.33.
    CameraTarget2D& target = rig.AddCameraTarget(finish.transform(), 1.0f, 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(target.horizontalInfluence(), 0.0f) << "a new target fades in from nothing";
    Frames(5, 0.1f);
    EXPECT_NEAR(target.horizontalInfluence(), 0.5f, 1e-5f);
    EXPECT_NEAR(CameraPosition().x, 10.0f * 0.5f / 1.5f, 1e-4f);
    Frames(5, 0.1f);
    EXPECT_NEAR(target.horizontalInfluence(), 1.0f, 1e-6f);
    EXPECT_FALSE(target.transitioning());

    // A duration of zero applies the new influence without a fade: (1 × 0 + 3 × 10) / 4 = 7.5.
    EXPECT_TRUE(rig.AdjustCameraTargetInfluence(finish.transform(), 3.0f, 0.0f, 0.0f));
    Frames(1, 0.1f);
    EXPECT_NEAR(CameraPosition().x, 7.5f, 1e-4f);

    const Ref<CameraTarget2D> leaving(&target);
    // Removal fades from the current influence of 3 down to zero over 0.4 s, so 1.5 is left after
    // 0.2 s. The entry is dropped once the fade ends, and from then on target must not be read,
    // only the Ref.
    rig.RemoveCameraTarget(finish.transform(), 0.4f);
    Frames(2, 0.1f);
    EXPECT_TRUE(leaving) << "still fading out";
    EXPECT_NEAR(target.horizontalInfluence(), 1.5f, 1e-5f);
    Frames(2, 0.1f);
    EXPECT_FALSE(leaving);
    EXPECT_EQ(rig.cameraTargetCount(), 1);
    // Adjusting an object that is no longer a target reports false and doesn't add it again.
    EXPECT_FALSE(rig.AdjustCameraTargetInfluence(finish.transform(), 1.0f, 1.0f));
}

TEST_F(CameraRig2DTest, AddingATargetTwiceUpdatesTheSameEntry) {
    GameObject& car = Target("Car", {0.0f, 0.0f, 0.0f});
    CameraTarget2D& first = rig.AddCameraTarget(car.transform(), 1.0f, 1.0f, 0.0f, {1.0f, 0.0f});
    // The transform identifies the entry, so the second call replaces its offset and influences
    // instead of making the same car count twice in the average.
    CameraTarget2D& second = rig.AddCameraTarget(car.transform(), 0.5f, 0.5f, 0.0f, {2.0f, 0.0f});
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(rig.cameraTargetCount(), 1);
    EXPECT_EQ(second.offset(), glm::vec2(2.0f, 0.0f));
    EXPECT_FLOAT_EQ(second.horizontalInfluence(), 0.5f);
    // Without a duration the entry is gone as soon as the call returns, with no frame needed.
    rig.RemoveCameraTarget(car.transform());
    EXPECT_EQ(rig.cameraTargetCount(), 0);
    EXPECT_EQ(rig.GetCameraTarget(car.transform()), nullptr);
}

TEST_F(CameraRig2DTest, WithoutACameraTheRigStillFollowsAndWarnsOnce) {
    Testing::TestRuntime rt;
    GameObject& cam = rt.CreateObject("Camera");
    CameraRig2D& r = cam.AddComponent<CameraRig2D>();
    r.SetFollowSmoothness(0.0f);
    GameObject& car = rt.CreateObject("Car");
    car.transform().SetPosition({4.0f, 4.0f, 0.0f});
    r.AddCameraTarget(car.transform());
    for (int i = 0; i < 3; ++i) rt.runtime().Frame(0.02f);
    EXPECT_NEAR(cam.transform().position().x, 4.0f, 1e-5f);
    // Three frames ran without a camera to zoom, yet the warning appears once, so a badly set up
    // object doesn't fill the log.
    EXPECT_EQ(rt.log().Count(LogLevel::Warning), 1);
}

}  // namespace
}  // namespace Tamberlo::Engine
