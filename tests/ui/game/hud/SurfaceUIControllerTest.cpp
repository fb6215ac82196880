/*
 * Checks that, of four episode decorations, the one matching the GameController's current episode
 * is the one shown. The fixture publishes an inactive controller through the static Instance, and
 * Build creates a surface with four child objects. The choice is made during the step after Build,
 * so a test sets the episode first, then builds, steps and reads Shown.
 */
#include "ui/game/hud/SurfaceUIController.h"

#include <gtest/gtest.h>

#include <array>

#include "core/GameController.h"
#include "core/GameEpisode.h"
#include "engine/core/GameObject.h"
#include "support/TestRuntime.h"

namespace Tamberlo {
namespace {

class SurfaceUIControllerTest : public ::testing::Test {
protected:
    SurfaceUIControllerTest() {
        // A controller that never starts: only its episode is read.
        Engine::GameObject& holder = test_.CreateObject("GameController");
        holder.SetActive(false);
        controller_ = &holder.AddComponent<GameController>();
        // Set by hand because the tests need this particular controller to be the one found
        // through the static pointer.
        GameController::Instance = controller_;
    }
    // The destructor body runs before the members are destroyed, so the static pointer is cleared
    // while the runtime still exists and does not carry over into the next test.
    ~SurfaceUIControllerTest() override { GameController::Instance = nullptr; }

    // Overwrites surfaces_ on each call, so Shown describes the latest surface; earlier ones stay
    // in the runtime.
    SurfaceUIController& Build() {
        Engine::GameObject& object = test_.CreateObject("Surface");
        // Inactive until all four decorations are assigned, so activation finds none of the fields
        // empty.
        object.SetActive(false);
        auto& surface = object.AddComponent<SurfaceUIController>();
        for (int i = 0; i < 4; ++i) {
            surfaces_[i] = &test_.CreateObject("SurfaceE0" + std::to_string(i + 1));
            surfaces_[i]->transform().SetParent(&object.transform(), false);
        }
        surface.surfaceE01 = surfaces_[0];
        surface.surfaceE02 = surfaces_[1];
        surface.surfaceE03 = surfaces_[2];
        surface.surfaceE04 = surfaces_[3];
        object.SetActive(true);
        return surface;
    }

    // Reads each object's own flag, so the state of the parent has no influence on the result.
    std::array<bool, 4> Shown() const {
        return {surfaces_[0]->activeSelf(), surfaces_[1]->activeSelf(), surfaces_[2]->activeSelf(),
                surfaces_[3]->activeSelf()};
    }

    Testing::TestRuntime test_;
    GameController* controller_ = nullptr;
    std::array<Engine::GameObject*, 4> surfaces_{};
};

TEST_F(SurfaceUIControllerTest, ShowsOnlyTheDecorationOfTheEpisodePlayed) {
    const GameEpisode episodes[] = {GameEpisode::E01, GameEpisode::E02, GameEpisode::E03, GameEpisode::E04};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        controller_->currentEpisode = episodes[i];
        Build();
        // Checked before any step: the decorations must be hidden by the time Build returns, so
        // none flashes up before the choice is made.
        EXPECT_EQ(Shown(), (std::array<bool, 4>{false, false, false, false})) << "hidden at creation";
        test_.Step();
        std::array<bool, 4> expected{};
        // For i = 2 this expects {false, false, true, false}: the third decoration and no other.
        expected[i] = true;
        EXPECT_EQ(Shown(), expected);
    }
    EXPECT_EQ(test_.log().Count(Engine::LogLevel::Error), 0) << test_.Errors();
}

TEST_F(SurfaceUIControllerTest, AnUndefinedEpisodeIsRejectedAndShowsNothing) {
    controller_->currentEpisode = GameEpisode::UNDEFINED;
    Build();
    // The rejection reaches the test as a logged error, not as an exception: Step returns normally
    // and the decorations stay hidden.
    test_.Step();
    EXPECT_EQ(Shown(), (std::array<bool, 4>{false, false, false, false}));
    EXPECT_TRUE(test_.log().Contains(Engine::LogLevel::Error, "Argument out of range: currentEpisode"));
}

}  // namespace
}  // namespace Tamberlo
