#pragma once

#include "engine/core/Behaviour.h"

namespace Tamberlo {

class VehicleData;

/// Marks a vehicle instance of the carousel with its place in the vehicle list.
class VehicleSelector : public Engine::Behaviour {
public:
    int vehicleIndex = 0;                      ///< the vehicle's index in the vehicle list
    const VehicleData* vehicleData = nullptr;  ///< its tuning record
};

}  // namespace Tamberlo
