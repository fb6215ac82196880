#include "vehicle/CenterOfMassController.h"

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "support/TestRuntime.h"

namespace Tamberlo::Testing {
namespace {

TEST(CenterOfMassControllerTest, PinsTheBodysCentreOfMassEveryFrame) {
    TestRuntime t;
    Engine::GameObject& go = t.CreateObject("Body");
    auto& body = go.AddComponent<Engine::Rigidbody2D>();
    go.AddComponent<Engine::BoxCollider2D>().SetSize({2.0f, 1.0f});
    auto& pin = go.AddComponent<CenterOfMassController>();
    pin.rb = &body;
    pin.centerOfMass = {0.6f, -0.3f};
    t.Step();
    EXPECT_NEAR(body.centerOfMass().x, 0.6f, 1e-5f);
    EXPECT_NEAR(body.centerOfMass().y, -0.3f, 1e-5f);
    body.SetCenterOfMass({0.0f, 0.0f});
    t.Step();
    EXPECT_NEAR(body.centerOfMass().x, 0.6f, 1e-5f);
}

TEST(CenterOfMassControllerTest, WithoutABodyItDoesNothing) {
    TestRuntime t;
    t.Spawn<CenterOfMassController>("Pin").centerOfMass = {1.0f, 1.0f};
    t.Step(3);
    EXPECT_EQ(t.log().Count(Engine::LogLevel::Error), 0) << t.Errors();
}

}  // namespace
}  // namespace Tamberlo::Testing
