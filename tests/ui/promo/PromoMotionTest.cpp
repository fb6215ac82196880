/*
 * Tests the promo's moving props separately in a bare runtime with a fixed frame time, so expected
 * positions follow from speed times elapsed time. A scroller carries objects to the left, and the
 * collectable and the breakable react when that motion brings them to a given x. The vehicle
 * stands still while its wheels and body move.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "support/TestRuntime.h"
#include "ui/promo/PromoBreakable.h"
#include "ui/promo/PromoCollectable.h"
#include "ui/promo/PromoScroller.h"
#include "ui/promo/PromoVehicleMotion.h"

namespace Tamberlo {
namespace {

using Engine::GameObject;
using Testing::TestRuntime;

// At 20 ms a frame, 50 frames make one second, and a speed of 5 moves 0.1 per frame.
constexpr float kFrame = 0.02f;

// The position is relative to the parent, so the child travels along when a scroller moves the
// parent.
GameObject& ChildOf(TestRuntime& t, GameObject& parent, const char* name, glm::vec3 position) {
    GameObject& child = t.CreateObject(name);
    child.transform().SetParent(&parent.transform(), false);
    child.transform().SetLocalPosition(position);
    return child;
}

TEST(PromoScrollerTest, SlidesLeftAndStepsBackByWholePeriods) {
    struct Case {
        const char* name;
        float startX;
        float speed;
        float period;
        int frames;
        float expectedX;
    };
    // With a period, the offset is the distance modulo that period. For 250 frames at speed 5 the
    // row travels 25, which leaves 5 after one period of 20, so x is 3 - 5 = -2. At speed 10 for
    // 90 frames it is 18, less two periods of 8, giving -2. A period of 0 means no stepping back.
    const Case cases[] = {
        {"short of one period", 3.0f, 5.0f, 20.0f, 100, 3.0f - 10.0f},
        {"past one period", 3.0f, 5.0f, 20.0f, 250, 3.0f - 5.0f},
        {"past two periods", 0.0f, 10.0f, 8.0f, 90, -2.0f},
        {"no period keeps going", 1.0f, 5.0f, 0.0f, 250, 1.0f - 25.0f},
        {"standing still", 2.0f, 0.0f, 20.0f, 50, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestRuntime t(kFrame);
        GameObject& row = t.CreateObject("Row");
        row.transform().SetLocalPosition({c.startX, 1.5f, 0.0f});
        auto& scroller = row.AddComponent<PromoScroller>();
        scroller.speed = c.speed;
        scroller.period = c.period;
        t.Step(c.frames);
        EXPECT_NEAR(row.transform().localPosition().x, c.expectedX, 1e-3f);
        EXPECT_FLOAT_EQ(row.transform().localPosition().y, 1.5f) << "only x moves";
        // The travelled distance is not wrapped: the 250-frame case reports 25 although the row
        // has only shifted by 5.
        EXPECT_NEAR(scroller.travelled(), c.speed * kFrame * static_cast<float>(c.frames), 1e-3f);
    }
}

TEST(PromoCollectableTest, WaitsForTheVehicleThenFloatsUpFadesAndGoes) {
    TestRuntime t(kFrame);
    GameObject& row = t.CreateObject("Row");
    auto& scroller = row.AddComponent<PromoScroller>();
    scroller.speed = 5.0f;
    GameObject& coin = ChildOf(t, row, "Coin", {3.0f, 1.0f, 0.0f});
    auto& renderer = coin.AddComponent<Engine::SpriteRenderer>();
    auto& pickup = coin.AddComponent<PromoCollectable>();
    // The coin's own local x stays 3 while the row moves, so the threshold applies to its position
    // with the row's motion included: 4 to go at speed 5 takes 0.8 s.
    pickup.collectX = -1.0f;
    pickup.duration = 0.4f;
    pickup.riseHeight = 1.0f;

    t.StepSeconds(0.7f);  // 3.5 m travelled: still right of the vehicle
    EXPECT_FALSE(pickup.collected());
    EXPECT_FLOAT_EQ(renderer.color.a, 1.0f);
    t.StepSeconds(0.2f);  // passes x = -1 at 0.8 s
    EXPECT_TRUE(pickup.collected());
    // At 0.9 s the pickup is about 0.1 s into its 0.4 s, so the coin is partly risen from y = 1
    // and partly faded, but still active.
    EXPECT_GT(coin.transform().localPosition().y, 1.0f);
    EXPECT_LT(renderer.color.a, 1.0f);
    EXPECT_TRUE(coin.activeSelf());
    // Brings the total to 1.4 s, past the end of the pickup at about 1.2 s.
    t.StepSeconds(0.5f);
    EXPECT_FALSE(coin.activeSelf()) << "gone once the pickup has played";
}

TEST(PromoBreakableTest, SwapsTheWholeForFragmentsThatFlyAndFall) {
    TestRuntime t(kFrame);
    GameObject& stack = t.CreateObject("Stack");
    stack.transform().SetLocalPosition({4.0f, 0.0f, 0.0f});
    GameObject& intact = ChildOf(t, stack, "Intact", {0.0f, 0.0f, 0.0f});
    GameObject& piece = ChildOf(t, stack, "Piece", {0.0f, 0.5f, 0.0f});
    auto& breakable = stack.AddComponent<PromoBreakable>();
    breakable.intact = &intact;
    breakable.fragments.push_back({&piece.transform(), {2.0f, 6.0f}, 90.0f});
    breakable.hitX = 1.0f;
    auto& scroller = stack.AddComponent<PromoScroller>();
    scroller.speed = 5.0f;
    // One frame is needed before the check, since the fragment is created active and the breakable
    // has to hide it.
    t.Step();
    EXPECT_FALSE(piece.activeSelf()) << "fragments stay hidden until the hit";
    EXPECT_TRUE(intact.activeSelf());

    t.StepSeconds(0.5f);  // reaches x = 1 at 0.6 s
    EXPECT_FALSE(breakable.broken());
    // About 0.72 s in total, roughly 0.12 s after the hit, while the piece is still rising.
    t.StepSeconds(0.2f);
    ASSERT_TRUE(breakable.broken());
    EXPECT_FALSE(intact.activeSelf());
    EXPECT_TRUE(piece.activeSelf());
    // Local to the stack, which keeps scrolling left, so a positive x is the fragment's own
    // flight.
    const glm::vec3 early = piece.transform().localPosition();
    EXPECT_GT(early.x, 0.0f);
    EXPECT_GT(early.y, 0.5f) << "thrown upwards first";
    t.StepSeconds(1.5f);
    EXPECT_LT(piece.transform().localPosition().y, 0.0f) << "then pulled down";
    EXPECT_GT(piece.transform().localEulerAngles().z, 10.0f) << "spinning";
}

TEST(PromoVehicleMotionTest, WheelsRollWithTheGroundAndTheBodyRocksInPlace) {
    TestRuntime t(kFrame);
    GameObject& vehicle = t.CreateObject("Vehicle");
    vehicle.transform().SetLocalPosition({-1.5f, 0.0f, 0.0f});
    GameObject& body = ChildOf(t, vehicle, "Body", {0.0f, 0.3f, 0.0f});
    GameObject& wheel = ChildOf(t, vehicle, "Wheel", {0.8f, -0.4f, 0.0f});
    auto& motion = vehicle.AddComponent<PromoVehicleMotion>();
    motion.wheels = {&wheel.transform()};
    motion.body = &body.transform();
    motion.groundSpeed = 2.0f;
    motion.wheelRadius = 0.5f;
    // The height is a swing to either side of the rest position, not the full range: around 0.3
    // the body moves between 0.25 and 0.35.
    motion.bobHeight = 0.05f;
    // 0.1 s: 0.2 m of road, 0.4 rad of wheel, turned clockwise.
    t.Step(5);
    const float z = wheel.transform().localEulerAngles().z;
    // The angle is reported between 0 and 360, so a clockwise turn of about 22.9 degrees reads as
    // 337.1 and is folded back to a negative value.
    const float turned = z > 180.0f ? z - 360.0f : z;
    EXPECT_NEAR(turned, -glm::degrees(0.4f), 0.5f);
    // Both start outside the body's range, so the first sample replaces them. The 100 frames, two
    // seconds, must cover both extremes of the swing.
    float lowest = 1.0f;
    float highest = -1.0f;
    for (int i = 0; i < 100; ++i) {
        t.Step();
        const float y = body.transform().localPosition().y;
        lowest = std::min(lowest, y);
        highest = std::max(highest, y);
    }
    EXPECT_NEAR(highest, 0.35f, 0.01f);
    EXPECT_NEAR(lowest, 0.25f, 0.01f);
    EXPECT_FLOAT_EQ(vehicle.transform().localPosition().x, -1.5f) << "no surge unless asked";
    EXPECT_FLOAT_EQ(wheel.transform().localPosition().x, 0.8f) << "wheels turn in place";
}

}  // namespace
}  // namespace Tamberlo
