/*
 * Checks when an image, seen through the animated colour interface, says that it already shows a
 * given colour. The answer has to follow the stored bits rather than float equality, since it
 * decides whether a write is left out.
 */
#include "engine/ui/Graphic.h"

#include <limits>

#include <gtest/gtest.h>

#include "engine/anim/IAnimatedColor.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiFixture.h"

namespace Tamberlo::Engine::UiTesting {
namespace {

using GraphicTest = UiFixture;

// An animator leaves out the write when the receiver says it shows the colour, so a wrong "yes"
// would keep a stale tint on screen.
TEST_F(GraphicTest, ShowsAnimatedColorOnlyForTheVeryBitsItHolds) {
    // NaN never equals itself, so a comparison with == would ask for the same write forever.
    // Negative zero is the opposite trap: == calls it equal to zero although the bits differ.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        glm::vec4 held;
        glm::vec4 asked;
        bool shows;
    };
    const Case cases[] = {
        {"same colour", {0.25f, 0.5f, 0.75f, 1.0f}, {0.25f, 0.5f, 0.75f, 1.0f}, true},
        {"another alpha", {0.25f, 0.5f, 0.75f, 1.0f}, {0.25f, 0.5f, 0.75f, 0.5f}, false},
        {"another red", {0.25f, 0.5f, 0.75f, 1.0f}, {0.3f, 0.5f, 0.75f, 1.0f}, false},
        {"negative zero is not zero", {0.0f, 0.0f, 0.0f, 0.0f}, {-0.0f, 0.0f, 0.0f, 0.0f}, false},
        {"the same NaN", {nan, 0.0f, 0.0f, 1.0f}, {nan, 0.0f, 0.0f, 1.0f}, true},
    };
    GameObject& go = t.CreateObject("Tint");
    go.transform().SetParent(&canvas->transform(), false);
    Image& image = go.AddComponent<Image>();
    IAnimatedColor& receiver = image;
    EXPECT_FALSE(receiver.AnimatedColorRunsCode());
    // Each round stores one colour, asks about another, then writes that one and asks again. The
    // second answer must be yes in every case, NaN included.
    for (const Case& c : cases) {
        receiver.SetAnimatedColor(c.held);
        EXPECT_EQ(receiver.ShowsAnimatedColor(c.asked), c.shows) << c.name;
        receiver.SetAnimatedColor(c.asked);
        EXPECT_TRUE(receiver.ShowsAnimatedColor(c.asked)) << c.name << ": after the write";
    }
    image.SetColor({0.1f, 0.2f, 0.3f, 0.4f});
    EXPECT_FALSE(receiver.ShowsAnimatedColor({0.25f, 0.5f, 0.75f, 1.0f})) << "recoloured by other code";
}

}  // namespace
}  // namespace Tamberlo::Engine::UiTesting
