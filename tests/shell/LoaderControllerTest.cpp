#include "shell/LoaderController.h"

#include <gtest/gtest.h>

#include "support/GameHarness.h"

namespace Tamberlo {
namespace {

// The first scene hands over to the menu through the loader after its delay.
TEST(LoaderControllerTest, FirstSceneHandsOverToTheMenuAfterItsDelay) {
    Testing::GameHarness game;
    const double before = game.runtime().time().time();
    game.Start();
    EXPECT_EQ(game.runtime().scenes().GetActiveScene().name(), "MenuScene");
    // One second on the first scene, then the fade out.
    EXPECT_GE(game.runtime().time().time() - before, 1.0);
}

}  // namespace
}  // namespace Tamberlo
