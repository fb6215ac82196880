/*
 * Sends boxes down onto tagged floors and collects what the force controller passes to its
 * handler. FallingBox returns a controller without a handler; a test sets one before stepping, and
 * contacts then append to its hit lists. The checks cover the force and tag, replacing a handler,
 * having none, and a handler that destroys the object just hit.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "objects/contact/Collision2DForceController.h"
#include "support/TestRuntime.h"

namespace Tamberlo::Testing {
namespace {

struct Hit {
    float force;
    std::string tag;
};

// A weightless box of mass kBoxMass moving down at speed onto a static floor tagged floorTag.
class Collision2DForceControllerTest : public ::testing::Test {
protected:
    static constexpr float kBoxMass = 2.0f;
    TestRuntime t;

    // Without gravity the box keeps its launch speed until it lands, so the impact force can be
    // worked out from that speed.
    void SetUp() override { Engine::Physics2D::Of(t.runtime()).SetGravity({0.0f, 0.0f}); }

    Engine::GameObject& Floor(const std::string& tag, float x) {
        Engine::GameObject& floor = t.CreateObject("Floor");
        floor.SetTag(tag);
        floor.transform().SetPosition({x, -0.5f, 0.0f});
        floor.AddComponent<Engine::BoxCollider2D>().SetSize({3.0f, 1.0f});
        return floor;
    }

    Collision2DForceController& FallingBox(float x, float speed) {
        Engine::GameObject& box = t.CreateObject("Box");
        // This differs from the floor tags in the tests, so reporting the box's own tag would fail
        // the comparison.
        box.SetTag("Crate");
        box.transform().SetPosition({x, 1.0f, 0.0f});
        auto& body = box.AddComponent<Engine::Rigidbody2D>();
        box.AddComponent<Engine::BoxCollider2D>();
        body.SetMass(kBoxMass);
        body.SetVelocity({0.0f, -speed});
        return box.AddComponent<Collision2DForceController>();
    }
};

TEST_F(Collision2DForceControllerTest, ReportsEachContactWithItsImpactForceAndTheOtherTag) {
    struct Case {
        const char* tag;
        float speed;
    } cases[] = {{"Vehicle", 3.0f}, {"Ground", 5.0f}, {"Untagged", 1.0f}};
    std::vector<Hit> hits[3];
    for (int i = 0; i < 3; ++i) {
        // Floors are 3 m wide and 10 m apart, so each box comes down on its own floor.
        Floor(cases[i].tag, 10.0f * i);
        // The index is captured by value because the handler runs during the stepping below, after
        // the loop variable is gone.
        FallingBox(10.0f * i, cases[i].speed).hitEvent = [&hits, i](float force, const std::string& tag) {
            hits[i].push_back({force, tag});
        };
    }
    t.StepSeconds(1.0f);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(cases[i].tag);
        ASSERT_EQ(hits[i].size(), 1u);
        EXPECT_EQ(hits[i][0].tag, cases[i].tag);
        // At a step of 0.02 s the first case would give 2 x 3 / 0.02 = 300.
        const float expected = kBoxMass * cases[i].speed / t.time().fixedDeltaTime();
        EXPECT_NEAR(hits[i][0].force, expected, expected * 0.01f);
    }
}

TEST_F(Collision2DForceControllerTest, ASecondHandlerReplacesTheFirstAndNoHandlerIgnoresContacts) {
    Floor("Ground", 0.0f);
    Floor("Ground", 10.0f);
    std::vector<Hit> first;
    std::vector<Hit> second;
    auto& replaced = FallingBox(0.0f, 2.0f);
    replaced.hitEvent = [&](float force, const std::string& tag) { first.push_back({force, tag}); };
    replaced.hitEvent = [&](float force, const std::string& tag) { second.push_back({force, tag}); };
    auto& silent = FallingBox(10.0f, 2.0f);
    t.StepSeconds(1.0f);
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(second.size(), 1u);
    EXPECT_FALSE(silent.hitEvent);
    EXPECT_EQ(t.log().Count(Engine::LogLevel::Error), 0) << t.Errors();
}

TEST_F(Collision2DForceControllerTest, AHandlerMayDestroyTheOtherObject) {
    Engine::GameObject& floor = Floor("Ground", 0.0f);
    auto& reporter = FallingBox(0.0f, 2.0f);
    std::vector<Hit> hits;
    reporter.hitEvent = [&](float force, const std::string& tag) {
        // The tag is read on the next line, after the floor is gone, so the string passed in must
        // not live inside the destroyed floor.
        t.runtime().DestroyImmediate(floor);
        hits.push_back({force, tag});
    };
    t.StepSeconds(1.0f);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].tag, "Ground");
    EXPECT_EQ(t.log().Count(Engine::LogLevel::Error), 0) << t.Errors();
}

}  // namespace
}  // namespace Tamberlo::Testing
