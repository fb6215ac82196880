/*
 * Steps a simulated runtime to check that the controller removes its object once the delay has
 * passed in game time, counted from the object's first frame. The object is watched through an
 * Engine::Ref, because the plain reference dangles after the removal.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "objects/damage/DelayedDestroyController.h"
#include "support/TestRuntime.h"

namespace Tamberlo::Testing {
namespace {

TEST(DelayedDestroyControllerTest, RemovesItsObjectDelayTimeSecondsAfterItsFirstFrame) {
    struct Case {
        const char* label;
        float delayTime;
        float removedAfter;  // seconds of game time after the first frame
    } cases[] = {
        {"the default", 4.0f, 4.0f},
        {"half a second", 0.5f, 0.5f},
        {"no delay", 0.0f, 0.0f},
        {"a negative delay counts as none", -2.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TestRuntime t;
        // Created inactive and switched on later: the delay runs from the first frame, not creation.
        Engine::GameObject& go = t.CreateObject("Debris");
        go.SetActive(false);
        auto& delayed = go.AddComponent<DelayedDestroyController>();
        // The first case leaves the field alone, so it runs on the component's own default.
        if (c.delayTime != 4.0f) delayed.delayTime = c.delayTime;
        EXPECT_FLOAT_EQ(DelayedDestroyController().delayTime, 4.0f);
        Engine::Ref<Engine::GameObject> ref(&go);
        // Two seconds pass while the object is inactive, so a half-second delay counted from
        // creation would already be over.
        t.StepSeconds(2.0f);
        go.SetActive(true);
        // The first frame; without a delay the object goes at its end.
        t.Step();
        const double firstFrame = t.time().time();
        EXPECT_EQ(static_cast<bool>(ref), c.removedAfter > 0.0f);
        if (c.removedAfter > 0.0f) {
            // With a delay of 0.5 s the object must still exist at about 0.45 s and be gone at
            // about 0.55 s.
            t.StepUntil([&] { return t.time().time() - firstFrame >= c.removedAfter - 0.05; });
            EXPECT_TRUE(ref);
        }
        t.StepUntil([&] { return t.time().time() - firstFrame >= c.removedAfter + 0.05; });
        EXPECT_FALSE(ref);
    }
}

TEST(DelayedDestroyControllerTest, TheDelayCountsGameTime) {
    TestRuntime t;
    Engine::GameObject& go = t.CreateObject("Debris");
    go.AddComponent<DelayedDestroyController>().delayTime = 1.0f;
    Engine::Ref<Engine::GameObject> ref(&go);
    t.Step();
    t.time().SetTimeScale(0.0f);
    t.StepSeconds(3.0f);
    EXPECT_TRUE(ref);
    t.time().SetTimeScale(0.5f);
    // At half speed 1.8 s adds 0.9 s of game time, short of the 1 s delay; the next 0.3 s brings
    // it to 1.05 s.
    t.StepSeconds(1.8f);
    EXPECT_TRUE(ref);
    t.StepSeconds(0.3f);
    EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace Tamberlo::Testing
