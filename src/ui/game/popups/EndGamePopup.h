#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "core/GameEndResult.h"
#include "engine/anim/Animator.h"
#include "engine/core/Wait.h"
#include "shell/Popup.h"

namespace Tamberlo::Engine {
class GameObject;
class Label;
class Prefab;
class RectTransform;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

class EndGameCoinHudController;
class EndPopupTaskUIController;
class GameCoinHudController;

/// Base of the win and lose popups: the level number and the verdict at once, the task results
/// revealed one by one from 0.5 s, and after 1 s the level-number block sliding aside and the
/// level's coins running from the in-game counter into the saved-coins total in chunks of five.
/// The coins are already banked when the popup opens; the run only presents the transfer.
class EndGamePopup : public Popup {
public:
    /// Real seconds before the task results appear.
    static constexpr float kTasksDelaySeconds = 0.5f;
    /// Real seconds between two task results appearing.
    static constexpr float kTaskRevealSeconds = 0.2f;
    /// Real seconds before the level-number block slides aside.
    static constexpr float kSlideDelaySeconds = 1.0f;
    /// Approach rate of the slide, per second of game time.
    static constexpr float kSlideRate = 5.0f;
    /// Coins moved per chunk of the coin run.
    static constexpr int kCoinChunk = 5;
    /// Id of the animator bool "Collected" (the pulse while coins flow).
    static inline const std::int32_t _collected = Engine::Animator::StringToHash("Collected");

    Engine::GameObject* levelText = nullptr;               ///< the block showing the level number
    Engine::RectTransform* _levelTextTransform = nullptr;  ///< levelText's rect, found at creation
    glm::vec2 _leftPosition{-180.0f, -100.0f};             ///< where the block slides to, canvas units
    Engine::GameObject* totalCoins = nullptr;              ///< the saved-coins total, hidden at creation
    EndGameCoinHudController* _endGameCoinHudController = nullptr;  ///< found on totalCoins at creation
    GameCoinHudController* _gameCoinHudController = nullptr;       ///< the scene's coin counter, found at creation
    Engine::Animator* _totalCoinsAnimator = nullptr;       ///< the total's animator (bool "Collected")
    Engine::Label* goalsText = nullptr;                    ///< heading of the result list
    Engine::Label* levelNumText = nullptr;                 ///< the level number
    const Engine::Prefab* endPopupTaskUIPrefab = nullptr;  ///< one result element
    Engine::RectTransform* tasksGridTransform = nullptr;   ///< parent of the result elements (vertical layout)
    GameEndResult gameEndResult;                           ///< the level's result, set by the opener
    std::vector<EndPopupTaskUIController*> _endPopupTaskUIList;  ///< the result elements, in result order
    bool moveLevelText = false;                            ///< the slide is running
    Engine::Wait::Condition _transferWait = Engine::Wait::Seconds(0.05f);  ///< pause between coin chunks (game time)

    /// Sets gameEndResult.
    void SetResult(const GameEndResult& result);
    /// Shows the level number in decimal.
    void SetLevelNum(int num);
    /// Replay: the game-scene director replays the level, then the popup closes.
    void OnReplayButtonPressed();
    /// Menu: the game-scene director leaves to the menu, then the popup closes.
    void OnMenuButtonPressed();
    /// Starts the coin run.
    void TransferCoinsFromGameToGlobal();

    /// Base creation, then finds the rect, the total and the coin counter and hides the total.
    void OnCreate() override;
    /// Runs the slide while moveLevelText is set.
    void OnUpdate() override;

protected:
    /// Waits 1 s of real time, then starts the slide.
    Engine::Routine ShowTotalCoins();
    /// Reveals the task results one by one.
    Engine::Routine ShowTasks();
    /// Moves the level's coins into the total in chunks.
    Engine::Routine TransferCoins();
    /// Starts the result routine and ShowTotalCoins together.
    void StartSequence();

private:
    void LayOutResults();
    void SetCollectedPulse(bool on);
};

}  // namespace Tamberlo
