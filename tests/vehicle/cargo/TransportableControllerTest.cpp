/*
 * Drops the pig cargo onto tagged surfaces and checks when a touch counts as losing the load, how
 * the damaged look replaces the intact one, and when the pig makes its sound. The game state
 * reaches the pig in two ways: the landing tests set the static GameController value, while the
 * sound test raises changes on the game state channel. End reports are gathered in a list and
 * sounds in a log stamped with runtime time, so both number and timing can be checked.
 */
#include "vehicle/cargo/TransportableController.h"

#include <gtest/gtest.h>

#include "content/cargo/CargoTemplates.h"
#include "content/cargo/FixtureLevelRun.h"
#include "core/GameChannels.h"
#include "core/GameController.h"
#include "core/GameEndedChannel.h"
#include "core/GameStateChannel.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "support/TestRuntime.h"

namespace Tamberlo::Testing {
namespace {

// The pig template dropped onto surfaces under real physics, with the game state set by hand.
class TransportableControllerTest : public ::testing::Test {
protected:
    TestRuntime t;
    GameChannels channels;
    std::vector<GameEndedStatus> reports;
    // Reads the runtime's clock, so the times follow simulated steps and not real time.
    SoundLog sounds{[this] { return t.time().time(); }};

    void SetUp() override {
        t.LoadScene("GameScene", [](Engine::Scene&) {});
        channels = GameChannels::CreateIn(t.runtime().assets());
        CargoTemplates::Register(t.runtime(), channels);
        channels.gameEnded->GameEnded.AddFunction(this, [this](GameEndedStatus s) { reports.push_back(s); });
    }
    void TearDown() override {
        // The listener is keyed by this, so the same pointer takes it off again.
        channels.gameEnded->GameEnded.RemoveFunction(this);
        // The state is static and would otherwise carry over into the next test.
        GameController::SetGameStateValue(GameState::STATE_UNKNOWN);
    }

    Engine::GameObject& Surface(const std::string& tag) {
        Engine::GameObject& go = t.CreateObject("Surface");
        go.SetTag(tag);
        go.AddComponent<Engine::EdgeCollider2D>().SetPoints({{-20.0f, 0.0f}, {20.0f, 0.0f}});
        return go;
    }
    TransportableController& Pig(glm::vec2 at) {
        Engine::GameObject& pig = t.runtime().Instantiate(*t.runtime().resources().Load(CargoTemplates::kPigPath));
        pig.transform().SetPosition({at, 0.0f});
        return *pig.GetComponent<TransportableController>();
    }
    // Both halves are needed: exactly the intact look must be showing, not both looks or none.
    static bool Intact(const TransportableController& pig) {
        return pig.deliveryItem->activeSelf() && !pig.deliveryItemDamaged->activeSelf();
    }
};

TEST_F(TransportableControllerTest, GroundTouchLosesTheLoadOnlyDuringPlay) {
    struct Case {
        GameState state;
        bool lost;
    } cases[] = {{GameState::STATE_UNKNOWN, false},
                 {GameState::STATE_BEFORE_PLAY, false},
                 {GameState::STATE_PAUSED, false},
                 {GameState::STATE_ENDED, false},
                 {GameState::STATE_PLAY, true}};
    Surface("Ground");
    // Pigs of earlier cases stay on the ground, so each new one lands 6 further along, from -15 to
    // 9, within the surface's reach of -20 to 20.
    float x = -15.0f;
    for (const Case& c : cases) {
        reports.clear();
        GameController::SetGameStateValue(c.state);
        TransportableController& pig = Pig({x, 2.0f});
        x += 6.0f;
        EXPECT_TRUE(Intact(pig)) << ToString(c.state);
        t.StepSeconds(1.5f);
        EXPECT_EQ(pig._reported, c.lost) << ToString(c.state);
        EXPECT_EQ(Intact(pig), !c.lost) << ToString(c.state);
        // Four pigs are still lying on the ground when the play case begins, yet exactly one
        // report is expected. A loss therefore comes from a new touch during play, not from
        // resting on the ground as play starts.
        if (c.lost)
            EXPECT_EQ(reports, std::vector<GameEndedStatus>{GameEndedStatus::FAILED_UNDELIVERED});
        else
            EXPECT_TRUE(reports.empty()) << ToString(c.state);
    }
}

TEST_F(TransportableControllerTest, OtherTagsDoNothingHoweverHard) {
    GameController::SetGameStateValue(GameState::STATE_PLAY);
    float x = -20.0f;
    // The lower-case "ground" shows that the tag must match in case too.
    for (const char* tag : {"Vehicle", "Enemy", "Coin", "Untagged", "ground"}) {
        Engine::GameObject& floor = t.CreateObject("Floor");
        floor.SetTag(tag);
        floor.transform().SetPosition({x, 0.0f, 0.0f});
        floor.AddComponent<Engine::BoxCollider2D>().SetSize({4.0f, 1.0f});
        // The floor's top is at 0.5, so the pig falls over 11 m and hits at roughly 15 m/s after
        // about 1.5 s, well within the 3 s allowed.
        TransportableController& pig = Pig({x, 12.0f});
        x += 10.0f;
        t.StepSeconds(3.0f);
        EXPECT_FALSE(pig._reported) << tag;
        EXPECT_TRUE(Intact(pig)) << tag;
        // The pig really landed on the floor rather than missing it.
        EXPECT_LT(pig.transform().position().y, 1.5f) << tag;
        // Together the bounds place the pig on the floor; one that had missed would be far below
        // 0.
        EXPECT_GT(pig.transform().position().y, 0.0f) << tag;
    }
    EXPECT_TRUE(reports.empty());
}

TEST_F(TransportableControllerTest, DamagedLookTakesThePlaceOfTheIntactOneAndALossIsReportedOnce) {
    Surface("Ground");
    GameController::SetGameStateValue(GameState::STATE_PLAY);
    TransportableController& pig = Pig({0.0f, 2.0f});
    // The intact look is shifted and tilted before the loss, so that a damaged look left at its
    // own default pose would be noticed.
    pig.deliveryItem->transform().SetLocalPosition({0.12f, -0.05f, 0.0f});
    pig.deliveryItem->transform().SetLocalEulerAngles({0.0f, 0.0f, 25.0f});
    t.StepSeconds(1.5f);
    ASSERT_TRUE(pig._reported);
    EXPECT_FALSE(pig.deliveryItem->activeSelf());
    EXPECT_TRUE(pig.deliveryItemDamaged->activeSelf());
    const glm::vec3 at = pig.deliveryItemDamaged->transform().localPosition();
    EXPECT_NEAR(at.x, 0.12f, 1e-5f);
    EXPECT_NEAR(at.y, -0.05f, 1e-5f);
    EXPECT_NEAR(pig.deliveryItemDamaged->transform().localEulerAngles().z, 25.0f, 1e-3f);

    // Lifted and dropped again: the ground is touched anew, but the loss was already reported.
    pig.transform().SetPosition({0.0f, 3.0f, 0.0f});
    t.StepSeconds(1.5f);
    // Back down from 3, so the second touch did happen and the single report is not due to a
    // missed landing.
    EXPECT_LT(pig.transform().position().y, 1.0f);
    EXPECT_EQ(reports, std::vector<GameEndedStatus>{GameEndedStatus::FAILED_UNDELIVERED});
    EXPECT_TRUE(pig.deliveryItemDamaged->activeSelf());
}

TEST_F(TransportableControllerTest, OinksAtPlayThenEveryThreeToSevenSecondsUntilTheEnd) {
    // Without gravity, and with no surface in this test, the pig cannot touch anything, so only
    // the state events matter.
    Pig({0.0f, 50.0f}).gameObject().GetComponent<Engine::Rigidbody2D>()->SetGravityScale(0.0f);
    t.StepSeconds(2.0f);
    EXPECT_EQ(sounds.Count("Pig"), 0) << "no sound before play";

    // The new state comes first, the previous one second.
    channels.gameState->RaiseEvent(GameState::STATE_PLAY, GameState::STATE_BEFORE_PLAY);
    ASSERT_EQ(sounds.Count("Pig"), 1) << "the start of play sounds at once";
    t.StepSeconds(60.0f);
    const std::vector<double> times = sounds.Times("Pig");
    // Integer division gives 60 / 7 = 8 and 60 / 3 = 20, so with the opening sound there are
    // between 9 and 21.
    ASSERT_GE(times.size(), 1u + 60u / 7u);
    ASSERT_LE(times.size(), 1u + 60u / 3u);
    for (std::size_t i = 1; i < times.size(); ++i) {
        const double gap = times[i] - times[i - 1];
        // One frame of slack: the interval is checked once per frame.
        EXPECT_GE(gap, 3.0 - 1e-6) << "gap " << i;
        EXPECT_LE(gap, 7.0 + 1.0 / 30.0) << "gap " << i;
    }

    channels.gameState->RaiseEvent(GameState::STATE_PAUSED, GameState::STATE_PLAY);
    // Counted after the pause and before resuming, with no step in between, so the extra sound
    // must come from the resume event itself.
    const int beforeResume = sounds.Count("Pig");
    channels.gameState->RaiseEvent(GameState::STATE_PLAY, GameState::STATE_PAUSED);
    EXPECT_EQ(sounds.Count("Pig"), beforeResume + 1) << "resuming sounds at once";

    channels.gameState->RaiseEvent(GameState::STATE_ENDED, GameState::STATE_PLAY);
    const int atEnd = sounds.Count("Pig");
    // 20 s is more than two of the longest gaps, so a timer still running would have sounded.
    t.StepSeconds(20.0f);
    EXPECT_EQ(sounds.Count("Pig"), atEnd) << "silent after the end";
}

}  // namespace
}  // namespace Tamberlo::Testing
