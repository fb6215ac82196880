#include "shell/LoaderController.h"

#include <gtest/gtest.h>

#include "support/GameHarness.h"

namespace Tamberlo {
namespace {

// The first scene hands over to the menu through the loader after its delay.
TEST(LoaderControllerTest, FirstSceneHandsOverToTheMenuAfterItsDelay) {
    Testing::GameHarness game;
    game.Start();
    EXPECT_EQ(game.runtime().scenes().GetActiveScene().name(), "AdScene");
    game.Step(30);
    EXPECT_EQ(game.runtime().scenes().GetActiveScene().name(), "AdScene");
    ASSERT_TRUE(game.RunUntilScene("MenuScene", 60 * 5)) << game.test().Errors();
}

}  // namespace
}  // namespace Tamberlo
