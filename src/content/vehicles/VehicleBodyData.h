#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "content/vehicles/VehicleLoadBed.h"
#include "content/vehicles/VehicleWheelBody.h"
#include "engine/core/Asset.h"

namespace Tamberlo {

/// The physical build and the art of one vehicle, read from the vehicle catalogue beside its tuning record.
/// The vehicle's origin is the middle of its chassis; the chassis' local frame is the vehicle's.
class VehicleBodyData : public Engine::Asset {
public:
    std::vector<std::vector<glm::vec2>> chassisParts;  ///< convex outlines of the chassis, metres
    float chassisMass = 1.0f;                          ///< kilograms
    VehicleWheelBody backWheel;                        ///< the rear wheel
    VehicleWheelBody frontWheel;                       ///< the front wheel
    glm::vec2 driverPosition{0.0f};                    ///< where the driver sits, metres
    glm::vec2 exhaustPosition{0.0f};                   ///< where the boost flame comes out, metres
    std::optional<VehicleLoadBed> loadBed;             ///< the open load bed, on vehicles that have one
    std::string chassisArt;                            ///< SVG file of the chassis
    std::string wheelArt;                              ///< SVG file of a wheel
    std::string driverArt;                             ///< SVG file of the driver
    float artPixelsPerUnit = 100.0f;                   ///< SVG pixels per metre of the art
};

}  // namespace Tamberlo
