#pragma once

namespace Tamberlo::Engine {
class Canvas;
class Scene;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

struct GameChannels;
class AnimatedButton;
class FlipCoinRewardController;
class GameScene;

/// Builds the interface of the game scene on one canvas: the game-scene director, the driving
/// controls, the heads-up display, the pause button and the tutorial overlays, with the popup
/// templates registered when they are not yet.
class GameScreenBuilder {
public:
    /// Name of the canvas object (it carries the director).
    static constexpr const char* kCanvasName = "GameCanvas";
    /// Draw order of the game canvas among root canvases.
    static constexpr int kSortingOrder = 10;

    /// What Build made.
    struct GameScreen {
        Engine::Canvas* canvas = nullptr;     ///< the canvas; popups open on it
        GameScene* director = nullptr;        ///< the game-scene director
        AnimatedButton* pauseButton = nullptr;  ///< pauses the game during play
    };

    /// Fills the scene. flipReward pays the flip coins; when null, the "Objects/FlipCoinReward"
    /// template is placed at the centre of the main camera's view if it is registered. The
    /// behaviours start once the scene is loaded (or at once in a loaded scene).
    static GameScreen Build(Engine::Scene& scene, const GameChannels& channels,
                            FlipCoinRewardController* flipReward = nullptr);
};

}  // namespace Tamberlo
