/*
 * Drives flip detection by turning a chassis frame by frame and reading both the controller's
 * counters and the batches it raises on the evolution channel. The fixture loads the game scene
 * and sets the play state first; Make then builds the chassis and waits for detection to arm, Turn
 * feeds it angles, and Hold lets the report delay run out. Flips are counted at once but announced
 * later, so the tests look at the two separately. Tests that loop over cases destroy the chassis
 * after each one.
 */
#include "vehicle/VehicleEvolutionController.h"

#include <gtest/gtest.h>

#include "core/EvolutionChannel.h"
#include "core/GameChannels.h"
#include "core/GameController.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "support/TestRuntime.h"
#include "vehicle/VehicleController.h"

namespace Tamberlo::Testing {
namespace {

struct FlipRecorder {
    std::vector<std::pair<int, EvolutionType>> batches;
    void Made(int amount, EvolutionType type) { batches.emplace_back(amount, type); }
};

// A weightless chassis drifting at a set velocity in the game scene, whose angle the test turns.
class VehicleEvolutionControllerTest : public ::testing::Test {
protected:
    TestRuntime t;
    GameChannels channels;
    FlipRecorder flips;
    Engine::Rigidbody2D* body = nullptr;
    VehicleEvolutionController* evolution = nullptr;
    float angle = 0.0f;

    void SetUp() override {
        t.LoadScene("GameScene", [](Engine::Scene&) {});
        channels = GameChannels::CreateIn(t.runtime().assets());
        channels.evolution->EvolutionMade.Add(&flips, &FlipRecorder::Made);
        GameController::SetGameStateValue(GameState::STATE_PLAY);
    }
    void TearDown() override {
        // flips is destroyed before the runtime, as it is declared after it, so the channel must
        // let go of it here.
        channels.evolution->EvolutionMade.Remove(&flips, &FlipRecorder::Made);
        GameController::SetGameStateValue(GameState::STATE_UNKNOWN);
    }

    /// Builds the chassis and, unless told otherwise, waits until detection has armed.
    void Make(glm::vec2 velocity = {3.0f, 2.0f}, float startAngle = 0.0f, bool arm = true) {
        Engine::GameObject& go = t.CreateObject("Chassis");
        // Inactive until the channel and the start angle are set, so activation finds a complete
        // object.
        go.SetActive(false);
        body = &go.AddComponent<Engine::Rigidbody2D>();
        // Without gravity the vertical speed stays as set, which the cases with no movement on one
        // axis depend on.
        body->SetGravityScale(0.0f);
        body->SetAngularDrag(0.0f);
        go.AddComponent<Engine::BoxCollider2D>().SetSize({2.0f, 0.5f});
        go.AddComponent<VehicleController>().manualConfiguration = true;
        evolution = &go.AddComponent<VehicleEvolutionController>();
        evolution->_evolutionChannel = channels.evolution;
        angle = startAngle;
        go.transform().SetEulerAngles({0.0f, 0.0f, angle});
        go.SetActive(true);
        body->SetVelocity(velocity);
        if (arm) {
            // Arming takes about a second; 1.05 s is just past it.
            t.StepSeconds(1.05f);
            ASSERT_TRUE(evolution->ready);
        }
    }
    /// Turns the chassis by degrees in steps of stepDegrees, one step per frame.
    void Turn(float degrees, float stepDegrees) {
        const float sign = degrees < 0.0f ? -1.0f : 1.0f;
        // The small tolerance keeps rounding in the running sum from adding an extra step. Degrees
        // should be a multiple of the step, since whole steps are taken: 280 by 5 is 56 frames.
        for (float done = 0.0f; done < std::fabs(degrees) - 1e-3f; done += stepDegrees) {
            angle += sign * stepDegrees;
            body->transform().SetEulerAngles({0.0f, 0.0f, angle});
            t.Step();
        }
    }
    /// Holds the angle for a while.
    void Hold(float seconds) { t.StepSeconds(seconds); }
};

// The cases bracket the thresholds: a back flip needs more than 265 degrees and at most 280, a
// front flip more than 290 and at most 310. For 540 degrees, a first flip taken at 275 leaves 265,
// which the second case shows is too little for another.
TEST_F(VehicleEvolutionControllerTest, CountsFlipsPastTheirThresholds) {
    struct Case {
        float degrees;
        float step;
        int backFlips;
        int frontFlips;
    } cases[] = {
        {280.0f, 5.0f, 1, 0},  {265.0f, 5.0f, 0, 0},  {-290.0f, 5.0f, 0, 0},
        {-310.0f, 5.0f, 0, 1}, {540.0f, 5.0f, 1, 0},  // the overshoot of the first flip is dropped
        {560.0f, 4.0f, 2, 0},  {-660.0f, 5.0f, 0, 2},
    };
    for (const Case& c : cases) {
        flips.batches.clear();
        Make();
        Turn(c.degrees, c.step);
        EXPECT_EQ(evolution->backFlipCount, c.backFlips) << c.degrees;
        EXPECT_EQ(evolution->frontFlipCount, c.frontFlips) << c.degrees;
        Hold(1.2f);
        int back = 0, front = 0;
        // Amounts are summed because two flips may arrive in one batch or in two. At 4 degrees a
        // frame they lie some 68 frames apart, a little over a second, so the first may be
        // reported before the second happens.
        for (const auto& [amount, type] : flips.batches)
            (type == EvolutionType::EVO_BACKFLIP ? back : front) += amount;
        EXPECT_EQ(back, c.backFlips) << c.degrees;
        EXPECT_EQ(front, c.frontFlips) << c.degrees;
        // Removed at once, so this chassis cannot add flips or batches to the next case.
        t.runtime().DestroyImmediate(body->gameObject());
    }
}

TEST_F(VehicleEvolutionControllerTest, AReversalRestartsOnlyTheSumBeingLeft) {
    Make();
    Turn(200.0f, 5.0f);
    Turn(-5.0f, 5.0f);  // one frame the other way
    // Forward turning now totals 400 degrees, enough for a flip had the sum survived the one frame
    // backwards. Since it restarted, only these 200 count, and the next 100 bring it to 300.
    Turn(200.0f, 5.0f);
    EXPECT_EQ(evolution->backFlipCount, 0);
    Turn(100.0f, 5.0f);
    EXPECT_EQ(evolution->backFlipCount, 1);
}

TEST_F(VehicleEvolutionControllerTest, FlipsLessThanASecondApartAreReportedAsOneBatch) {
    Make();
    // 8 degrees a frame: a flip every 34 frames, some 0.57 s.
    Turn(280.0f, 8.0f);
    ASSERT_EQ(evolution->backFlipCount, 1);
    Turn(272.0f, 8.0f);
    ASSERT_EQ(evolution->backFlipCount, 2);
    // About 1.4 s have passed since the first flip but only 0.9 s since the second, so an empty
    // list shows that a new flip restarts the wait.
    Hold(0.9f);
    EXPECT_TRUE(flips.batches.empty());
    Hold(0.2f);
    ASSERT_EQ(flips.batches.size(), 1u);
    EXPECT_EQ(flips.batches[0], std::make_pair(2, EvolutionType::EVO_BACKFLIP));
    EXPECT_EQ(evolution->backFlipCountToReport, 0);
}

TEST_F(VehicleEvolutionControllerTest, ABatchIsDroppedUnlessTheVehicleMovesOnBothAxes) {
    struct Case {
        glm::vec2 velocity;
        bool reported;
    } cases[] = {{{3.0f, 2.0f}, true}, {{3.0f, 0.0f}, false}, {{0.0f, -2.0f}, false}, {{0.0f, 0.0f}, false}};
    for (const Case& c : cases) {
        flips.batches.clear();
        Make(c.velocity);
        Turn(-320.0f, 5.0f);
        ASSERT_EQ(evolution->frontFlipCount, 1);
        // Set again after the turn, so the speed is known while the report is pending.
        body->SetVelocity(c.velocity);
        Hold(1.2f);
        EXPECT_EQ(flips.batches.size(), c.reported ? 1u : 0u) << c.velocity.x << "," << c.velocity.y;
        // Flag and count are cleared even when the batch is dropped, so the flip cannot slip into
        // a later batch.
        EXPECT_FALSE(evolution->countToReportFrontFlip);
        EXPECT_EQ(evolution->frontFlipCountToReport, 0);
        t.runtime().DestroyImmediate(body->gameObject());
    }
}

TEST_F(VehicleEvolutionControllerTest, TheWrapAcrossZeroIsFollowedOnlyInSmallSteps) {
    struct Case {
        float stepAcross;  // the one step that crosses 360 -> 0
        int backFlips;
    } cases[] = {{5.0f, 1}, {25.0f, 0}};
    for (const Case& c : cases) {
        Make({3.0f, 2.0f}, 100.0f);
        // These 255 degrees are too few for a flip, and so is what follows the wrap. Only a sum
        // carried across it counts: 255 + 5 + 60 = 320. The 25 degree step breaks that sum,
        // although 340 degrees are turned in all.
        Turn(255.0f, 5.0f);  // to 355
        Turn(c.stepAcross, c.stepAcross);
        Turn(60.0f, 5.0f);
        EXPECT_EQ(evolution->backFlipCount, c.backFlips) << c.stepAcross;
        t.runtime().DestroyImmediate(body->gameObject());
    }
}

TEST_F(VehicleEvolutionControllerTest, NothingCountsBeforeArmingOrOutsidePlay) {
    Make({3.0f, 2.0f}, 0.0f, false);
    // 30 frames, about half a second, so the whole turn ends before arming.
    Turn(300.0f, 10.0f);  // within the first second
    EXPECT_FALSE(evolution->ready);
    EXPECT_EQ(evolution->backFlipCount, 0);
    Hold(1.0f);
    ASSERT_TRUE(evolution->ready);

    Turn(280.0f, 5.0f);
    ASSERT_EQ(evolution->backFlipCount, 1);
    GameController::SetGameStateValue(GameState::STATE_PAUSED);
    // The pause begins with a flip counted but not yet reported. Three seconds would be ample for
    // the report, so the wait must stand still while paused.
    Hold(3.0f);
    Turn(-400.0f, 5.0f);
    EXPECT_TRUE(flips.batches.empty());
    EXPECT_EQ(evolution->frontFlipCount, 0);
    GameController::SetGameStateValue(GameState::STATE_PLAY);
    // The pending batch survived the pause and goes out once play has run long enough.
    Hold(1.1f);
    EXPECT_EQ(flips.batches.size(), 1u);
}

TEST_F(VehicleEvolutionControllerTest, OutsideTheGameSceneDetectionNeverArms) {
    // Replaces the scene from SetUp before the chassis is built.
    t.LoadScene("MenuScene", [](Engine::Scene&) {});
    Make({3.0f, 2.0f}, 0.0f, false);
    Hold(2.0f);
    EXPECT_FALSE(evolution->ready);
    Turn(300.0f, 5.0f);
    EXPECT_EQ(evolution->backFlipCount, 0);
}

TEST_F(VehicleEvolutionControllerTest, ASpinInTheAirIsReportedOnceWithItsKind) {
    struct Case {
        float spin;  // degrees per second
        EvolutionType kind;
    } cases[] = {{360.0f, EvolutionType::EVO_BACKFLIP}, {-360.0f, EvolutionType::EVO_FRONTFLIP}};
    for (const Case& c : cases) {
        flips.batches.clear();
        Make();
        // Here physics turns the body instead of Turn: one second at 360 degrees per second is a
        // full turn, past either threshold once but not twice.
        body->SetAngularVelocity(c.spin);
        Hold(1.0f);
        body->SetAngularVelocity(0.0f);
        Hold(1.5f);
        ASSERT_EQ(flips.batches.size(), 1u) << c.spin;
        EXPECT_EQ(flips.batches[0], std::make_pair(1, c.kind));
        t.runtime().DestroyImmediate(body->gameObject());
    }
}

}  // namespace
}  // namespace Tamberlo::Testing
