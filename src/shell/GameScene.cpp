/*
 * Turns events from the game's channels into popups, tutorials, task displays and flip rewards,
 * and adjusts the time scale to suit. Handlers are subscribed in OnEnable and removed in
 * OnDisable; GameStateChanged is the main path, leading to the start, pause and end popups and to
 * the task display. Popups open asynchronously through BaseScene::OpenPopup, so their set-up sits
 * in callbacks that run once the popup exists. The popup-facing methods go the other way,
 * restoring time or passing the action to GameController::Instance. Longer effects are routines
 * that wait in real time where they must progress in frozen or slowed play, and in game time
 * otherwise.
 */
#include "shell/GameScene.h"

#include <string>

#include "core/EvolutionChannel.h"
#include "core/GameController.h"
#include "core/GameLevelData.h"
#include "core/GameSettings.h"
#include "core/GameStateChannel.h"
#include "core/ItemCollectChannel.h"
#include "core/VoidEventChannel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/core/Wait.h"
#include "engine/i18n/Localization.h"
#include "engine/ui/RectTransform.h"
#include "objects/FlipCoinRewardController.h"
#include "ui/game/hud/FlipEffectUIController.h"
#include "ui/game/hud/GameCoinHudController.h"
#include "ui/game/hud/LevelTaskUIController.h"
#include "ui/game/popups/CupCollectedPopup.h"
#include "ui/game/popups/LosePopup.h"
#include "ui/game/popups/PausePopup.h"
#include "ui/game/popups/StartGamePopup.h"
#include "ui/game/popups/WinPopup.h"
#include "vehicle/BoostButtonController.h"

namespace Tamberlo {

namespace {

// Unset scene references are tolerated here, so callers can pass optional objects unchecked.
void SetShown(Engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

// Does nothing when the overlay is null or carries no animator; callers hide the overlay
// themselves after a wait, so hiding never depends on the animation having played.
void FireTrigger(Engine::GameObject* overlay, std::int32_t trigger) {
    if (!overlay) return;
    if (auto* animator = overlay->GetComponent<Engine::Animator>()) animator->SetTrigger(trigger);
}

}  // namespace

// Each subscription here needs its counterpart in OnDisable with the same object and method.
void GameScene::OnEnable() {
    // Cleared before subscribing, so the first STATE_PLAY after enabling builds the task display.
    _levelTasksCreated = false;
    if (_gameStateChannel) _gameStateChannel->GameStateChanged.Add(this, &GameScene::GameStateChanged);
    if (_itemCollectChannel) _itemCollectChannel->ItemCollected.Add(this, &GameScene::ItemCollected);
    if (_evolutionChannel) _evolutionChannel->EvolutionMade.Add(this, &GameScene::EvolutionMade);
    if (_showBoostTutorialChannel) _showBoostTutorialChannel->OnEventRaised.Add(this, &GameScene::OnShowBoostTutorial);
    if (_showMoveTutorialChannel) _showMoveTutorialChannel->OnEventRaised.Add(this, &GameScene::OnShowMoveTutorial);
    if (_hideMoveTutorialChannel) _hideMoveTutorialChannel->OnEventRaised.Add(this, &GameScene::OnHideMoveTutorial);
    if (_showBackFlipTutorialChannel)
        _showBackFlipTutorialChannel->OnEventRaised.Add(this, &GameScene::OnShowBackFlipTutorial);
    if (_showFrontFlipTutorialChannel)
        _showFrontFlipTutorialChannel->OnEventRaised.Add(this, &GameScene::OnShowFrontFlipTutorial);
}

void GameScene::OnDisable() {
    if (_gameStateChannel) _gameStateChannel->GameStateChanged.Remove(this, &GameScene::GameStateChanged);
    if (_itemCollectChannel) _itemCollectChannel->ItemCollected.Remove(this, &GameScene::ItemCollected);
    if (_evolutionChannel) _evolutionChannel->EvolutionMade.Remove(this, &GameScene::EvolutionMade);
    if (_showBoostTutorialChannel)
        _showBoostTutorialChannel->OnEventRaised.Remove(this, &GameScene::OnShowBoostTutorial);
    if (_showMoveTutorialChannel) _showMoveTutorialChannel->OnEventRaised.Remove(this, &GameScene::OnShowMoveTutorial);
    if (_hideMoveTutorialChannel) _hideMoveTutorialChannel->OnEventRaised.Remove(this, &GameScene::OnHideMoveTutorial);
    if (_showBackFlipTutorialChannel)
        _showBackFlipTutorialChannel->OnEventRaised.Remove(this, &GameScene::OnShowBackFlipTutorial);
    if (_showFrontFlipTutorialChannel)
        _showFrontFlipTutorialChannel->OnEventRaised.Remove(this, &GameScene::OnShowFrontFlipTutorial);
}

void GameScene::OnStart() {
    if (steeringUI) steeringUI->gameObject().SetActive(true);
    SetShown(clock, false);
    SetShown(_moveTutorial, false);
    SetShown(_boostTutorial, false);
    SetShown(_backFlipTutorial, false);
    SetShown(_frontFlipTutorial, false);
    SetShown(_boosterBlink, false);
}

// Undoes the freeze made by ShowStartGamePopup before asking the controller to start; time runs
// again even when there is no controller.
void GameScene::CloseStartGamePopup() {
    runtime().time().SetTimeScale(1.0f);
    if (GameController::Instance) GameController::Instance->StartGame();
}

// Restores time only; unlike CloseStartGamePopup it makes no call to the game controller.
void GameScene::ClosePausePopup() { runtime().time().SetTimeScale(1.0f); }

void GameScene::ReplayGame() {
    if (GameController::Instance) GameController::Instance->ReplayGame();
}

void GameScene::GoToMenu() {
    if (GameController::Instance) GameController::Instance->GoToMenu();
}

void GameScene::GoToNextLevel() {
    if (GameController::Instance) GameController::Instance->GoToNextLevel();
}

void GameScene::HideBoostTutorial() {
    SetShown(_boostTutorial, false);
    SetShown(_boosterBlink, false);
}

void GameScene::GameStateChanged(GameState currentState, GameState previousState) {
    (void)previousState;
    switch (currentState) {
        case GameState::STATE_BEFORE_PLAY:
            ShowStartGamePopup();
            break;
        case GameState::STATE_PLAY:
            SetShown(clock, true);
            // STATE_PLAY can be entered again, for instance after a pause. The flag is set before
            // the routine starts, because the routine spans several frames and a second entry
            // meanwhile would create the elements twice.
            if (!_levelTasksCreated) {
                _levelTasksCreated = true;
                StartRoutine(CreateTasksUI());
            }
            break;
        case GameState::STATE_PAUSED:
            ShowPausePopup();
            break;
        case GameState::STATE_ENDED:
            // Both calls read the controller's end result independently; without one, the first
            // logs an error and the second returns quietly.
            ShowEndGamePopup();
            FinalizeTasksUI();
            break;
        default:
            break;
    }
}

void GameScene::ShowStartGamePopup() {
    // Freezing first is harmless to the opening, since OpenPopupAsync waits by frames and real
    // time, not by game time.
    runtime().time().SetTimeScale(0.0f);
    OpenPopup<StartGamePopup>(
        kStartGamePopupPath,
        [](StartGamePopup* popup) {
            // Read when the popup has been created, not when it was requested.
            if (popup && GameController::Instance) popup->SetLevelText(GameController::Instance->currentLevelNum);
        },
        true, 0.0f);
}

void GameScene::ShowPausePopup() {
    runtime().time().SetTimeScale(0.0f);
    // The empty callback is allowed: the opening routine tests it before calling.
    OpenPopup<PausePopup>(kPausePopupPath, {}, true, 0.0f);
}

// Elements appear one by one, using real time so that a pause or slow motion doesn't stretch the
// stagger. An empty task is skipped without a wait: for task, empty, task, the elements appear at
// about 0 and 0.2 seconds.
Engine::Routine GameScene::CreateTasksUI() {
    GameController* game = GameController::Instance;
    GameLevelData* level = game ? game->currentGameLevelData : nullptr;
    if (!level || !taskUIPrefab || !tasksGridTransform) co_return;
    std::vector<LevelTask>& tasks = level->levelTasks.levelTasks;
    // By index: the list belongs to the catalogue and the loop waits between elements.
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        if (tasks[i].taskType == LevelTaskType::TASK_EMPTY) continue;
        Engine::GameObject& element = runtime().Instantiate(*taskUIPrefab, tasksGridTransform);
        if (auto* controller = element.GetComponent<LevelTaskUIController>()) {
            controller->InitTaskUI(tasks[i]);
            // Kept so FinalizeTasksUI can reach the element when the level ends.
            _taskUIList.emplace_back(controller);
        }
        co_await Engine::Wait::Realtime(kTaskStaggerSeconds);
    }
}

// Elements destroyed in the meantime yield null from their reference and are passed over.
void GameScene::FinalizeTasksUI() {
    const GameEndResult* result = GameController::Instance ? GameController::Instance->GetGameEndResult() : nullptr;
    if (!result) return;
    for (const auto& element : _taskUIList)
        if (LevelTaskUIController* controller = element.get()) controller->FinalizeTaskUI(*result);
}

void GameScene::ShowEndGamePopup() {
    GameController* game = GameController::Instance;
    const GameEndResult* ended = game ? game->GetGameEndResult() : nullptr;
    if (!ended) {
        Engine::Log::Error("The level ended without a result; no end popup is shown");
        return;
    }
    const int levelNum = game->currentLevelNum;
    // The result is copied and the level number read now because the callbacks run after the delay
    // and the load; capturing the pointer would tie them to the controller's data staying
    // unchanged until then.
    const GameEndResult result = *ended;
    // Done before either popup is requested, for a win and a loss alike; without a coin counter
    // the amount is 0.
    GameSettings::SetCoins(_gameCoinHudController ? _gameCoinHudController->collectedCoinsValue : 0);
    if (result.status == GameEndResult::Status::LOSE) {
        OpenPopup<LosePopup>(
            kLosePopupPath,
            [result, levelNum](LosePopup* popup) {
                if (!popup) return;
                // The result and level number are assigned before InitLosePopup, so they are in
                // place when it runs; the win branch keeps the same order.
                popup->gameEndResult = result;
                popup->SetLevelNum(levelNum);
                popup->InitLosePopup();
            },
            true, _endGamePopupDelayTime);
    } else {
        OpenPopup<WinPopup>(
            kWinPopupPath,
            [result, levelNum](WinPopup* popup) {
                if (!popup) return;
                popup->gameEndResult = result;
                popup->SetLevelNum(levelNum);
                popup->InitWinPopup();
            },
            true, _endGamePopupDelayTime);
    }
}

void GameScene::ItemCollected(int amount, CollectableType collectableType) {
    (void)amount;
    if (collectableType == CollectableType::EPISODE_ITEM) ShowCupCollectedPopup();
}

// Leaves the time scale alone, so play continues beneath this popup, which is given a timer to
// close itself.
void GameScene::ShowCupCollectedPopup() {
    OpenPopup<CupCollectedPopup>(
        kCupCollectedPopupPath,
        [](CupCollectedPopup* popup) {
            if (!popup) return;
            popup->SetEpisodeItemType(GameController::Instance ? GameController::Instance->GetEpisodeItemType()
                                                               : EpisodeItemType::NONE);
            popup->SetTimerToClose(kCupPopupCloseDelay);
        },
        true, 0.0f);
}

int GameScene::FlipRewardCoins(int flips) {
    if (flips < 1) return 0;
    // The cap matters from 5 flips up, where flips + 1 would exceed 5; at 4 both formulas give 5.
    if (flips >= 4) return 5;
    return flips + 1;
}

// The caption and the reward are independent: a missing prefab or anchor drops the caption but
// still pays. Two back flips show a caption with 2 and request 3 coins after 0.5 seconds.
void GameScene::EvolutionMade(int amount, EvolutionType evolutionType) {
    const Engine::Prefab* prefab = nullptr;
    const char* term = nullptr;
    switch (evolutionType) {
        case EvolutionType::EVO_BACKFLIP:
            prefab = backFlipEffectPrefab;
            term = "backflips";
            break;
        case EvolutionType::EVO_FRONTFLIP:
            prefab = frontFlipEffectPrefab;
            term = "frontflips";
            break;
        // Other evolution types get neither caption nor coins.
        default:
            return;
    }
    if (prefab && effectsAnchor) {
        Engine::GameObject& caption = runtime().Instantiate(*prefab, &effectsAnchor->transform());
        Engine::RectTransform::Of(caption).SetAnchoredPosition(kFlipCaptionPosition);
        if (auto* effect = caption.GetComponent<FlipEffectUIController>())
            effect->SetText(Engine::Localization::Of(runtime()).Translate(term), amount);
        // Scheduled at creation, so the caption needs no further tracking here.
        runtime().Destroy(caption, kFlipCaptionSeconds);
    }
    const int coins = FlipRewardCoins(amount);
    if (coins > 0 && _flipCoinRewardController) _flipCoinRewardController->GenerateReward(kFlipRewardDelay, coins);
}

void GameScene::OnShowBoostTutorial() {
    if (_boostButtonController) {
        // Sets the tank level to 1 and requests a refill before the overlay and highlight appear.
        _boostButtonController->_boostTankRefillLevel = 1.0f;
        _boostButtonController->_doRefill = true;
    }
    SetShown(_boostTutorial, true);
    SetShown(_boosterBlink, true);
}

void GameScene::OnShowMoveTutorial() { SetShown(_moveTutorial, true); }

void GameScene::OnHideMoveTutorial() {
    FireTrigger(_moveTutorial, _hide);
    // The overlay stays active while its hide animation plays, since deactivating it at once would
    // cut that off. The wait is in game time and therefore stands still during a pause.
    StartRoutine(HideMoveTutorialLater());
}

Engine::Routine GameScene::HideMoveTutorialLater() {
    co_await Engine::Wait::Seconds(kMoveTutorialHideSeconds);
    SetShown(_moveTutorial, false);
}

void GameScene::OnShowBackFlipTutorial() { StartRoutine(FlipTutorial(_backFlipTutorial)); }

void GameScene::OnShowFrontFlipTutorial() { StartRoutine(FlipTutorial(_frontFlipTutorial)); }

void GameScene::SetTutorialTime(float timeScale, float fixedStep) {
    // A tutorial that starts or ends under the pause popup must leave the game frozen; resuming
    // restores the time scale.
    const bool paused = GameController::GameStateValue() == GameState::STATE_PAUSED;
    runtime().time().SetTimeScale(paused ? 0.0f : timeScale);
    // The step is written even while paused; only the time scale is held at 0.
    runtime().time().SetFixedDeltaTime(fixedStep);
}

// Scale and step shrink together: 0.0066 / 0.33 = 0.02 real seconds per physics step, the same
// rate as normal play. Five real seconds of slow motion cover about 1.65 game seconds. The overlay
// is held through a Ref because it may be destroyed during the waits; time is still restored then.
Engine::Routine GameScene::FlipTutorial(Engine::GameObject* overlay) {
    Engine::Ref<Engine::GameObject> target(overlay);
    SetTutorialTime(kFlipTutorialTimeScale, kFlipTutorialFixedStep);
    SetShown(target.get(), true);
    co_await Engine::Wait::Realtime(kFlipTutorialSeconds);
    FireTrigger(target.get(), _flipTutorialHide);
    // Normal speed returns as the hide animation begins, not after it; the last wait just keeps
    // the overlay active for that animation.
    SetTutorialTime(1.0f, kNormalFixedStep);
    co_await Engine::Wait::Realtime(kFlipTutorialHideSeconds);
    SetShown(target.get(), false);
}

}  // namespace Tamberlo
