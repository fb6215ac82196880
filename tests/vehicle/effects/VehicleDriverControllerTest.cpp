/*
 * Checks how the driver figure leans with the vehicle's acceleration: back when speeding up,
 * forward when slowing down and upright when steady. Boost, drag and frozen bodies produce the
 * three conditions, and the tests compare the angle the controller keeps with the one applied to
 * the driver's transform. The lean builds up over physics steps, so the expected angles depend on
 * how long each phase runs. It also advances only while the game state is play.
 */
#include "vehicle/effects/VehicleDriverController.h"

#include <cmath>

#include <gtest/gtest.h>

#include "vehicle/effects/VehicleEffectsRig.h"

namespace Tamberlo::Testing {
namespace {

class VehicleDriverControllerTest : public VehicleEffectsRig {
protected:
    // Turns the transform's 0 to 360 degree angle into a signed one, so it can be compared with
    // rotationZ: 350 becomes -10, and 12 stays 12.
    static float Lean(const VehicleDriverController& driver) {
        const float a = driver._driverTransform->localEulerAngles().z;
        return a > 180.0f ? a - 360.0f : a;
    }
};

TEST_F(VehicleDriverControllerTest, EveryVehicleLeansItsOwnDriver) {
    for (std::size_t i = 0; i < vehicles.size(); ++i) {
        SCOPED_TRACE(vehicles[i]->vehicleName);
        VehicleController& v = Place(static_cast<int>(i));
        auto* driver = v.GetComponent<VehicleDriverController>();
        ASSERT_NE(driver, nullptr);
        EXPECT_EQ(driver->_rb, v.rb);
        ASSERT_NE(driver->_driver, nullptr);
        // The driver must be this vehicle's own child, not one shared with another vehicle.
        EXPECT_EQ(driver->_driver, &v.transform().Find("Driver")->gameObject());
        EXPECT_EQ(driver->_driverTransform, &driver->_driver->transform());
        t.runtime().DestroyImmediate(v.gameObject());
    }
}

TEST_F(VehicleDriverControllerTest, SpeedingUpLeansBackSlowingDownLeansForwardSteadyComesUpright) {
    VehicleController& v = Place(0);
    auto* driver = v.GetComponent<VehicleDriverController>();
    ASSERT_NE(driver, nullptr);
    Float(v, {0.0f, 0.0f});

    Press(VehicleButtonType::BOOST);  // a steady push along the chassis
    t.StepSeconds(2.0f);
    EXPECT_GT(driver->accel, 0.0f);
    const float back = driver->rotationZ();
    // Towards 12 degrees by 2 % of the gap per step of 0.02 s: 100 steps close about 87 % of it.
    EXPECT_NEAR(back, 12.0f * (1.0f - std::pow(0.98f, 100.0f)), 0.6f);
    // Checks the visible rotation as well as the stored number, since either could change without
    // the other.
    EXPECT_NEAR(Lean(*driver), back, 1e-3f);
    Release(VehicleButtonType::BOOST);

    for (auto* body : v.gameObject().GetComponentsInChildren<Engine::Rigidbody2D>())
        body->SetLinearDrag(2.0f);  // the vehicle slows
    t.StepSeconds(2.0f);
    EXPECT_LT(driver->accel, 0.0f);
    // The lean starts this phase at about 10 degrees back, so reaching -5 means it has swung
    // through upright.
    EXPECT_LT(driver->rotationZ(), -5.0f);
    EXPECT_GT(driver->rotationZ(), -20.0f);
    EXPECT_NEAR(Lean(*driver), driver->rotationZ(), 1e-3f);

    // Stopping and freezing every body keeps the velocity constant from step to step, which makes
    // the measured acceleration exactly zero.
    for (auto* body : v.gameObject().GetComponentsInChildren<Engine::Rigidbody2D>()) {
        body->SetVelocity({0.0f, 0.0f});
        body->SetConstraints(Engine::RigidbodyConstraints2D::FreezeAll);
    }
    t.StepSeconds(2.0f);  // steady: back to upright at 10 % of the gap per step
    EXPECT_FLOAT_EQ(driver->accel, 0.0f);
    // A hundred steps at 10 % leave less than 0.00003 of the gap, so even a lean of 20 degrees
    // ends far below 0.01.
    EXPECT_NEAR(driver->rotationZ(), 0.0f, 0.01f);
}

TEST_F(VehicleDriverControllerTest, TheDriverLeansOnlyDuringPlay) {
    struct Case {
        GameState state;
        bool leans;
    } cases[] = {{GameState::STATE_PLAY, true},
                 {GameState::STATE_PAUSED, false},
                 {GameState::STATE_ENDED, false},
                 {GameState::STATE_BEFORE_PLAY, false},
                 {GameState::STATE_UNKNOWN, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(ToString(c.state));
        // The previous case may have left another state behind, and the lean below can build up
        // only during play.
        GameController::SetGameStateValue(GameState::STATE_PLAY);
        VehicleController& v = Place(0);
        auto* driver = v.GetComponent<VehicleDriverController>();
        ASSERT_NE(driver, nullptr);
        Float(v, {0.0f, 0.0f});
        Press(VehicleButtonType::BOOST);
        t.StepSeconds(0.5f);
        const float before = driver->rotationZ();
        // Half a second is 25 steps, which gives roughly 4.8 degrees. A clear lean is needed
        // first, so that holding still differs from never having leaned.
        ASSERT_GT(before, 1.0f);

        GameController::SetGameStateValue(c.state);
        // Boost stays pressed: in play the lean grows to about 9.4 degrees, while in the other
        // states it must hold its exact value and not ease back to upright.
        t.StepSeconds(1.0f);
        if (c.leans)
            EXPECT_GT(driver->rotationZ(), before + 1.0f);
        else
            EXPECT_FLOAT_EQ(driver->rotationZ(), before);
        EXPECT_NEAR(Lean(*driver), driver->rotationZ(), 1e-3f);
        Release(VehicleButtonType::BOOST);
        t.runtime().DestroyImmediate(v.gameObject());
    }
}

}  // namespace
}  // namespace Tamberlo::Testing
