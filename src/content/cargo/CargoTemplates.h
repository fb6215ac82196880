#pragma once

namespace Tamberlo::Engine {
class Runtime;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

struct GameChannels;

/// Builds the loads carried in delivery levels and registers them in the runtime's resources; the spawn
/// data lists them by resource path and template name.
class CargoTemplates {
public:
    /// Resource path of the pig.
    static constexpr const char* kPigPath = "Vehicles/Pig";
    /// Template name of the pig.
    static constexpr const char* kPigName = "Pig";
    /// Name of the child showing the intact load.
    static constexpr const char* kIntactName = "Intact";
    /// Name of the child showing the damaged load.
    static constexpr const char* kDamagedName = "Damaged";
    /// Tag of the load's colliders: it rides as a part of the player's vehicle.
    static constexpr const char* kVehicleTag = "Vehicle";
    /// Mass of the pig, kilograms.
    static constexpr float kPigMass = 0.3f;

    /// Registers the loads with the shared channels wired in. Registering again replaces the templates in
    /// place, so pointers taken earlier (the spawn data's) stay valid.
    static void Register(Engine::Runtime& runtime, const GameChannels& channels);
};

}  // namespace Tamberlo
