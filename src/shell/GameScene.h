#pragma once

#include <cstdint>
#include <vector>

#include "core/CollectableType.h"
#include "core/EvolutionType.h"
#include "core/GameState.h"
#include "engine/anim/Animator.h"
#include "engine/core/Ref.h"
#include "shell/BaseScene.h"

namespace Tamberlo::Engine {
class GameObject;
class Prefab;
class RectTransform;
class Transform;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

class BoostButtonController;
class EvolutionChannel;
class FlipCoinRewardController;
class GameCoinHudController;
class GameStateChannel;
class ItemCollectChannel;
class LevelTaskUIController;
class VoidEventChannel;

/// The director of the game scene's interface: freezes the game under the start popup, shows the
/// clock and builds the task display when play starts, opens the pause, cup and end popups, banks
/// the level's coins at the end, shows flip captions with their coin rewards and the four tutorials.
/// The popups call back into it, and it forwards their actions to the game controller.
class GameScene : public BaseScene {
public:
    /// Resource path of the start popup.
    static constexpr const char* kStartGamePopupPath = "Popups/StartGamePopup";
    /// Resource path of the pause popup.
    static constexpr const char* kPausePopupPath = "Popups/PausePopup";
    /// Resource path of the cup popup.
    static constexpr const char* kCupCollectedPopupPath = "Popups/CupCollectedPopup";
    /// Resource path of the win popup.
    static constexpr const char* kWinPopupPath = "Popups/WinPopup";
    /// Resource path of the lose popup.
    static constexpr const char* kLosePopupPath = "Popups/LosePopup";
    /// Real seconds between two task display elements appearing.
    static constexpr float kTaskStaggerSeconds = 0.2f;
    /// Real seconds the cup popup stays after its particles.
    static constexpr float kCupPopupCloseDelay = 1.0f;
    /// Anchored position of a flip caption under effectsAnchor, canvas units.
    static constexpr glm::vec2 kFlipCaptionPosition{0.0f, 200.0f};
    /// Game seconds a flip caption stays.
    static constexpr float kFlipCaptionSeconds = 2.5f;
    /// Game seconds before a flip's coin reward starts.
    static constexpr float kFlipRewardDelay = 0.5f;
    /// Game seconds between the hide trigger of the move tutorial and its hiding.
    static constexpr float kMoveTutorialHideSeconds = 0.6f;
    /// Time scale of a flip tutorial.
    static constexpr float kFlipTutorialTimeScale = 0.33f;
    /// Physics step of a flip tutorial, game seconds.
    static constexpr float kFlipTutorialFixedStep = 0.0066f;
    /// Physics step outside slow motion, game seconds.
    static constexpr float kNormalFixedStep = 0.02f;
    /// Real seconds a flip tutorial runs in slow motion.
    static constexpr float kFlipTutorialSeconds = 5.0f;
    /// Real seconds between a flip tutorial's hide trigger and its hiding.
    static constexpr float kFlipTutorialHideSeconds = 1.0f;
    /// Id of the animator trigger "Hide".
    static inline const std::int32_t _hide = Engine::Animator::StringToHash("Hide");
    /// Id of the animator trigger "FlipTutorial_Hide".
    static inline const std::int32_t _flipTutorialHide = Engine::Animator::StringToHash("FlipTutorial_Hide");

    Engine::RectTransform* steeringUI = nullptr;       ///< container of the driving buttons
    Engine::GameObject* clock = nullptr;               ///< the in-game clock, shown during play
    const Engine::Prefab* taskUIPrefab = nullptr;      ///< one task display element (LevelTaskUIController)
    Engine::Transform* tasksGridTransform = nullptr;   ///< parent of the task display elements
    std::vector<Engine::Ref<LevelTaskUIController>> _taskUIList;  ///< the task display elements of this level
    GameStateChannel* _gameStateChannel = nullptr;     ///< game state changes
    ItemCollectChannel* _itemCollectChannel = nullptr;  ///< items picked up
    EvolutionChannel* _evolutionChannel = nullptr;     ///< flips
    VoidEventChannel* _showBoostTutorialChannel = nullptr;      ///< show the boost tutorial
    VoidEventChannel* _showMoveTutorialChannel = nullptr;       ///< show the move tutorial
    VoidEventChannel* _hideMoveTutorialChannel = nullptr;       ///< hide the move tutorial
    VoidEventChannel* _showBackFlipTutorialChannel = nullptr;   ///< show the back-flip tutorial
    VoidEventChannel* _showFrontFlipTutorialChannel = nullptr;  ///< show the front-flip tutorial
    GameCoinHudController* _gameCoinHudController = nullptr;    ///< the coin counter; its count is banked
    bool _levelTasksCreated = false;        ///< the task display has been built in this level
    float _endGamePopupDelayTime = 1.0f;    ///< real seconds before the win or lose popup is shown
    Engine::RectTransform* effectsAnchor = nullptr;      ///< parent of the flip captions
    const Engine::Prefab* backFlipEffectPrefab = nullptr;   ///< back-flip caption (FlipEffectUIController)
    const Engine::Prefab* frontFlipEffectPrefab = nullptr;  ///< front-flip caption
    FlipCoinRewardController* _flipCoinRewardController = nullptr;  ///< pays the flip rewards
    BoostButtonController* _boostButtonController = nullptr;        ///< the boost tank
    Engine::GameObject* _boostTutorial = nullptr;      ///< boost tutorial overlay
    Engine::GameObject* _moveTutorial = nullptr;       ///< move tutorial overlay (animator with "Hide")
    Engine::GameObject* _backFlipTutorial = nullptr;   ///< back-flip tutorial overlay (animator with "FlipTutorial_Hide")
    Engine::GameObject* _frontFlipTutorial = nullptr;  ///< front-flip tutorial overlay
    Engine::GameObject* _boosterBlink = nullptr;       ///< blinking highlight of the boost button

    /// The start popup's play button: time scale 1 and the game controller starts play.
    void CloseStartGamePopup();
    /// The pause popup's buttons and the start popup's menu button: time scale 1.
    void ClosePausePopup();
    /// The end popups' replay button: the game controller replays the level.
    void ReplayGame();
    /// The end popups' menu button: the game controller leaves to the menu.
    void GoToMenu();
    /// The win popup's next button: the game controller goes to the next level.
    void GoToNextLevel();
    /// The boost tank, when a boost starts: hides the boost tutorial and the boost highlight.
    void HideBoostTutorial();

    /// Handler of the game-state channel.
    void GameStateChanged(GameState currentState, GameState previousState);
    /// Handler of the item-collected channel: a cup opens the cup popup.
    void ItemCollected(int amount, CollectableType collectableType);
    /// Handler of the flips channel: a caption and the coin reward.
    void EvolutionMade(int amount, EvolutionType evolutionType);
    /// Handler of the show-boost-tutorial channel.
    void OnShowBoostTutorial();
    /// Handler of the show-move-tutorial channel.
    void OnShowMoveTutorial();
    /// Handler of the hide-move-tutorial channel.
    void OnHideMoveTutorial();
    /// Handler of the show-back-flip-tutorial channel.
    void OnShowBackFlipTutorial();
    /// Handler of the show-front-flip-tutorial channel.
    void OnShowFrontFlipTutorial();

    /// The coins of a flip count: 1 → 2, 2 → 3, 3 → 4, 4 or more → 5, fewer than 1 → 0.
    static int FlipRewardCoins(int flips);

    /// Clears the task display flag and subscribes to the channels that are set.
    void OnEnable() override;
    /// Removes the handlers again.
    void OnDisable() override;
    /// Shows the driving buttons; hides the clock, the tutorials and the boost highlight.
    void OnStart() override;

private:
    void ShowStartGamePopup();
    void ShowPausePopup();
    void ShowCupCollectedPopup();
    void ShowEndGamePopup();
    Engine::Routine CreateTasksUI();
    void FinalizeTasksUI();
    Engine::Routine HideMoveTutorialLater();
    Engine::Routine FlipTutorial(Engine::GameObject* overlay);
    void SetTutorialTime(float timeScale, float fixedStep);
};

}  // namespace Tamberlo
