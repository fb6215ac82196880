/*
 * Covers two turning components: one that turns steadily about local z by speed times scaled time,
 * and one that turns a single time by a random angle. Both subtract from the starting angle, and
 * results are compared on the circle because the angles read back may be wrapped.
 */
#include "objects/contact/SimpleRotate.h"

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "objects/contact/ContactTestRig.h"
#include "objects/contact/RandomRotate.h"

namespace Tamberlo::Testing {
namespace {

using SimpleRotateTest = ContactTestRig;

// Angles compared on the circle, so 359.9 and 0.1 are 0.2 apart.
float CircleDistance(float a, float b) {
    // Reducing the difference first lets either input lie outside 0 to 360. For -310 and 50 the
    // difference is 360, which becomes 0.
    const float d = std::fmod(std::fabs(a - b), 360.0f);
    return std::min(d, 360.0f - d);
}

TEST_F(SimpleRotateTest, TurnsClockwiseByTheSpeedTimesGameTime) {
    struct Case {
        float speed;
        float startAngle;
        float seconds;
        float timeScale;
        float endAngle;
    };
    const Case cases[] = {
        {90.0f, 0.0f, 1.0f, 1.0f, 270.0f},  {90.0f, 30.0f, 0.5f, 1.0f, 345.0f}, {-45.0f, 0.0f, 2.0f, 1.0f, 90.0f},
        {120.0f, 0.0f, 1.0f, 0.5f, 300.0f}, {90.0f, 10.0f, 1.0f, 0.0f, 10.0f},
    };
    // The end angle is start - speed * seconds * scale, wrapped: 0 - 120 * 1 * 0.5 = -60, which
    // reads 300. A negative speed turns the other way, and a scale of 0 leaves the angle at 10.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "speed " << c.speed << " scale " << c.timeScale);
        t.time().SetTimeScale(c.timeScale);
        Engine::GameObject& parent = t.CreateObject("Parent");
        // With the parent tilted by 20 degrees, a turn that set the world angle instead of the
        // local one would miss the expected value.
        parent.transform().SetLocalEulerAngles({0.0f, 0.0f, 20.0f});
        Engine::GameObject& go = t.CreateObject("Spinner");
        go.transform().SetParent(&parent.transform(), false);
        go.transform().SetLocalEulerAngles({0.0f, 0.0f, c.startAngle});
        auto& rotate = go.AddComponent<SimpleRotate>();
        rotate.rotateSpeed = c.speed;
        t.StepSeconds(c.seconds);
        // Stops this spinner from turning on while later cases step the same scene.
        rotate.SetEnabled(false);
        EXPECT_LT(CircleDistance(go.transform().localEulerAngles().z, c.endAngle), 0.05f)
            << go.transform().localEulerAngles().z;
        EXPECT_NEAR(go.transform().localEulerAngles().x, 0.0f, 1e-3f);
    }
}

TEST_F(SimpleRotateTest, RandomRotateTurnsOnceByTheSeededAngle) {
    for (std::uint64_t seed = 3; seed < 8; ++seed) {
        SCOPED_TRACE(seed);
        runtime().random().Seed(seed);
        Engine::Random expected(seed);
        const float angle = expected.Range(0.0f, 360.0f);
        Engine::GameObject& go = t.CreateObject("Stone");
        go.transform().SetLocalEulerAngles({0.0f, 0.0f, 50.0f});
        go.AddComponent<RandomRotate>();
        t.Step();
        const float turned = go.transform().localEulerAngles().z;
        EXPECT_LT(CircleDistance(turned, 50.0f - angle), 0.05f) << turned;
        t.StepSeconds(0.5f);
        EXPECT_FLOAT_EQ(go.transform().localEulerAngles().z, turned) << "it turns only once";
    }
}

}  // namespace
}  // namespace Tamberlo::Testing
