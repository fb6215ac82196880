/*
 * Steps a rocket through frames to show that it sounds its launch once and that its object is
 * destroyed when its world height goes above 100, unless testAltitude is off. The tests watch the
 * object through an Engine::Ref, which turns false once the object is gone.
 */
#include "objects/contact/RocketController.h"

#include <gtest/gtest.h>

#include "engine/core/Ref.h"
#include "objects/contact/ContactTestRig.h"

namespace Tamberlo::Testing {
namespace {

using RocketControllerTest = ContactTestRig;

TEST_F(RocketControllerTest, SoundsOnItsFirstFrameAndIsRemovedOnceInTheFrameItPassesTheLimit) {
    Engine::GameObject& go = t.CreateObject("Rocket");
    go.transform().SetPosition({0.0f, 99.0f, 0.0f});
    go.AddComponent<RocketController>();
    Engine::Ref<Engine::GameObject> alive(&go);
    t.Step();
    EXPECT_EQ(sounds.names, std::vector<std::string>{"RocketLaunch"});
    struct Step {
        float y;
        bool removed;
    };
    // The limit itself is still allowed: 100.0 stays and 100.01 is removed. The removing row has
    // to come last, because the loop goes on using the object.
    const Step steps[] = {{99.5f, false}, {100.0f, false}, {100.01f, true}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.y);
        go.transform().SetPosition({0.0f, s.y, 0.0f});
        t.Step();
        EXPECT_EQ(!alive, s.removed);
    }
    EXPECT_EQ(sounds.names.size(), 1u);
}

TEST_F(RocketControllerTest, ARocketNoLongerWatchingItsHeightStays) {
    Engine::GameObject& go = t.CreateObject("Rocket");
    go.AddComponent<RocketController>().testAltitude = false;
    Engine::Ref<Engine::GameObject> alive(&go);
    go.transform().SetPosition({0.0f, 150.0f, 0.0f});
    t.StepSeconds(0.2f);
    EXPECT_TRUE(alive);
}

TEST_F(RocketControllerTest, TheHeightIsTheWorldHeight) {
    Engine::GameObject& parent = t.CreateObject("High");
    parent.transform().SetPosition({0.0f, 95.0f, 0.0f});
    Engine::GameObject& go = t.CreateObject("Rocket");
    go.transform().SetParent(&parent.transform(), false);
    // The world height is 95 + 4 = 99 here and 95 + 6 = 101 below, while a check of the local
    // height would see only 4 and 6 and keep the rocket.
    go.transform().SetLocalPosition({0.0f, 4.0f, 0.0f});
    go.AddComponent<RocketController>();
    Engine::Ref<Engine::GameObject> alive(&go);
    t.Step();
    EXPECT_TRUE(alive);
    go.transform().SetLocalPosition({0.0f, 6.0f, 0.0f});
    t.Step();
    EXPECT_FALSE(alive);
}

}  // namespace
}  // namespace Tamberlo::Testing
