/*
 * Checks that the driver's eyes sit at the right place and drawing depth on every vehicle, and
 * that they trail opposite to its motion. The resting place belongs to a parent anchor, which
 * leaves the eyes' own local position free to hold the lag offset.
 */
#include "vehicle/effects/VehicleEyeController.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "engine/render/SpriteRenderer.h"
#include "vehicle/effects/VehicleEffectsRig.h"

namespace Tamberlo::Testing {
namespace {

class VehicleEyeControllerTest : public VehicleEffectsRig {};

TEST_F(VehicleEyeControllerTest, EveryDriverHasEyesRestingAtTheirPlaceOnTheHead) {
    const SpriteLibrary* library = SpriteLibrary::Find(t.runtime().assets());
    ASSERT_NE(library, nullptr);
    for (std::size_t i = 0; i < vehicles.size(); ++i) {
        SCOPED_TRACE(vehicles[i]->vehicleName);
        VehicleController& v = Place(static_cast<int>(i));
        auto* eyes = Part<VehicleEyeController>(v, "Driver/EyesAnchor/Eyes");
        ASSERT_NE(eyes, nullptr);
        EXPECT_EQ(eyes->_rb, v.rb);
        const glm::vec3 anchor = eyes->transform().parent()->localPosition();
        EXPECT_FLOAT_EQ(anchor.x, library->driver().eyesOffset.x);
        EXPECT_FLOAT_EQ(anchor.y, library->driver().eyesOffset.y);
        auto* art = eyes->GetComponent<Engine::SpriteRenderer>();
        ASSERT_NE(art, nullptr);
        EXPECT_EQ(art->sprite, library->Get(library->driver().eyes));
        auto* head = v.transform().Find("Driver")->gameObject().GetComponent<Engine::SpriteRenderer>();
        ASSERT_NE(head, nullptr);
        // Together with the next check this fixes the drawing order: head, then eyes, then the
        // vehicle's own sprite on top.
        EXPECT_GT(art->sortingOrder, head->sortingOrder) << "the eyes are drawn over the head";
        EXPECT_LT(art->sortingOrder, v.GetComponent<Engine::SpriteRenderer>()->sortingOrder);
        t.runtime().DestroyImmediate(v.gameObject());
    }
}

TEST_F(VehicleEyeControllerTest, TheEyesLagBehindTheMotion) {
    struct Case {
        glm::vec2 velocity;
    } cases[] = {{{10.0f, 0.0f}}, {{-6.0f, 3.0f}}, {{0.0f, -8.0f}}, {{0.0f, 0.0f}}};
    VehicleController& v = Place(0);
    auto* eyes = Part<VehicleEyeController>(v, "Driver/EyesAnchor/Eyes");
    ASSERT_NE(eyes, nullptr);
    // The cases share one vehicle, so each starts from where the eyes settled before; the final
    // zero velocity therefore checks that they return to rest.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.velocity.x << ", " << c.velocity.y);
        Float(v, c.velocity);
        t.Step();
        // The target is the velocity reversed and divided by 100, so (-6, 3) gives (0.06, -0.03).
        const glm::vec3 target{-c.velocity.x / 100.0f, -c.velocity.y / 100.0f, 0.0f};
        EXPECT_NEAR(eyes->_moveVector.x, target.x, 1e-4f);
        EXPECT_NEAR(eyes->_moveVector.y, target.y, 1e-4f);
        // 40 per second at 60 frames per second closes two thirds of the gap each frame.
        const glm::vec3 before = eyes->transform().localPosition();
        t.Step();
        const glm::vec3 after = eyes->transform().localPosition();
        // The cap at 1 matters for frames longer than 1/40 second, where the eyes land on the
        // target instead of passing it.
        const float fraction = std::min(t.time().deltaTime() * 40.0f, 1.0f);
        EXPECT_NEAR(after.x, before.x + (target.x - before.x) * fraction, 1e-4f);
        EXPECT_NEAR(after.y, before.y + (target.y - before.y) * fraction, 1e-4f);
        // At 60 frames per second this is about 30 frames, each leaving a third of the gap, so the
        // remainder is far below the tolerance.
        t.StepSeconds(0.5f);
        EXPECT_NEAR(eyes->transform().localPosition().x, target.x, 1e-4f);
        EXPECT_NEAR(eyes->transform().localPosition().y, target.y, 1e-4f);
    }
}

}  // namespace
}  // namespace Tamberlo::Testing
