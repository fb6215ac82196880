#pragma once

#include <string>

namespace Tamberlo::Engine {
class Runtime;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

struct GameChannels;

/// Builds the templates of the scenery that reacts to the player's vehicle (the falling bridge, loose
/// rocks and logs, barriers, the lever gate, the rocket, the tutorial zones) and of the scenery that
/// animates by itself (sheep, geyser, tumbleweed, a random piece of scenery), and registers them in
/// the runtime's resources as "Objects/<name>". Each template's origin is the point it stands on.
class ContactTemplates {
public:
    /// Resource path of the bridge that collapses behind the vehicle.
    static constexpr const char* kFallingBridgePath = "Objects/FallingBridge";
    /// Resource path of the rock that drops from above as the vehicle passes under it.
    static constexpr const char* kFallingRockPath = "Objects/FallingRock";
    /// Resource path of the log lying on the road that comes loose when the vehicle reaches it.
    static constexpr const char* kLooseLogPath = "Objects/LooseLog";
    /// Resource path of the barrier that gives way to the vehicle only.
    static constexpr const char* kBlockerPath = "Objects/Blocker";
    /// Resource path of the lever the vehicle throws, which opens the gate ahead of it.
    static constexpr const char* kLeverPath = "Objects/Lever";
    /// Resource path of the plate that turns to ice under the vehicle.
    static constexpr const char* kIceSheetPath = "Objects/IceSheet";
    /// Resource path of the rocket that launches as the vehicle passes.
    static constexpr const char* kRocketPath = "Objects/Rocket";
    /// Resource path of the zone that shows the boost tutorial.
    static constexpr const char* kBoostTutorialZonePath = "Objects/BoostTutorialZone";
    /// Resource path of the zone that shows the back-flip tutorial.
    static constexpr const char* kBackFlipTutorialZonePath = "Objects/BackFlipTutorialZone";
    /// Resource path of the zone that shows the front-flip tutorial.
    static constexpr const char* kFrontFlipTutorialZonePath = "Objects/FrontFlipTutorialZone";
    /// Resource path of the grazing sheep.
    static constexpr const char* kSheepPath = "Objects/Sheep";
    /// Resource path of the geyser whose jet comes and goes.
    static constexpr const char* kGeyserPath = "Objects/Geyser";
    /// Resource path of the spinning tumbleweed.
    static constexpr const char* kTumbleweedPath = "Objects/Tumbleweed";
    /// Resource path of the piece of scenery drawn at random (a rock, a log or a pine).
    static constexpr const char* kRandomSceneryPath = "Objects/RandomScenery";

    /// Registry name of the surface the ice sheet takes on.
    static constexpr const char* kIceMaterialName = "Materials/Ice";
    /// Friction coefficient of that surface.
    static constexpr float kIceFriction = 0.02f;
    /// Number of planks of the falling bridge.
    static constexpr int kBridgePlankCount = 4;
    /// Length of one plank, metres.
    static constexpr float kBridgePlankLength = 2.0f;
    /// Thickness of one plank, metres.
    static constexpr float kBridgePlankThickness = 0.3f;
    /// Launch velocity of the rocket, metres per second (x, y).
    static constexpr float kRocketSpeedX = 1.5f;
    /// Upward part of the rocket's launch velocity, metres per second.
    static constexpr float kRocketSpeedY = 12.0f;

    /// Name of a plank of the falling bridge; index counts from 0 in falling order.
    static std::string PlankName(int index);

    /// Registers every template with the shared channels wired in. Registering again replaces the
    /// templates in place, so pointers taken earlier stay valid.
    static void Register(Engine::Runtime& runtime, const GameChannels& channels);
};

}  // namespace Tamberlo
