#pragma once

#include <string>
#include <vector>

namespace Tamberlo::Engine {
class Runtime;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

struct GameChannels;
class VehicleData;

/// Builds the templates of the player's vehicles from their tuning records and bodies.
class VehicleTemplates {
public:
    /// Resource path of the explosion shown when a vehicle is destroyed.
    static constexpr const char* kExplosionPath = "Vehicles/Explosion";
    /// Tag of every collider of the player's vehicle.
    static constexpr const char* kVehicleTag = "Vehicle";

    /// Resource path of the template of the vehicle with an index ("Vehicles/0").
    static std::string PrefabPath(int index);

    /// Registers the template of each vehicle under PrefabPath(index) and sets its vehiclePrefab. A vehicle
    /// whose body is not in the runtime's registry (see VehicleCatalogLoader) is logged as an error and
    /// gets no template.
    static void Register(Engine::Runtime& runtime, const GameChannels& channels,
                         const std::vector<VehicleData*>& vehicles);
};

}  // namespace Tamberlo
