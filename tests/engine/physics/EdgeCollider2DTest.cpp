#include "engine/physics/EdgeCollider2D.h"

#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/physics/PhysicsScene.h"

namespace Tamberlo::Engine::Testing {
namespace {

class EdgeCollider2DTest : public PhysicsScene {
protected:
    /// White-box: the Box2D chain built for the collider, null when there is none.
    const b2ChainShape* ChainOf(const EdgeCollider2D& edge) {
        for (b2Body* b = physics().world().GetBodyList(); b; b = b->GetNext())
            for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
                if (reinterpret_cast<const Collider2D*>(f->GetUserData().pointer) == &edge)
                    return static_cast<const b2ChainShape*>(f->GetShape());
        return nullptr;
    }
};

TEST_F(EdgeCollider2DTest, GroundIsSolidOnTheLeftOfTheDirectionOfItsPoints) {
    struct Case {
        const char* name;
        std::vector<glm::vec2> points;
        glm::vec3 scale;
        bool rests;
    } cases[] = {
        {"LeftToRight", {{-3.0f, 0.0f}, {0.0f, 0.2f}, {3.0f, 0.0f}}, {1.0f, 1.0f, 1.0f}, true},
        {"RightToLeft", {{3.0f, 0.0f}, {0.0f, 0.2f}, {-3.0f, 0.0f}}, {1.0f, 1.0f, 1.0f}, false},
        {"LeftToRightMirrored", {{-3.0f, 0.0f}, {0.0f, 0.2f}, {3.0f, 0.0f}}, {-1.0f, 1.0f, 1.0f}, true},
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        GameObject& ground = Object(std::string("Ground") + c.name, {x, 0.0f});
        ground.transform().SetLocalScale(c.scale);
        ground.AddComponent<EdgeCollider2D>().SetPoints(c.points);
        Rigidbody2D& wheel = Ball(std::string("Wheel") + c.name, {x + 0.5f, 2.0f}, 0.3f);
        Step(80);
        if (c.rests) {
            EXPECT_GT(wheel.position().y, 0.2f) << c.name;
            EXPECT_LT(wheel.position().y, 0.6f) << c.name;
        } else {
            EXPECT_LT(wheel.position().y, -3.0f) << c.name;
        }
        x += 20.0f;
    }
}

// Two route tiles meet at x = 0; each chain gets the neighbour's inner point as its ghost vertex.
TEST_F(EdgeCollider2DTest, ThingsCrossTheSeamBetweenChainsWithoutSnagging) {
    PhysicsMaterial2D& ice = runtime.assets().Create<PhysicsMaterial2D>("Ice", 0.0f, 0.0f);
    GameObject& left = Object("LeftTile", {0.0f, 0.0f});
    auto& leftEdge = left.AddComponent<EdgeCollider2D>();
    leftEdge.SetPoints({{-20.0f, 0.0f}, {-10.0f, 0.0f}, {0.0f, 0.0f}});
    leftEdge.SetAdjacentEnd(glm::vec2(10.0f, 0.0f));
    GameObject& right = Object("RightTile", {0.0f, 0.0f});
    auto& rightEdge = right.AddComponent<EdgeCollider2D>();
    rightEdge.SetPoints({{0.0f, 0.0f}, {10.0f, 0.0f}, {20.0f, 0.0f}});
    rightEdge.SetAdjacentStart(glm::vec2(-10.0f, 0.0f));
    ASSERT_EQ(*rightEdge.adjacentStart(), glm::vec2(-10.0f, 0.0f));

    Rigidbody2D& wheel = Ball("Wheel", {-3.0f, 0.3f}, 0.3f);
    Rigidbody2D& sled = Box("Sled", {-3.0f, 1.5f}, {1.0f, 0.5f});
    sled.transform().SetPosition({-6.0f, 0.25f, 0.0f});
    sled.GetComponent<Collider2D>()->SetSharedMaterial(&ice);
    Step(5);
    wheel.SetVelocity({6.0f, 0.0f});
    wheel.SetAngularVelocity(-6.0f / 0.3f * 180.0f / 3.14159265f);
    sled.SetVelocity({6.0f, 0.0f});

    float wheelWorst = 0.0f, sledWorst = 0.0f;
    bool wheelCrossed = false, sledCrossed = false;
    for (int i = 0; i < 120; ++i) {
        Step();
        if (std::abs(wheel.position().x) < 1.0f) wheelWorst = std::max(wheelWorst, std::abs(wheel.velocity().y));
        if (std::abs(sled.position().x) < 1.0f) sledWorst = std::max(sledWorst, std::abs(sled.velocity().y));
        wheelCrossed = wheelCrossed || wheel.position().x > 2.0f;
        sledCrossed = sledCrossed || sled.position().x > 2.0f;
    }
    EXPECT_TRUE(wheelCrossed);
    EXPECT_TRUE(sledCrossed);
    EXPECT_LT(wheelWorst, 0.05f);
    EXPECT_LT(sledWorst, 0.05f);
    EXPECT_NEAR(sled.velocity().x, 6.0f, 0.05f);  // no catch at the seam slowed it
}

// White-box: the reversal for Box2D must swap the ghost ends too, or every seam would get the
// wrong neighbour.
TEST_F(EdgeCollider2DTest, GhostVerticesLandOnTheMatchingEndsOfTheReversedChain) {
    GameObject& tile = Object("Tile", {100.0f, 0.0f});
    auto& edge = tile.AddComponent<EdgeCollider2D>();
    edge.SetPoints({{0.0f, 0.0f}, {5.0f, 1.0f}, {10.0f, 0.0f}});
    edge.SetAdjacentStart(glm::vec2(-5.0f, -1.0f));
    edge.SetAdjacentEnd(glm::vec2(15.0f, 2.0f));
    const b2ChainShape* chain = ChainOf(edge);
    ASSERT_NE(chain, nullptr);
    ASSERT_EQ(chain->m_count, 3);  // in the tile's own static body frame
    EXPECT_EQ(chain->m_vertices[0], b2Vec2(10.0f, 0.0f));
    EXPECT_EQ(chain->m_vertices[2], b2Vec2(0.0f, 0.0f));
    EXPECT_EQ(chain->m_prevVertex, b2Vec2(15.0f, 2.0f));
    EXPECT_EQ(chain->m_nextVertex, b2Vec2(-5.0f, -1.0f));
}

// A route tile learns its neighbour's inner point only once the neighbour exists, usually with the
// vehicle already on it: giving a ghost vertex must not take the ground away from under the body.
TEST_F(EdgeCollider2DTest, AGhostGivenWhileABodyRestsOnTheChainKeepsItsContact) {
    struct Case {
        const char* name;
        glm::vec3 scaleBeforeGhost;  // a scale set after the chain was built applies with the ghost
        bool end;
        b2Vec2 firstVertex;  // Box2D's first vertex (our last point) in the body's frame
        b2Vec2 ghost;        // where the ghost lands in the reversed chain
    } cases[] = {
        {"End", {1.0f, 1.0f, 1.0f}, true, {10.0f, 0.0f}, {15.0f, 1.0f}},
        {"Start", {1.0f, 1.0f, 1.0f}, false, {10.0f, 0.0f}, {-5.0f, -1.0f}},
        {"EndAfterRescale", {2.0f, 1.0f, 1.0f}, true, {20.0f, 0.0f}, {15.0f, 1.0f}},
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& tile = Object(std::string("Tile") + c.name, {x, 0.0f});
        auto& edge = tile.AddComponent<EdgeCollider2D>();
        edge.SetPoints({{0.0f, 0.0f}, {5.0f, 0.0f}, {10.0f, 0.0f}});
        Rigidbody2D& box = Box(std::string("Box") + c.name, {x + 4.0f, 0.6f});
        auto& recorder = box.gameObject().AddComponent<HookRecorder>();
        Step(40);
        ASSERT_EQ(recorder.Count("begin"), 1);
        tile.transform().SetLocalScale(c.scaleBeforeGhost);
        if (c.end)
            edge.SetAdjacentEnd(glm::vec2(15.0f, 1.0f) / glm::vec2(c.scaleBeforeGhost));
        else
            edge.SetAdjacentStart(glm::vec2(-5.0f, -1.0f));
        Step(10);
        EXPECT_EQ(recorder.Count("end"), 0);
        EXPECT_EQ(recorder.Count("begin"), 1);
        EXPECT_EQ(edge.shapeCount(), 1);
        const b2ChainShape* chain = ChainOf(edge);
        ASSERT_NE(chain, nullptr);
        EXPECT_EQ(chain->m_vertices[0], c.firstVertex);
        EXPECT_EQ(c.end ? chain->m_prevVertex : chain->m_nextVertex, c.ghost);
        EXPECT_NEAR(box.position().y, 0.5f, 0.02f);
        x += 40.0f;
    }
}

TEST_F(EdgeCollider2DTest, RejectsAChainWithoutTwoDistinctPoints) {
    LogCapture log;
    GameObject& ground = Object("Broken", {0.0f, 0.0f});
    auto& edge = ground.AddComponent<EdgeCollider2D>();
    edge.SetPoints({{1.0f, 1.0f}, {1.001f, 1.0f}});
    EXPECT_EQ(edge.shapeCount(), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "EdgeCollider2D on 'Broken': needs at least two points"));
    edge.SetPoints({{0.0f, 0.0f}, {1.0f, 0.0f}});
    EXPECT_EQ(edge.shapeCount(), 1);
}

}  // namespace
}  // namespace Tamberlo::Engine::Testing
