/*
 * Runs one play session of a level, from scene start to the saved result. OnCreate claims the
 * single Instance and reads the selected episode and level, OnStart schedules InitGame one frame
 * later, and StartGame moves to STATE_PLAY. An end report arriving through the game-ended channel
 * is judged by the tasks controller, and a win updates the saved progress before STATE_ENDED is
 * announced. Each state change goes through SetState, and the state is static, so it outlives the
 * controller when scenes change.
 */
#include "core/GameController.h"

#include <string>

#include "core/GameEndedChannel.h"
#include "core/GameLevelData.h"
#include "core/GameLevelsData.h"
#include "core/GameSettings.h"
#include "core/GameStateChannel.h"
#include "core/LevelTasksController.h"
#include "core/PersistManager.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraRig2D.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"
#include "engine/core/Wait.h"
#include "shell/SceneController.h"
#include "vehicle/VehicleController.h"

namespace Tamberlo {

GameController* GameController::Instance = nullptr;
glm::vec2 GameController::CURRENT_VEHICLE_POSITION{0.0f, 0.0f};
GameState GameController::_gameState = GameState::STATE_UNKNOWN;
GameState GameController::_previousGameState = GameState::STATE_UNKNOWN;

namespace {
constexpr int kLevelsPerEpisode = 20;

std::string UnlockedLevelsKey(int episodeNum) {
    return GameSettings::EpisodeKey(GameSettings::KEY_UNLOCKED_EPISODE_LEVELS, episodeNum);
}

// Gives the in-memory counter that mirrors the saved one, or null outside episodes 1 to 4.
// UnlockAndSaveNextLevel dereferences the result unchecked and relies on passing only those
// numbers.
int* UnlockedLevelsCopy(int episodeNum) {
    switch (episodeNum) {
        case 1: return &GameSettings::UNLOCKED_LEVELS_NUM_E01;
        case 2: return &GameSettings::UNLOCKED_LEVELS_NUM_E02;
        case 3: return &GameSettings::UNLOCKED_LEVELS_NUM_E03;
        case 4: return &GameSettings::UNLOCKED_LEVELS_NUM_E04;
        default: return nullptr;
    }
}
}  // namespace

void GameController::OnCreate() {
    // A second controller asks for its own destruction and leaves registered_ unset, which keeps
    // its later callbacks from subscribing or starting a game.
    if (Instance && Instance != this) {
        Engine::Log::Warning("GameController exists. About to destroy...");
        runtime().Destroy(*this);
        return;
    }
    Instance = this;
    registered_ = true;
    // The state left by an earlier controller becomes the previous state in this announcement.
    SetState(GameState::STATE_UNKNOWN);
    gameType = GameSettings::GetGameType();
    currentEpisode = GameSettings::GetCurrentEpisode();
    if (gameType == GameType::ENDLESS) {
        currentLevelNum = -1;
    } else if (gameType == GameType::LEVELS) {
        currentLevelNum = GameSettings::GetCurrentLevelNum();
        currentGameLevelData =
            gameLevelsData ? gameLevelsData->GetGameLevelData(currentEpisode, currentLevelNum) : nullptr;
    }
    _tasksController = GetComponent<LevelTasksController>();
    mainGameCamera = Engine::Camera::Main(runtime());
    if (mainGameCamera) GameSettings::MAIN_CAMERA_POSITION = mainGameCamera->transform().position();
    // Needs both the camera and the level data assigned above, so it comes last; without level
    // data the rig keeps its own limits.
    ApplyCameraZoomLimits();
}

void GameController::ApplyCameraZoomLimits() {
    if (!mainGameCamera || !currentGameLevelData) return;
    if (auto* rig = mainGameCamera->GetComponent<Engine::CameraRig2D>()) {
        rig->SetZoomInMax(currentGameLevelData->zoomInValue);
        rig->SetZoomOutMax(currentGameLevelData->zoomOutValue);
    }
}

void GameController::OnEnable() {
    if (!registered_) return;
    if (_gameEndedChannel) _gameEndedChannel->GameEnded.Add(this, &GameController::GameEnded);
}

void GameController::OnDisable() {
    if (!registered_) return;
    if (_gameEndedChannel) _gameEndedChannel->GameEnded.Remove(this, &GameController::GameEnded);
}

void GameController::OnDestroy() {
    // A rejected duplicate must not clear the pointer to the controller that is still active.
    if (Instance == this) Instance = nullptr;
}

void GameController::OnStart() {
    if (!registered_) return;
    StartRoutine(InitGameNextFrame());
}

Engine::Routine GameController::InitGameNextFrame() {
    // InitGame runs only after a frame has passed, not inside OnStart.
    co_await Engine::Wait::NextFrame();
    InitGame();
}

void GameController::SetState(GameState gameState) {
    // The old state is saved before it is overwritten, because listeners receive both values.
    _previousGameState = _gameState;
    _gameState = gameState;
    if (_gameStateChannel) _gameStateChannel->RaiseEvent(_gameState, _previousGameState);
}

void GameController::InitGame() {
    _gameEndResult.reset();
    if (_tasksController) _tasksController->Init();
    // ReplayGame clears this flag to skip the popup, so a replay goes straight to STATE_PLAY.
    if (GameSettings::SHOW_START_GAME_POPUP) {
        SetState(GameState::STATE_BEFORE_PLAY);
    } else {
        StartGame();
    }
    // Skipping the popup lasts for one start only.
    GameSettings::SHOW_START_GAME_POPUP = true;
}

// Also the way out of STATE_BEFORE_PLAY, so tasks and vehicle are reset before STATE_PLAY is
// announced.
void GameController::StartGame() {
    if (_tasksController) _tasksController->Init();
    if (currentVehicleController) currentVehicleController->InitGameParameters();
    SetState(GameState::STATE_PLAY);
}

void GameController::GameEnded(GameEndedStatus status) {
    // Only the first report during play counts: the state then becomes STATE_ENDED, and later
    // reports are dropped, as are those that arrive while paused.
    if (_gameState != GameState::STATE_PLAY) return;
    if (!_tasksController) return;
    _gameEndResult = _tasksController->EvaluateGameEnd(status);
    // Progress is saved before STATE_ENDED is raised, so listeners that read it see the new
    // values.
    if (_gameEndResult->status == GameEndResult::Status::WIN) {
        UnlockAndSaveNextLevel();
        SetEpisodeCups();
        SaveLevelStars(_gameEndResult->stars);
    }
    SetState(GameState::STATE_ENDED);
}

bool GameController::IsLevelTimeLimited() const { return _tasksController && _tasksController->HasTimeLimitTask(); }

bool GameController::IsLevelWithSecureDelivery() const {
    return _tasksController && _tasksController->HasSecureDeliveryTask();
}

EpisodeItemType GameController::GetEpisodeItemType() const {
    return _tasksController ? _tasksController->GetEpisodeItemType() : EpisodeItemType::NONE;
}

bool GameController::IsPoliceChaseLevel() const { return _tasksController && _tasksController->HasPoliceChaseTask(); }

void GameController::UnlockAndSaveNextLevel() {
    int episodeNum = 0;
    switch (currentEpisode) {
        case GameEpisode::E01: episodeNum = 1; break;
        case GameEpisode::E02: episodeNum = 2; break;
        case GameEpisode::E03: episodeNum = 3; break;
        case GameEpisode::E04: episodeNum = 4; break;
        default: return;
    }
    // With nothing saved, episode 1 starts with level 1 open and the other episodes with none.
    const int lastUnlocked = PersistManager::GetIntParam(UnlockedLevelsKey(episodeNum), episodeNum == 1 ? 1 : 0);
    if (episodeNum == 1)
        Engine::Log::Info("[UnlockAndSaveNextLevel:E01] lastUnlockedLevelNum->" + std::to_string(lastUnlocked));
    // Only winning the newest open level advances progress. With 7 unlocked, winning level 7
    // stores 8, while replaying level 3 changes nothing.
    if (currentLevelNum != lastUnlocked) return;

    if (currentLevelNum <= kLevelsPerEpisode - 1) {
        PersistManager::SaveIntParam(UnlockedLevelsKey(episodeNum), lastUnlocked + 1);
        *UnlockedLevelsCopy(episodeNum) = PersistManager::GetIntParam(UnlockedLevelsKey(episodeNum), 0);
        if (episodeNum == 1)
            Engine::Log::Info("[UnlockAndSaveNextLevel:E01] GameSettings.UNLOCKED_LEVELS_NUM_E01->" +
                              std::to_string(GameSettings::UNLOCKED_LEVELS_NUM_E01));
        return;
    }
    // Winning level 20 opens the next episode instead of a level 21; episode 4 has no successor.
    if (currentLevelNum != kLevelsPerEpisode || episodeNum == 4) return;

    const int nextEpisodeNum = episodeNum + 1;
    // Progress already saved in the next episode is kept, never lowered to 1.
    if (PersistManager::GetIntParam(UnlockedLevelsKey(nextEpisodeNum), 0) < 1)
        PersistManager::SaveIntParam(UnlockedLevelsKey(nextEpisodeNum), 1);
    *UnlockedLevelsCopy(nextEpisodeNum) = PersistManager::GetIntParam(UnlockedLevelsKey(nextEpisodeNum), 0);
    if (GameSettings::IsEpisodeLocked(nextEpisodeNum)) {
        GameSettings::UnlockEpisode(nextEpisodeNum);
        // Episode numbers start at 1 but the enum cast takes one less, so episode 2 is passed as
        // value 1.
        GameSettings::SetSelectedEpisodeIndex(static_cast<GameEpisode>(nextEpisodeNum - 1));
        GameSettings::CELEBRATE_NEW_EPISODE = true;
    }
}

void GameController::SetEpisodeCups() {
    if (!_tasksController || !_tasksController->_collectEpisodeItemTask) return;
    const auto tier = static_cast<int>(_tasksController->GetEpisodeItemType());
    if (tier == static_cast<int>(EpisodeItemType::NONE)) return;
    const std::string key =
        GameSettings::EpisodeKey(GameSettings::KEY_EPISODE_CUPS_ACHIEVED, GameSettings::GetCurrentEpisodeNum());
    // Keeps the best cup: with silver (2) saved, bronze (1) is ignored and gold (3) replaces it.
    if (tier > PersistManager::GetIntParam(key, 0)) PersistManager::SaveIntParam(key, tier);
}

void GameController::SaveLevelStars(int starsNum) {
    GameSettings::SaveLevelStars(currentEpisode, currentLevelNum, starsNum);
}

void GameController::LoadScene(const char* sceneName) {
    SceneController* sceneController = SceneController::Instance();
    if (!sceneController) {
        Engine::Log::Error(std::string("No SceneController to load ") + sceneName);
        return;
    }
    sceneController->SetCurrentSceneName(sceneName);
    sceneController->FadeAndLoadScene(sceneName, true);
}

void GameController::ReplayGame() {
    // The time scale belongs to the runtime, so slow motion would otherwise carry over into the
    // reloaded scene.
    runtime().time().SetTimeScale(1.0f);
    GameSettings::SHOW_START_GAME_POPUP = false;
    LoadScene("GameScene");
}

void GameController::GoToMenu() {
    runtime().time().SetTimeScale(1.0f);
    SetState(GameState::STATE_UNKNOWN);
    GameSettings::SHOW_START_GAME_POPUP = true;
    LoadScene("MenuScene");
}

void GameController::GoToNextLevel() {
    // Level 20 is the last of an episode, so going on from it leads to the menu.
    if (currentLevelNum >= kLevelsPerEpisode) {
        GoToMenu();
        return;
    }
    GameSettings::SetCurrentLevel(currentLevelNum + 1);
    runtime().time().SetTimeScale(1.0f);
    GameSettings::SHOW_START_GAME_POPUP = true;
    LoadScene("GameScene");
}

// Changes only the announced state; the time scale is left alone.
void GameController::PauseGame() { SetState(GameState::STATE_PAUSED); }

void GameController::ResumeGame() { SetState(GameState::STATE_PLAY); }

void GameController::SetSlowMotion() {
    if (slowMotionEnabled) {
        SetSlowMotionOff();
    } else {
        SetSlowMotionOn();
    }
}

void GameController::SetSlowMotionOn() {
    slowMotionEnabled = true;
    runtime().time().SetTimeScale(slowMotionValue);
    // The fixed step is halved along with the slower clock, and SetSlowMotionOff puts back 0.02.
    runtime().time().SetFixedDeltaTime(0.01f);
}

void GameController::SetSlowMotionOff() {
    slowMotionEnabled = false;
    runtime().time().SetTimeScale(1.0f);
    runtime().time().SetFixedDeltaTime(0.02f);
}

void GameController::OnFixedUpdate() {
    if (!mainGameCamera) return;
    GameSettings::MAIN_CAMERA_POSITION = mainGameCamera->transform().position();
    // The orthographic size is half the view height: size 5 with aspect 1.6 gives a height of 10
    // and a width of 16.
    GameSettings::MAIN_CAMERA_HEIGHT = 2.0f * mainGameCamera->orthographicSize();
    GameSettings::MAIN_CAMERA_WIDTH = GameSettings::MAIN_CAMERA_HEIGHT * mainGameCamera->aspect();
}

}  // namespace Tamberlo
