/*
 * Pins the star-like ratings derived from a vehicle's speed and acceleration at their band edges,
 * along with the default values of a new record.
 */
#include "vehicle/VehicleData.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace Tamberlo {
namespace {

TEST(VehicleDataTest, SpeedPointsFollowTheBands) {
    struct Case {
        float speed;
        int points;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A limit belongs to the band below it: 1650 still rates 1 and 1650.5 rates 2. NaN falls to
    // the lowest rating.
    const Case cases[] = {{0.0f, 1},    {1650.0f, 1}, {1650.5f, 2}, {1800.0f, 2}, {1800.1f, 3},
                          {1950.0f, 3}, {1951.0f, 4}, {2100.0f, 4}, {2100.1f, 5}, {9000.0f, 5},
                          {nan, 1}};
    for (const auto& c : cases) {
        VehicleData data;
        data.maxFrontSpeed = c.speed;
        EXPECT_EQ(data.GetSpeedPoints(), c.points) << c.speed;
    }
}

// Widened to double, 0.6f is about 0.60000002 and so exceeds 0.6, giving 2; comparing in float
// would find them equal and give 1. 1.0f is exact and stays in band 3.
TEST(VehicleDataTest, EnginePointsCompareLimitsInMixedPrecision) {
    struct Case {
        float acceleration;
        int points;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // 0.6f, 0.8f and 1.2f are stored slightly above the decimal limits and rate one band higher.
    const Case cases[] = {{0.0f, 1}, {0.59f, 1}, {0.6f, 2}, {0.7f, 2}, {0.8f, 3}, {0.9f, 3},
                          {1.0f, 3}, {1.1f, 4},  {1.2f, 5}, {1.5f, 5}, {nan, 1}};
    for (const auto& c : cases) {
        VehicleData data;
        data.acceleration = c.acceleration;
        EXPECT_EQ(data.GetEnginePoints(), c.points) << c.acceleration;
    }
}

TEST(VehicleDataTest, NewRecordDrainsATankInOneSecondAndFliesAfterATenth) {
    VehicleData data;
    EXPECT_FLOAT_EQ(data.boostTankDecrementSpeed, 1.0f);
    EXPECT_FLOAT_EQ(data.checkIfFlyThreshold, 0.1f);
    EXPECT_FLOAT_EQ(data.centerOfMassLerpSpeed, 0.3f);
    EXPECT_EQ(data.wheelsFrictionPoints, 1);
    EXPECT_EQ(data.vehiclePrefab, nullptr);
}

}  // namespace
}  // namespace Tamberlo
