/*
 * Checks that a vehicle's exhaust smoke moves between an idle and a throttle emission rate as
 * button events arrive on the steering channel, and that the standing rate differs by scene. One
 * table of button sequences is replayed by a helper that raises each event and reads the particle
 * system straight afterwards, with no frame in between. Every sequence ends at the idle rate, and
 * sequences run back to back on the same vehicle, so button state carries over from one to the
 * next.
 */
#include "vehicle/effects/VehicleExhaustController.h"

#include <gtest/gtest.h>

#include "engine/render/ParticleSystem.h"
#include "vehicle/effects/VehicleEffectsRig.h"

namespace Tamberlo::Testing {
namespace {

using B = VehicleButtonType;

class VehicleExhaustControllerTest : public VehicleEffectsRig {};

struct Step {
    B button;
    bool pressed;
    bool accelAfter;  // the smoke is at the throttle rate afterwards, else at the idle rate
};

struct Sequence {
    const char* what;
    std::vector<Step> steps;
};

// The table encodes one rule: a press gives the throttle rate, and a release gives the idle rate
// unless the front or back pedal is still down. A held boost does not count as a pedal: in the
// last sequence boost goes down, back goes down and up, and the smoke is idle though boost was not
// released.
const Sequence kSequences[] = {
    {"front pedal alone", {{B::FRONT, true, true}, {B::FRONT, false, false}}},
    {"front released while the back is held",
     {{B::BACK, true, true}, {B::FRONT, true, true}, {B::FRONT, false, true}, {B::BACK, false, false}}},
    {"back released while the front is held",
     {{B::FRONT, true, true}, {B::BACK, true, true}, {B::BACK, false, true}, {B::FRONT, false, false}}},
    {"boost released with no pedal held", {{B::BOOST, true, true}, {B::BOOST, false, false}}},
    {"boost released over a held pedal",
     {{B::FRONT, true, true}, {B::BOOST, true, true}, {B::BOOST, false, true}, {B::FRONT, false, false}}},
    {"pedal released while boosting", {{B::BOOST, true, true}, {B::BACK, true, true}, {B::BACK, false, false}}},
};

// Plays each sequence on a vehicle and checks the smoke after every announcement.
void Play(VehicleController& vehicle, const Sequence& sequence, VehicleSteeringChannel& steering) {
    auto* exhaust = VehicleEffectsRig::Part<VehicleExhaustController>(vehicle, "Exhaust");
    ASSERT_NE(exhaust, nullptr);
    ASSERT_NE(exhaust->_exhaust, nullptr);
    // The rates must differ, or the rate check in the loop would pass whichever one was applied. A
    // failed ASSERT leaves only this helper, so the caller goes on to its next sequence.
    ASSERT_LT(exhaust->_idleExhaust, exhaust->_accelExhaust);
    for (std::size_t i = 0; i < sequence.steps.size(); ++i) {
        const Step& s = sequence.steps[i];
        SCOPED_TRACE(std::string(ToString(s.button)) + (s.pressed ? " pressed" : " released") + " (step " +
                     std::to_string(i) + ")");
        // Cleared before each event, so the check below proves that this very event turned
        // emission on, releases to idle included.
        exhaust->_exhaust->emissionEnabled = false;
        steering.RaiseEvent(s.button, s.pressed);
        EXPECT_TRUE(exhaust->_exhaust->emissionEnabled);
        EXPECT_FLOAT_EQ(exhaust->_exhaust->rateOverTime, s.accelAfter ? exhaust->_accelExhaust : exhaust->_idleExhaust);
    }
}

TEST_F(VehicleExhaustControllerTest, TheSmokeFollowsTheButtonsInEveryReleaseOrderOnEveryVehicle) {
    for (std::size_t i = 0; i < vehicles.size(); ++i) {
        VehicleController& v = Place(static_cast<int>(i));
        t.Step();
        for (const Sequence& sequence : kSequences) {
            SCOPED_TRACE(vehicles[i]->vehicleName + ": " + sequence.what);
            Play(v, sequence, *channels.vehicleSteering);
        }
        // Removed before the next one is placed, so the events of each pass are meant for a single
        // vehicle.
        t.runtime().DestroyImmediate(v.gameObject());
    }
}

TEST_F(VehicleExhaustControllerTest, TheVehicleHearsEachReleaseFirstAlsoAfterBeingSwitchedOffAndOn) {
    VehicleController& v = Place(0);
    t.Step();
    // The second round replays the table on the same vehicle, so a listener lost while it was
    // inactive would show up as emission staying off.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "as built" : "after deactivating and reactivating the vehicle");
        for (const Sequence& sequence : kSequences) {
            SCOPED_TRACE(sequence.what);
            Play(v, sequence, *channels.vehicleSteering);
        }
        v.gameObject().SetActive(false);
        v.gameObject().SetActive(true);
    }
}

TEST_F(VehicleExhaustControllerTest, ADisabledExhaustIgnoresTheButtons) {
    VehicleController& v = Place(0);
    auto* exhaust = Part<VehicleExhaustController>(v, "Exhaust");
    ASSERT_NE(exhaust, nullptr);
    // Read while still enabled; the press below would raise the rate if the disabled component
    // went on listening.
    const float before = exhaust->_exhaust->rateOverTime;
    exhaust->SetEnabled(false);
    Press(B::FRONT);
    EXPECT_FLOAT_EQ(exhaust->_exhaust->rateOverTime, before);
    Release(B::FRONT);
}

struct SceneCase {
    const char* scene;
    float rate;
};

class VehicleExhaustSceneTest : public VehicleEffectsRig, public ::testing::WithParamInterface<SceneCase> {
protected:
    // Does not call the rig's own SetUp; the scene comes from the test parameter.
    void SetUp() override { Load(GetParam().scene); }
};

TEST_P(VehicleExhaustSceneTest, TheStandingRateDependsOnTheScene) {
    VehicleController& v = Place(0);
    auto* exhaust = Part<VehicleExhaustController>(v, "Exhaust");
    ASSERT_NE(exhaust, nullptr);
    EXPECT_EQ(exhaust->_vehicleController, &v);
    EXPECT_EQ(exhaust->_vehicleSteeringChannel, channels.vehicleSteering);
    EXPECT_FLOAT_EQ(exhaust->_exhaust->rateOverTime, GetParam().rate);
    EXPECT_TRUE(exhaust->_exhaust->isPlaying());
}

// The scene name becomes part of the test name, so it must be unique and hold only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Scenes, VehicleExhaustSceneTest,
                         ::testing::Values(SceneCase{"GameScene", 10.0f}, SceneCase{"MenuScene", 3.0f}),
                         [](const auto& info) { return std::string(info.param.scene); });

}  // namespace
}  // namespace Tamberlo::Testing
