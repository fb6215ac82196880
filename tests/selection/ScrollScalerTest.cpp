/*
 * Checks that an element shrinks evenly in x and y with its horizontal distance from the parent's
 * origin, using one frame in a fresh runtime for each case.
 */
#include "selection/ScrollScaler.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "support/TestRuntime.h"

namespace Tamberlo::Testing {
namespace {

struct ScaleCase {
    float x;
    float scale;
};

class ScrollScalerTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(ScrollScalerTest, ShrinksWithTheDistanceFromTheParentsOrigin) {
    TestRuntime t;
    Engine::GameObject& parent = t.CreateObject("Content");
    Engine::RectTransform::Of(parent).SetSizeDelta({0.0f, 0.0f});
    Engine::GameObject& element = t.CreateObject("Element");
    element.transform().SetParent(&parent.transform(), false);
    // The fixed y of 40 must have no influence: at x 0 the scale is still expected to be exactly
    // 1.
    Engine::RectTransform::Of(element).SetAnchoredPosition({GetParam().x, 40.0f});
    element.AddComponent<ScrollScaler>();
    t.Step();
    const glm::vec3 scale = element.transform().localScale();
    EXPECT_NEAR(scale.x, GetParam().scale, 1e-5f);
    EXPECT_NEAR(scale.y, GetParam().scale, 1e-5f);
}

// The values follow 1 - |x| / 3000 with a floor at zero. 1000 on either side gives 2/3, 3000 gives
// 0, and -4500 would give -0.5 but must stay at 0 so the element is not mirrored.
INSTANTIATE_TEST_SUITE_P(Distances, ScrollScalerTest,
                         ::testing::Values(ScaleCase{0.0f, 1.0f}, ScaleCase{1000.0f, 2.0f / 3.0f},
                                           ScaleCase{-1000.0f, 2.0f / 3.0f}, ScaleCase{3000.0f, 0.0f},
                                           ScaleCase{-4500.0f, 0.0f}));

}  // namespace
}  // namespace Tamberlo::Testing
