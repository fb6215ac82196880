#pragma once

namespace Tamberlo::Engine {
class Runtime;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

struct GameChannels;

/// Builds the police vehicles and the zone that starts a chase, and registers them in the runtime's
/// resources. Levels place them as custom objects of their route tiles (spawn data's common templates,
/// found by template name) or tiles place them as template elements (by resource path).
class PoliceTemplates {
public:
    /// Resource path of the police vehicle.
    static constexpr const char* kPolicePath = "Vehicles/Police";
    /// Resource path of the third episode's police vehicle (its detector moves down at the entry).
    static constexpr const char* kPoliceE03Path = "Vehicles/PoliceE03";
    /// Resource path of the trigger zone that starts the nearest police vehicle's chase.
    static constexpr const char* kChaseZonePath = "Objects/PoliceChaseZone";
    /// Template name of the police vehicle.
    static constexpr const char* kPoliceName = "Police";
    /// Template name of the third episode's police vehicle.
    static constexpr const char* kPoliceE03Name = "PoliceE03";
    /// Template name of the chase zone.
    static constexpr const char* kChaseZoneName = "PoliceChaseZone";
    /// Tag of every collider of a police vehicle.
    static constexpr const char* kEnemyTag = "Enemy";
    /// Name of the child holding the detecting collider.
    static constexpr const char* kDetectorName = "Detector";
    /// Name of the child shown while chasing.
    static constexpr const char* kLightsName = "Lights";
    /// Chase motor speed in the first two episodes, degrees per second.
    static constexpr float kAuthoredChaseSpeed = 1500.0f;
    /// Height of the police vehicle's origin above flat ground when its wheels touch it, metres.
    static constexpr float kRideHeight = 0.78f;
    /// Width of the chase zone, metres.
    static constexpr float kZoneWidth = 2.0f;
    /// Height of the chase zone, metres (tall enough for a vehicle in the air).
    static constexpr float kZoneHeight = 12.0f;

    /// Registers the police vehicles and the chase zone with the shared channels wired in. Registering
    /// again replaces the templates in place, so pointers taken earlier stay valid.
    static void Register(Engine::Runtime& runtime, const GameChannels& channels);
};

}  // namespace Tamberlo
