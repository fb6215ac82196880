#pragma once

#include <vector>

namespace Tamberlo::Engine {
class Camera;
class GameObject;
class Scene;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

class EpisodeSelector;
class LevelSelector;
class MenuCoinHudController;
class MenuController;
class MenuScene;
class ObjectScroller;
class ParticleUIController;
class VehicleSelectionController;

/// Builds "MenuScene": the world the vehicle carousel stands in (camera, landscape backdrop, stage),
/// the interface canvas with the menu's director and controller, the three screens, the top bar
/// (heading, settings, coin shop, coin total) and the fader, and registers the menu's popup templates.
/// The level catalogue ("GameLevelsData"), the spawn data ("SpawnData") and the channels are taken
/// from the runtime's asset registry.
class MenuSceneBuilder {
public:
    /// Half the visible height of the menu's world camera, metres.
    static constexpr float kCameraSize = 4.2f;

    /// What Build made, for tests and tools.
    struct Menu {
        Engine::GameObject* canvas = nullptr;           ///< the canvas root, carrying the director and controller
        MenuScene* scene = nullptr;                     ///< the director
        MenuController* controller = nullptr;           ///< the controller
        ParticleUIController* particles = nullptr;      ///< the celebration shower
        MenuCoinHudController* coins = nullptr;         ///< the coin total
        Engine::Camera* camera = nullptr;               ///< the world camera (tagged "MainCamera")
        std::vector<EpisodeSelector*> episodes;         ///< the episode buttons
        std::vector<LevelSelector*> levels;             ///< the level buttons
        ObjectScroller* carousel = nullptr;             ///< the vehicle carousel
        VehicleSelectionController* vehicleSelection = nullptr;  ///< the vehicle screen's logic
    };

    /// Fills the scene; the hooks run after it returns.
    static void Build(Engine::Scene& scene);
    /// The same, returning what was made.
    static Menu BuildMenu(Engine::Scene& scene);
};

}  // namespace Tamberlo
