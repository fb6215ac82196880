/*
 * Checks that a controller given a body and a point writes that point into the body's centre of
 * mass as frames pass. The tests each build a scene in their own TestRuntime, attach the
 * controller, and step the runtime so that it can act. The first reads the value back through the
 * engine's wrapper, the second reads Box2D's own, and the third gives the controller no body at
 * all.
 */
#include "vehicle/CenterOfMassController.h"

#include <functional>

#include <box2d/box2d.h>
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
    // Overwriting the value between two steps proves the pin is applied again: a controller that
    // wrote once would leave x at 0 instead of 0.6.
    body.SetCenterOfMass({0.0f, 0.0f});
    t.Step();
    EXPECT_NEAR(body.centerOfMass().x, 0.6f, 1e-5f);
}

// The centre Box2D itself uses, which is what moves the body.
glm::vec2 SolverCentre(const Engine::Rigidbody2D& body) {
    // The Box2D body is dereferenced unchecked, so callers must know that it exists. The result is
    // in the body's local space, like the points it is compared with.
    const b2Vec2 c = body.body()->GetLocalCenter();
    return {c.x, c.y};
}

TEST(CenterOfMassControllerTest, TheSolverKeepsThePointThroughEveryChange) {
    TestRuntime t;
    Engine::GameObject& go = t.CreateObject("Body");
    auto& body = go.AddComponent<Engine::Rigidbody2D>();
    // The shape's own centroid lies off the origin, so a point of zero is a real pin.
    auto& box = go.AddComponent<Engine::BoxCollider2D>();
    box.SetSize({2.0f, 1.0f});
    box.SetOffset({0.8f, 0.4f});
    auto& pin = go.AddComponent<CenterOfMassController>();
    pin.rb = &body;
    Engine::GameObject& other = t.CreateObject("Other");
    auto& otherBody = other.AddComponent<Engine::Rigidbody2D>();
    other.AddComponent<Engine::BoxCollider2D>().SetOffset({-0.5f, 0.0f});

    // The rows run in order on one scene and their effects add up: the point set by the second row
    // is still expected in the last. expectOn is stored per row because the last row moves the pin
    // to another body.
    struct Case {
        const char* what;
        std::function<void()> change;
        Engine::Rigidbody2D* expectOn;
        glm::vec2 expected;
    } cases[] = {
        {"zero point", [] {}, &body, {0.0f, 0.0f}},
        {"new point", [&] { pin.centerOfMass = {0.6f, -0.3f}; }, &body, {0.6f, -0.3f}},
        {"body moved its centre", [&] { body.SetCenterOfMass({0.0f, 0.0f}); }, &body, {0.6f, -0.3f}},
        {"collider added", [&] { go.AddComponent<Engine::BoxCollider2D>().SetOffset({-1.0f, 1.0f}); }, &body,
         {0.6f, -0.3f}},
        {"density changed", [&] { box.SetDensity(5.0f); }, &body, {0.6f, -0.3f}},
        {"body switched off and on", [&] { body.SetEnabled(false); body.SetEnabled(true); }, &body,
         {0.6f, -0.3f}},
        {"other body", [&] { pin.rb = &otherBody; }, &otherBody, {0.6f, -0.3f}},
    };
    for (const Case& c : cases) {
        c.change();
        t.Step(2);
        // Stops the test before SolverCentre would dereference a null pointer.
        ASSERT_NE(c.expectOn->body(), nullptr) << c.what;
        const glm::vec2 centre = SolverCentre(*c.expectOn);
        EXPECT_NEAR(centre.x, c.expected.x, 1e-5f) << c.what;
        EXPECT_NEAR(centre.y, c.expected.y, 1e-5f) << c.what;
    }
}

TEST(CenterOfMassControllerTest, WithoutABodyItDoesNothing) {
    TestRuntime t;
    t.Spawn<CenterOfMassController>("Pin").centerOfMass = {1.0f, 1.0f};
    t.Step(3);
    EXPECT_EQ(t.log().Count(Engine::LogLevel::Error), 0) << t.Errors();
}

}  // namespace
}  // namespace Tamberlo::Testing
