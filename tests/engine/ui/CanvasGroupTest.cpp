#include "engine/ui/CanvasGroup.h"

#include <limits>

#include <gtest/gtest.h>

#include "engine/anim/IAnimatedColor.h"
#include "engine/ui/UiFixture.h"

namespace Tamberlo::Engine::UiTesting {
namespace {

using CanvasGroupTest = UiFixture;

// The group keeps alphas within 0..1, so it shows a colour when its alpha is what that colour's
// alpha would be kept as; the colour's other components never reach it.
TEST_F(CanvasGroupTest, ShowsAnimatedColorComparesTheAlphaItWouldKeep) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        float held;    // alpha handed over first
        float asked;   // alpha of the colour asked about
        bool shows;
    };
    const Case cases[] = {
        {"same alpha", 0.5f, 0.5f, true},
        {"another alpha", 0.5f, 0.25f, false},
        {"above 1 is kept as 1", 1.0f, 2.0f, true},
        {"below 0 is kept as 0", 0.0f, -1.0f, true},
        {"NaN is kept as 0", 0.0f, nan, true},
        {"NaN is not an alpha of 1", 1.0f, nan, false},
        {"kept 1 is not 0.75", 3.0f, 0.75f, false},
    };
    GameObject& go = t.CreateObject("Fade");
    go.transform().SetParent(&canvas->transform(), false);
    CanvasGroup& group = go.AddComponent<CanvasGroup>();
    IAnimatedColor& receiver = group;
    EXPECT_FALSE(receiver.AnimatedColorRunsCode());
    for (const Case& c : cases) {
        receiver.SetAnimatedColor({0.0f, 0.0f, 0.0f, c.held});
        EXPECT_EQ(receiver.ShowsAnimatedColor({1.0f, 0.0f, 1.0f, c.asked}), c.shows) << c.name;
        receiver.SetAnimatedColor({0.0f, 0.0f, 0.0f, c.asked});
        EXPECT_TRUE(receiver.ShowsAnimatedColor({0.3f, 0.3f, 0.3f, c.asked})) << c.name << ": after the write";
    }
    group.SetAlpha(0.2f);
    EXPECT_FALSE(receiver.ShowsAnimatedColor({1.0f, 1.0f, 1.0f, 0.75f})) << "faded by other code";
}

}  // namespace
}  // namespace Tamberlo::Engine::UiTesting
