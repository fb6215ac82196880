#pragma once

#include <functional>
#include <string_view>

namespace Tamberlo::Engine {
class GameObject;
class Prefab;
class RectTransform;
class Resources;
class Sprite;
class Transform;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

struct GameChannels;
class EndGameCoinHudController;
class GameCoinHudController;
class SurfaceUIController;
class TimeUI;

/// Builds the heads-up display of the game screen (coin counter top right, clock top centre, the
/// task grid on the left, the anchor of the flip captions, the episode decoration) and the element
/// templates of the task display and the flip captions, laid out for the 1920 x 1080 canvas.
class HudBuilder {
public:
    /// Finds a sprite of the game's art by name ("task_coins", "ui_panel", ...); null when there is
    /// none, and then the element draws as a plain shape.
    using SpriteLookup = std::function<const Engine::Sprite*(std::string_view name)>;

    /// Resource path of the in-game task element (a LevelTaskUIController, 200 x 152).
    static constexpr std::string_view kLevelTaskUIPath = "Hud/LevelTaskUI";
    /// Resource path of the back-flip caption (a FlipEffectUIController).
    static constexpr std::string_view kBackFlipEffectPath = "Hud/BackFlipEffect";
    /// Resource path of the front-flip caption (a FlipEffectUIController).
    static constexpr std::string_view kFrontFlipEffectPath = "Hud/FrontFlipEffect";
    /// Resource path of the start popup's task element (a StartPopupTaskUIController, 700 x 200).
    static constexpr std::string_view kStartPopupTaskUIPath = "Hud/StartPopupTaskUI";
    /// Resource path of the end popups' task result element (an EndPopupTaskUIController, 700 x 200).
    static constexpr std::string_view kEndPopupTaskUIPath = "Hud/EndPopupTaskUI";

    /// The element templates, registered in a runtime's resources.
    struct Templates {
        const Engine::Prefab* levelTaskUI = nullptr;       ///< for GameScene::taskUIPrefab
        const Engine::Prefab* backFlipEffect = nullptr;    ///< for GameScene::backFlipEffectPrefab
        const Engine::Prefab* frontFlipEffect = nullptr;   ///< for GameScene::frontFlipEffectPrefab
        const Engine::Prefab* startPopupTaskUI = nullptr;  ///< for StartGamePopup::startPopupTaskUIPrefab
        const Engine::Prefab* endPopupTaskUI = nullptr;    ///< for EndGamePopup::endPopupTaskUIPrefab
    };

    /// What Build made, for the game-scene director's authored fields. Every pointer is set.
    struct Hud {
        Engine::GameObject* root = nullptr;              ///< "Hud", covering the canvas
        GameCoinHudController* coinCounter = nullptr;    ///< for GameScene::_gameCoinHudController
        Engine::GameObject* clock = nullptr;             ///< for GameScene::clock (shown during play)
        TimeUI* timeUI = nullptr;                        ///< the clock's behaviour (elapsed time)
        Engine::Transform* tasksGrid = nullptr;          ///< for GameScene::tasksGridTransform
        Engine::RectTransform* effectsAnchor = nullptr;  ///< for GameScene::effectsAnchor
        SurfaceUIController* surface = nullptr;          ///< the episode decoration
        Templates templates;                             ///< the element templates, registered
    };

    /// Registers the element templates under the paths above (again replaces them in place), wired
    /// to the channels, with the task icons ("task_empty" ... "task_police"), "ui_panel", "ui_tick"
    /// and "ui_cross" from sprites.
    static Templates RegisterTemplates(Engine::Resources& resources, const GameChannels& channels,
                                       SpriteLookup sprites = {});

    /// Builds the display under canvasRoot (an object of a canvas, covering the screen), wires it to
    /// the channels and registers the templates in the runtime of canvasRoot. The behaviours start
    /// once canvasRoot is active in a loaded scene.
    static Hud Build(Engine::GameObject& canvasRoot, const GameChannels& channels, SpriteLookup sprites = {});

    /// Turns totalCoins (an object of an end popup) into the saved-coins total, 360 x 120: panel,
    /// coin badge ("coin"), label, an EndGameCoinHudController and an Animator with the bool
    /// "Collected".
    static EndGameCoinHudController& BuildEndGameCoins(Engine::GameObject& totalCoins,
                                                       const SpriteLookup& sprites = {});
};

}  // namespace Tamberlo
