#include "vehicle/VehicleData.h"

#include <cmath>

namespace Tamberlo {

int VehicleData::GetSpeedPoints() const {
    const float speed = maxFrontSpeed;
    if (std::isnan(speed)) return 1;
    if (speed <= 1650.0f) return 1;
    if (speed <= 1800.0f) return 2;
    if (speed <= 1950.0f) return 3;
    if (speed <= 2100.0f) return 4;
    return 5;
}

int VehicleData::GetEnginePoints() const {
    // The limits 0.6, 0.8 and 1.2 are double constants compared with the widened float, so a value
    // authored as 0.6f (slightly above 0.6) lands in the higher band; 1.0 is exact in both.
    const double widened = static_cast<double>(acceleration);
    if (std::isnan(acceleration)) return 1;
    if (widened <= 0.6) return 1;
    if (widened <= 0.8) return 2;
    if (acceleration <= 1.0f) return 3;
    if (widened <= 1.2) return 4;
    return 5;
}

}  // namespace Tamberlo
