/*
 * Checks when a wheel throws dirt: it has to spin fast enough while the vehicle is nearly
 * standing, with the vehicle not flying and at least one wheel on the ground. Most of the checks
 * use Judge, which sets spin and speed by hand on a vehicle high in the air and waits for one
 * physics step to decide. The last test uses real ground and a real pedal instead, and looks for
 * particles.
 */
#include "vehicle/effects/VehicleDirtController.h"

#include <gtest/gtest.h>

#include "engine/core/LayerMask.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/render/ParticleSystem.h"
#include "vehicle/VehicleWheelController.h"
#include "vehicle/effects/VehicleEffectsRig.h"

namespace Tamberlo::Testing {
namespace {

class VehicleDirtControllerTest : public VehicleEffectsRig {
protected:
    // Sets the watched wheel's spin and the vehicle's x speed, then runs frames until one physics step
    // has judged them.
    void Judge(VehicleController& v, VehicleDirtController& dirt, float spin, float speedX) {
        // Float also sets the wheel's linear velocity and removes gravity, so the spin set below
        // is the remaining input to the decision.
        Float(v, {speedX, 0.0f});
        Engine::Rigidbody2D* wheel = dirt._vehicleWheelController->GetComponent<Engine::Rigidbody2D>();
        wheel->SetAngularVelocity(spin);
        const double before = t.time().fixedTime();
        // Frames may pass without a physics step, hence the wait, limited to 5 tries. A failed
        // assertion here leaves Judge but not the test that called it.
        ASSERT_TRUE(t.StepUntil([&] { return t.time().fixedTime() > before; }, 5));
    }
    // Needs at least one particle system in the list, because front() on an empty vector is
    // undefined.
    static float Rate(const VehicleDirtController& dirt) { return dirt.dirtParticles.front()->rateOverTime; }
};

TEST_F(VehicleDirtControllerTest, EachWheelHasItsOwnDirtThatStartsHidden) {
    for (std::size_t i = 0; i < vehicles.size(); ++i) {
        SCOPED_TRACE(vehicles[i]->vehicleName);
        VehicleController& v = Place(static_cast<int>(i));
        for (const char* name : {"BackDirt", "FrontDirt"}) {
            auto* dirt = Part<VehicleDirtController>(v, name);
            ASSERT_NE(dirt, nullptr) << name;
            ASSERT_NE(dirt->_vehicleWheelController, nullptr);
            // One operand is wrapped in a string so that the text is compared and not the
            // pointers.
            EXPECT_EQ(dirt->_vehicleWheelController->frontWheel, std::string(name) == "FrontDirt");
            EXPECT_EQ(dirt->_vehicleWheelController->vehicleController, &v);
            ASSERT_EQ(dirt->dirtParticles.size(), 1u);
            EXPECT_FLOAT_EQ(Rate(*dirt), 0.0f);
            EXPECT_FALSE(dirt->shown());
        }
        t.runtime().DestroyImmediate(v.gameObject());
    }
}

// The spin needed depends on the direction of travel. When spin and x speed have the same sign,
// more than 300 is enough; with opposite signs it takes more than 1000. A speed of zero counts as
// positive, so at rest -900 is too little while 400 is enough. The 4.5 and 5.5 cases lie on either
// side of the speed above which the vehicle counts as moving.
TEST_F(VehicleDirtControllerTest, AWheelSpinningOnTheSpotThrowsDirtAboveItsLimit) {
    // Negative spin turns a wheel clockwise: forwards, for a vehicle facing right.
    struct Case {
        const char* what;
        float spin;
        float speedX;
        bool shown;
    } cases[] = {
        {"forwards on the spot, above 1000", -1100.0f, 0.0f, true},
        {"forwards on the spot, below 1000", -900.0f, 0.0f, false},
        {"backwards on the spot, above 300", 400.0f, 0.0f, true},
        {"backwards on the spot, below 300", 200.0f, 0.0f, false},
        {"forwards while creeping forwards, between the limits", -600.0f, 1.0f, false},
        {"forwards while creeping back, same sign, above 300", -400.0f, -1.0f, true},
        {"backwards while creeping back, between the limits", 600.0f, -1.0f, false},
        {"backwards while creeping back, above 1000", 1100.0f, -1.0f, true},
        {"forwards at 4.5 m/s, above 1000", -1500.0f, 4.5f, true},
        {"forwards at 5.5 m/s: moving, not on the spot", -1500.0f, 5.5f, false},
        {"backwards at -5.5 m/s", 1500.0f, -5.5f, false},
        {"still", 0.0f, 0.0f, false},
    };
    VehicleController& v = Place(0);
    auto* dirt = Part<VehicleDirtController>(v, "BackDirt");
    ASSERT_NE(dirt, nullptr);
    t.Step();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (bool from : {false, true}) {
            // Start from the opposite state, so that a stuck flag cannot pass.
            Judge(v, *dirt, from ? -2000.0f : 0.0f, 0.0f);
            // Confirms the starting state: a spin of -2000 at rest is far above the limit and
            // shows dirt, and no spin hides it.
            ASSERT_EQ(dirt->shown(), from);
            Judge(v, *dirt, c.spin, c.speedX);
            EXPECT_EQ(dirt->shown(), c.shown);
            // Showing and hiding is done through the emission rate, 50 or 0, so the flag and the
            // rate have to agree.
            EXPECT_FLOAT_EQ(Rate(*dirt), c.shown ? 50.0f : 0.0f);
        }
    }
}

// One wheel on the ground is enough, even when the wheel in the air is the one whose dirt is
// watched. The flags can be set by hand because nothing touches the vehicle at this height.
TEST_F(VehicleDirtControllerTest, NoDirtInFlightOrWithBothWheelsOffTheGround) {
    struct Case {
        const char* what;
        bool fly;
        bool frontOnAir;
        bool backOnAir;
        bool shown;
    } cases[] = {
        {"flying", true, false, false, false},
        {"both wheels in the air", false, true, true, false},
        {"front wheel in the air", false, true, false, true},
        {"back wheel in the air", false, false, true, true},
    };
    VehicleController& v = Place(0);
    auto* dirt = Part<VehicleDirtController>(v, "BackDirt");
    ASSERT_NE(dirt, nullptr);
    t.Step();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The flags left by the previous case are cleared first, since dirt must be showing before
        // the case is applied.
        v.fly = false;
        v.frontWheelOnAir = v.backWheelOnAir = false;
        Judge(v, *dirt, -2000.0f, 0.0f);
        ASSERT_TRUE(dirt->shown());
        v.fly = c.fly;
        v.frontWheelOnAir = c.frontOnAir;
        v.backWheelOnAir = c.backOnAir;
        // Spin and speed are the same as in the first judgement, so any change comes from the
        // flags alone.
        Judge(v, *dirt, -2000.0f, 0.0f);
        EXPECT_EQ(dirt->shown(), c.shown);
    }
}

TEST_F(VehicleDirtControllerTest, ASpinningWheelOnTheGroundThrowsDirtThatFlies) {
    auto& ground = t.CreateObject("Ground");
    ground.SetTag("Ground");
    ground.SetLayer(Engine::LayerMask::Layer01);
    ground.AddComponent<Engine::EdgeCollider2D>().SetPoints({{-50.0f, 0.0f}, {50.0f, 0.0f}});
    VehicleController& v = Place(0, {0.0f, 1.2f});
    // Lets the pickup drop and settle on its wheels before the chassis is frozen in place.
    t.StepSeconds(1.0f);
    auto* dirt = Part<VehicleDirtController>(v, "BackDirt");
    ASSERT_NE(dirt, nullptr);
    // The pickup is held in place, so the driven wheels can only spin.
    v.rb->SetConstraints(Engine::RigidbodyConstraints2D::FreezeAll);
    Press(VehicleButtonType::FRONT);
    // The wheel needs time to spin up from rest, so the wait allows up to 300 tries.
    ASSERT_TRUE(t.StepUntil([&] { return dirt->shown(); }, 300));
    // At 50 particles a second, 0.2 s yields about ten, enough for the count below to be above
    // zero.
    t.StepSeconds(0.2f);
    EXPECT_GT(dirt->dirtParticles.front()->particleCount(), 0);
    Release(VehicleButtonType::FRONT);
}

}  // namespace
}  // namespace Tamberlo::Testing
