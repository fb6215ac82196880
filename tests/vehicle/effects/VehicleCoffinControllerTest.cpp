/*
 * Checks the box that slides in a vehicle's load bed as the vehicle's x velocity changes. The
 * tests place a vehicle that has a bed, take gravity off its bodies, and then speed it up with
 * boost or slow it with drag. Run predicts the box position for each frame from the velocity
 * change and compares it with the real one. Physics steps and frames do not coincide, so frames
 * without a step are judged by a separate rule.
 */
#include "vehicle/effects/VehicleCoffinController.h"

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "vehicle/effects/VehicleEffectsRig.h"

namespace Tamberlo::Testing {
namespace {

class VehicleCoffinControllerTest : public VehicleEffectsRig {
protected:
    // Throws on an index outside the catalogue, and expects the vehicle to have body data, since
    // the lookup result is dereferenced.
    const VehicleBodyData& Body(int index) {
        return *VehicleCatalogLoader::FindBody(t.runtime().assets(), *vehicles.at(static_cast<std::size_t>(index)));
    }
    // Gives -1 when no vehicle has a bed; callers assert on that before placing anything.
    int FirstWithBed() {
        for (std::size_t i = 0; i < vehicles.size(); ++i)
            if (Body(static_cast<int>(i)).loadBed)
                return static_cast<int>(i);
        return -1;
    }

    // Counts both kinds of frame, so that a test can prove its checks really ran instead of
    // passing over an empty set.
    struct Watch {
        int framesWithoutStep = 0;
        int framesWithStep = 0;
    };

    // Runs frames, checking each against the slide rule: towards the back by |a| x frame time while
    // speeding up, towards the front by half that otherwise, where a is the change of x velocity over
    // one physics step; a frame without a step leaves the box where it is.
    Watch Run(VehicleController& v, VehicleCoffinController& box, int frames) {
        Watch watch;
        for (int frame = 0; frame < frames; ++frame) {
            // Velocity, physics time and box position must all be read before the frame runs,
            // because the step changes them.
            const float velocityBefore = v.rb->velocity().x;
            const double stepBefore = t.time().fixedTime();
            const glm::vec3 before = box.transform().localPosition();
            t.Step();
            // Dividing by a single fixed step is right as long as a frame holds no more than one
            // physics step.
            const float accel = (v.rb->velocity().x - velocityBefore) / t.time().fixedDeltaTime();
            const glm::vec3 after = box.transform().localPosition();
            // Fixed time advances only with a physics step, so an unchanged value marks a frame
            // without one.
            if (t.time().fixedTime() == stepBefore) {
                ++watch.framesWithoutStep;
                EXPECT_EQ(after, before) << "frame " << frame << " had no physics step";
                continue;
            }
            ++watch.framesWithStep;
            const float dt = t.time().deltaTime();
            // Zero acceleration falls to the right-hand side, but its fraction is then zero and
            // the box stays put.
            const glm::vec3 target = accel > 0.0f ? box._leftVector : box._rightVector;
            const float share = accel > 0.0f ? 1.0f : 0.5f;
            // With a frame time of 0.02 s and an acceleration of 10 the fraction is 0.2, or 0.1
            // when the acceleration is -10. The clamp stops a violent change from carrying the box
            // beyond its end point.
            const float fraction = std::clamp(dt * std::fabs(accel) * share, 0.0f, 1.0f);
            EXPECT_NEAR(after.x, before.x + (target.x - before.x) * fraction, 1e-4f) << "frame " << frame;
            EXPECT_FLOAT_EQ(after.y, 0.0f);
        }
        return watch;
    }
};

TEST_F(VehicleCoffinControllerTest, OnlyVehiclesWithALoadBedCarryTheBox) {
    for (std::size_t i = 0; i < vehicles.size(); ++i) {
        SCOPED_TRACE(vehicles[i]->vehicleName);
        const VehicleBodyData& body = Body(static_cast<int>(i));
        VehicleController& v = Place(static_cast<int>(i));
        auto* box = Part<VehicleCoffinController>(v, "LoadBed/LoadBox");
        if (!body.loadBed) {
            EXPECT_EQ(box, nullptr);
        } else {
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->_rb, v.rb);
            EXPECT_FLOAT_EQ(box->_leftVector.x, -body.loadBed->slide);
            EXPECT_FLOAT_EQ(box->_rightVector.x, body.loadBed->slide);
            // The bed object holds the offset on the vehicle, so the box's own local x runs from
            // -slide to +slide around zero.
            const glm::vec3 rest = box->transform().parent()->localPosition();
            EXPECT_FLOAT_EQ(rest.x, body.loadBed->position.x);
            EXPECT_FLOAT_EQ(rest.y, body.loadBed->position.y);
        }
        t.runtime().DestroyImmediate(v.gameObject());
    }
    // The tests below need at least one vehicle with a bed; this also shows that the loop reached
    // its second branch.
    EXPECT_NE(FirstWithBed(), -1);
    EXPECT_TRUE(Body(0).loadBed.has_value()) << "the starting pickup has an open bed";
}

TEST_F(VehicleCoffinControllerTest, TheBoxSlidesBackWhileSpeedingUpAndStaysInFramesWithoutAStep) {
    const int index = FirstWithBed();
    ASSERT_NE(index, -1);
    VehicleController& v = Place(index);
    auto* box = Part<VehicleCoffinController>(v, "LoadBed/LoadBox");
    ASSERT_NE(box, nullptr);
    Float(v, {0.0f, 0.0f});
    t.Step();
    Press(VehicleButtonType::BOOST);
    // Ninety frames have to include some with a physics step and some without, as the two counts
    // below require.
    const Watch watch = Run(v, *box, 90);
    Release(VehicleButtonType::BOOST);
    EXPECT_GT(watch.framesWithoutStep, 0);
    EXPECT_GT(watch.framesWithStep, 0);
    // The back lies at negative x, so being less than 0.9 of it means that more than nine tenths
    // of the way is covered.
    EXPECT_LT(box->transform().localPosition().x, box->_leftVector.x * 0.9f) << "it reached the back";
}

TEST_F(VehicleCoffinControllerTest, TheBoxSlidesForwardWhileSlowingDown) {
    const int index = FirstWithBed();
    ASSERT_NE(index, -1);
    VehicleController& v = Place(index);
    auto* box = Part<VehicleCoffinController>(v, "LoadBed/LoadBox");
    ASSERT_NE(box, nullptr);
    Float(v, {20.0f, 0.0f});
    t.Step();
    // Starting at the back end leaves the box the full length to travel, so passing the middle is
    // clear evidence of a forward slide.
    box->transform().SetLocalPosition(box->_leftVector);
    // Sets the remembered velocity to the present one, so that the first step measures only the
    // slowing that the drag causes.
    box->_previousVelocityX = v.rb->velocity().x;
    // Drag goes on every body, so that the wheels slow down along with the chassis.
    for (auto* body : v.gameObject().GetComponentsInChildren<Engine::Rigidbody2D>()) body->SetLinearDrag(3.0f);
    const Watch watch = Run(v, *box, 60);
    EXPECT_GT(watch.framesWithStep, 0);
    EXPECT_GT(box->transform().localPosition().x, 0.0f) << "it slid past the middle towards the front";
}

TEST_F(VehicleCoffinControllerTest, NothingMovesWhileTimeIsFrozen) {
    const int index = FirstWithBed();
    ASSERT_NE(index, -1);
    VehicleController& v = Place(index);
    auto* box = Part<VehicleCoffinController>(v, "LoadBed/LoadBox");
    ASSERT_NE(box, nullptr);
    Float(v, {0.0f, 0.0f});
    Press(VehicleButtonType::BOOST);
    t.StepSeconds(0.2f);
    const glm::vec3 before = box->transform().localPosition();
    // The box must have left the middle first; otherwise a box that never moves would pass the
    // frozen check too.
    ASSERT_LT(before.x, 0.0f);
    t.time().SetTimeScale(0.0f);
    // Boost is still held here, so only the stopped clock keeps the box in place.
    t.StepSeconds(0.5f);
    EXPECT_EQ(box->transform().localPosition(), before);
    t.time().SetTimeScale(1.0f);
    Release(VehicleButtonType::BOOST);
}

}  // namespace
}  // namespace Tamberlo::Testing
