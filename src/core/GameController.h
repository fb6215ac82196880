#pragma once

#include <optional>

#include <glm/glm.hpp>

#include "core/EpisodeItemType.h"
#include "core/GameEndResult.h"
#include "core/GameEndedStatus.h"
#include "core/GameEpisode.h"
#include "core/GameState.h"
#include "core/GameType.h"
#include "core/RouteGenerationMode.h"
#include "engine/core/Behaviour.h"

namespace Tamberlo::Engine {
class Camera;
class Routine;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

class GameLevelsData;
class GameLevelData;
class GameEndedChannel;
class GameStateChannel;
class LevelTasksController;
class VehicleController;

/// Runs one level in the game scene: the game state machine, start of play, the end of the level,
/// recording the result, and the ways out of the scene.
class GameController : public Engine::Behaviour {
public:
    /// The registered controller of the loaded game scene.
    static GameController* Instance;
    /// World position of the player's vehicle, written every frame by the vehicle controller.
    static glm::vec2 CURRENT_VEHICLE_POSITION;

    /// The current game state.
    static GameState GameStateValue() { return _gameState; }
    /// Writes the state without announcing it.
    static void SetGameStateValue(GameState state) { _gameState = state; }
    /// The state before the last change.
    static GameState PreviousGameStateValue() { return _previousGameState; }

    RouteGenerationMode routeGenerationMode = RouteGenerationMode::ROUTE_GENERATE_ALL_TILES;  ///< how the route is built
    const GameLevelsData* gameLevelsData = nullptr;        ///< the level catalogue
    GameLevelData* currentGameLevelData = nullptr;         ///< the level being played
    GameType gameType = GameType::LEVELS;                  ///< copied from GameSettings at creation
    int currentLevelNum = 0;                               ///< 1-based level number; -1 for ENDLESS
    GameEpisode currentEpisode = GameEpisode::E01;         ///< copied from GameSettings at creation
    VehicleController* currentVehicleController = nullptr;  ///< the player's vehicle, set by the spawner
    GameEndedChannel* _gameEndedChannel = nullptr;         ///< end-of-level reports
    GameStateChannel* _gameStateChannel = nullptr;         ///< where state changes are announced
    LevelTasksController* _tasksController = nullptr;      ///< task tracking, same object
    float slowMotionValue = 0.1f;                          ///< time scale while slow motion is on
    Engine::Camera* mainGameCamera = nullptr;              ///< the scene's main camera
    bool slowMotionEnabled = false;                        ///< slow motion is on

    GameType GameTypeValue() const { return gameType; }
    void SetGameTypeValue(GameType type) { gameType = type; }
    int CurrentLevelNum() const { return currentLevelNum; }
    void SetCurrentLevelNum(int levelNum) { currentLevelNum = levelNum; }
    GameEpisode CurrentEpisode() const { return currentEpisode; }
    void SetCurrentEpisode(GameEpisode episode) { currentEpisode = episode; }

    /// Changes the state and announces (new, previous) on the game-state channel.
    void SetState(GameState gameState);
    /// Starts play: tasks and timer again, the vehicle's game parameters, STATE_PLAY.
    void StartGame();
    /// Handler of the game-ended channel: evaluates and records the first report during play.
    void GameEnded(GameEndedStatus status);
    /// The result of the finished level; null until it ends.
    const GameEndResult* GetGameEndResult() const { return _gameEndResult ? &*_gameEndResult : nullptr; }
    /// The level has a time limit.
    bool IsLevelTimeLimited() const;
    /// The level carries a load.
    bool IsLevelWithSecureDelivery() const;
    /// The cup the level offers; NONE without one.
    EpisodeItemType GetEpisodeItemType() const;
    /// The level is a police chase.
    bool IsPoliceChaseLevel() const;
    /// Plays the level again, without the start popup.
    void ReplayGame();
    /// Leaves for the menu.
    void GoToMenu();
    /// Plays the next level (the menu after level 20).
    void GoToNextLevel();
    /// STATE_PAUSED.
    void PauseGame();
    /// STATE_PLAY again.
    void ResumeGame();
    /// Toggles slow motion.
    void SetSlowMotion();
    /// Time scale slowMotionValue with a 0.01 s physics step.
    void SetSlowMotionOn();
    /// Time scale 1 with a 0.02 s physics step.
    void SetSlowMotionOff();

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
    void OnFixedUpdate() override;
    void OnDestroy() override;

private:
    Engine::Routine InitGameNextFrame();
    void InitGame();
    void UnlockAndSaveNextLevel();
    void SetEpisodeCups();
    void SaveLevelStars(int starsNum);
    void LoadScene(const char* sceneName);
    void ApplyCameraZoomLimits();

    static GameState _gameState;
    static GameState _previousGameState;
    std::optional<GameEndResult> _gameEndResult;
    bool registered_ = false;
};

}  // namespace Tamberlo
