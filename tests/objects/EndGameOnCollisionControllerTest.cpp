/*
 * Drives tagged bodies through trigger zones and checks which end-of-game reports come out, how
 * many, and when. Zone wires each zone to the shared game-ended channel, on which the rig's
 * recorder listens, so a report lands in ends.statuses while zone._entered shows whether the zone
 * has been used up. A test sets the game state before the body reaches the zone, then steps time
 * and reads both. The later tests cover repeated entries, two colliders at once, delayed reports
 * and channels that nobody hears.
 */
#include "objects/EndGameOnCollisionController.h"

#include <gtest/gtest.h>

#include "core/GameEndedChannel.h"
#include "engine/physics/BoxCollider2D.h"
#include "objects/ObjectTestRig.h"

namespace Tamberlo::Testing {
namespace {

class EndGameOnCollisionControllerTest : public ObjectTestRig {
protected:
    /// A trigger zone 1 m wide and 4 m tall at x reporting status.
    EndGameOnCollisionController& Zone(float x, GameEndedStatus status) {
        Engine::GameObject& go = t.CreateObject("Zone");
        go.transform().SetPosition({x, 0.0f, 0.0f});
        auto& box = go.AddComponent<Engine::BoxCollider2D>();
        box.SetSize({1.0f, 4.0f});
        // As a trigger the zone detects the body without stopping it, which the crossings rely on.
        box.SetIsTrigger(true);
        auto& zone = go.AddComponent<EndGameOnCollisionController>();
        zone.status = status;
        zone.gameEndedChannel = channels.gameEnded;
        return zone;
    }
    /// Sends a body through the zone at x and lets it come out on the other side.
    void DriveThrough(float x, const char* tag = "Vehicle", bool twoColliders = false) {
        // With half a metre of zone and half a metre of body on each side, contact lasts from x -
        // 1 to x + 1. At 10 m/s that is 0.2 s to 0.4 s after the start, and 0.6 s leaves the body
        // clear at x + 3.
        Mover(tag, {x - 3.0f, 0.0f}, {10.0f, 0.0f}, twoColliders);
        t.StepSeconds(0.6f);
    }
};

TEST_F(EndGameOnCollisionControllerTest, ReportsItsStatusOnlyForTheVehicleDuringPlay) {
    struct Case {
        GameState state;
        const char* tag;
        GameEndedStatus status;
        bool reports;
    };
    const Case cases[] = {
        {GameState::STATE_PLAY, "Vehicle", GameEndedStatus::PASSED, true},
        {GameState::STATE_PLAY, "Vehicle", GameEndedStatus::FAILED, true},
        {GameState::STATE_PLAY, "Vehicle", GameEndedStatus::FAILED_UNDELIVERED, true},
        {GameState::STATE_PLAY, "Enemy", GameEndedStatus::PASSED, false},
        {GameState::STATE_PLAY, "Untagged", GameEndedStatus::PASSED, false},
        {GameState::STATE_BEFORE_PLAY, "Vehicle", GameEndedStatus::PASSED, false},
        {GameState::STATE_PAUSED, "Vehicle", GameEndedStatus::PASSED, false},
        {GameState::STATE_ENDED, "Vehicle", GameEndedStatus::FAILED, false},
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(ToString(c.state) + " " + c.tag + " " + ToString(c.status));
        // Zones and movers of earlier cases stay in the scene, so each case gets its own place. A
        // mover covers about 6 m per case: the first one starts at 47 m and is near 95 m after all
        // eight, still short of the second zone at 100 m.
        x += 50.0f;
        // The recorder is shared by all cases, so reports of the previous one must not count here.
        ends.statuses.clear();
        GameController::SetGameStateValue(c.state);
        EndGameOnCollisionController& zone = Zone(x, c.status);
        DriveThrough(x, c.tag);
        // A refused entry must also leave _entered false, otherwise a vehicle crossing before play
        // would use the zone up.
        EXPECT_EQ(zone._entered, c.reports);
        EXPECT_EQ(ends.statuses, c.reports ? std::vector<GameEndedStatus>{c.status} : std::vector<GameEndedStatus>{});
    }
}

TEST_F(EndGameOnCollisionControllerTest, AZoneEnteredOutsidePlayStaysArmedAndFiresOnlyOnce) {
    GameController::SetGameStateValue(GameState::STATE_PAUSED);
    EndGameOnCollisionController& zone = Zone(0.0f, GameEndedStatus::PASSED);
    Engine::GameObject& vehicle = Mover("Vehicle", {-3.0f, 0.0f}, {10.0f, 0.0f});
    t.StepSeconds(0.6f);
    EXPECT_TRUE(ends.statuses.empty());
    EXPECT_FALSE(zone._entered);

    GameController::SetGameStateValue(GameState::STATE_PLAY);
    auto* body = vehicle.GetComponent<Engine::Rigidbody2D>();
    // The vehicle stands at +3 m, so the passes run to -3, +3 and -3 again. Each one is a fresh
    // entry during play; the first reports and the other two must stay silent.
    for (int pass = 0; pass < 3; ++pass) {
        body->SetVelocity({pass % 2 == 0 ? -10.0f : 10.0f, 0.0f});
        t.StepSeconds(0.6f);
    }
    EXPECT_EQ(ends.statuses, std::vector<GameEndedStatus>{GameEndedStatus::PASSED});
}

TEST_F(EndGameOnCollisionControllerTest, TwoVehicleCollidersEnteringInOneStepReportOnce) {
    Zone(0.0f, GameEndedStatus::PASSED);
    // The second box sits 0.2 m higher at the same x, so both front edges reach the zone in the
    // same step and it gets two entries before anything else can happen.
    DriveThrough(0.0f, "Vehicle", true);
    EXPECT_EQ(ends.statuses, std::vector<GameEndedStatus>{GameEndedStatus::PASSED});
}

TEST_F(EndGameOnCollisionControllerTest, ADelayedZoneReportsAfterItsDelayWhateverTheStateHasBecome) {
    EndGameOnCollisionController& zone = Zone(0.0f, GameEndedStatus::FAILED);
    zone.delayed = true;
    zone.delayTime = 2.0f;
    Mover("Vehicle", {-3.0f, 0.0f}, {10.0f, 0.0f});
    ASSERT_TRUE(t.StepUntil([&] { return zone._entered; }, 60));
    const double entered = runtime().time().time();

    // The state changes between entry and report, which shows that play is required on entry only
    // and that a pending report is not dropped.
    GameController::SetGameStateValue(GameState::STATE_ENDED);
    ASSERT_TRUE(t.StepUntil([&] { return !ends.statuses.empty(); }, 300));
    EXPECT_EQ(ends.statuses, std::vector<GameEndedStatus>{GameEndedStatus::FAILED});
    // The entry happened during a physics step of the frame in which it was seen, so the delay
    // measured between frames may look up to one frame short.
    const double frame = t.loop().frameSeconds();
    const double delay = runtime().time().time() - entered;
    EXPECT_GE(delay, 2.0 - frame - 1e-6);
    // Up to two extra frames are allowed for the wait to be noticed. With a 0.02 s frame, for
    // example, the accepted range is 1.98 s to 2.04 s.
    EXPECT_LE(delay, 2.0 + 2.0 * frame);
    // A further second catches a report that is sent twice.
    t.StepSeconds(1.0f);
    EXPECT_EQ(ends.statuses.size(), 1u);
}

TEST_F(EndGameOnCollisionControllerTest, ADelayWaitsForGameTime) {
    EndGameOnCollisionController& zone = Zone(0.0f, GameEndedStatus::PASSED);
    zone.delayed = true;
    zone.delayTime = 0.5f;
    Mover("Vehicle", {-3.0f, 0.0f}, {10.0f, 0.0f});
    ASSERT_TRUE(t.StepUntil([&] { return zone._entered; }, 60));
    // The delay must follow scaled time: 2 s of stepping at scale 0 is four times the 0.5 s delay,
    // yet nothing may be reported. Once the scale is back at 1, 0.6 s is enough to finish the
    // wait.
    runtime().time().SetTimeScale(0.0f);
    t.StepSeconds(2.0f);
    EXPECT_TRUE(ends.statuses.empty());
    runtime().time().SetTimeScale(1.0f);
    t.StepSeconds(0.6f);
    EXPECT_EQ(ends.statuses, std::vector<GameEndedStatus>{GameEndedStatus::PASSED});
}

TEST_F(EndGameOnCollisionControllerTest, WithoutAChannelOrListenersTheZoneStillFiresOnceQuietly) {
    EndGameOnCollisionController& unwired = Zone(0.0f, GameEndedStatus::PASSED);
    unwired.gameEndedChannel = nullptr;
    // The recorder listens only on channels.gameEnded, so a report sent through this channel
    // reaches nobody and ends.statuses stays empty.
    GameEndedChannel silent;
    EndGameOnCollisionController& unheard = Zone(50.0f, GameEndedStatus::PASSED);
    unheard.gameEndedChannel = &silent;
    DriveThrough(0.0f);
    DriveThrough(50.0f);
    EXPECT_TRUE(unwired._entered);
    EXPECT_TRUE(unheard._entered);
    EXPECT_TRUE(ends.statuses.empty());
    EXPECT_EQ(t.log().Count(Engine::LogLevel::Error), 0) << t.Errors();
}

}  // namespace
}  // namespace Tamberlo::Testing
