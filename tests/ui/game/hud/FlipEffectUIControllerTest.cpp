/*
 * Checks that the flip caption writes its text and its count into two separate labels, the count
 * as an X and a number inside a yellow colour tag.
 */
#include "ui/game/hud/FlipEffectUIController.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Label.h"
#include "support/TestRuntime.h"

namespace Tamberlo {
namespace {

TEST(FlipEffectUIControllerTest, ShowsTheCaptionAndTheCountInYellowAfterAnX) {
    Testing::TestRuntime test;
    Engine::GameObject& object = test.CreateObject("Caption");
    auto& caption = object.AddComponent<FlipEffectUIController>();
    caption.effectText = &test.Spawn<Engine::Label>("EffectText");
    caption.flipCountText = &test.Spawn<Engine::Label>("FlipCount");

    // Markup in the caption must come through unchanged, and the second call must replace the old
    // count instead of adding to it.
    caption.SetText("Back <b>flip</b>", 3);
    EXPECT_EQ(caption.effectText->text(), "Back <b>flip</b>");
    EXPECT_EQ(caption.flipCountText->text(), "<color=#ffff40>X3</color>");

    caption.SetText("Front flip", 12);
    EXPECT_EQ(caption.flipCountText->text(), "<color=#ffff40>X12</color>");
}

}  // namespace
}  // namespace Tamberlo
