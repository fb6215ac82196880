/*
 * Prepares the static game settings for one level and then has the scene controller fade into
 * "GameScene". Request goes through CanRequest first, so a caller can poll it frame after frame
 * without touching any setting too early. PressPlay belongs to a later moment, when the loaded
 * level waits for its start.
 */
#include "devtools/DirectLevelStart.h"

#include "core/GameController.h"
#include "core/GameSettings.h"
#include "engine/core/Runtime.h"
#include "shell/SceneController.h"
#include "ui/game/popups/StartGamePopup.h"

namespace Tamberlo {

bool DirectLevelStart::CanRequest() {
    SceneController* sceneController = SceneController::Instance();
    if (!sceneController || sceneController->isFading) return false;
    // Levels start from the menu, as the player starts them: the first scene hands over to it.
    return sceneController->runtime().scenes().GetActiveScene().name() == "MenuScene";
}

bool DirectLevelStart::Request(const LevelId& level, std::optional<int> vehicle) {
    if (!CanRequest()) return false;
    SceneController* sceneController = SceneController::Instance();
    // One index goes to both vehicle choices, so it holds for either kind of level; without it
    // neither choice is overwritten here.
    if (vehicle) {
        GameSettings::SetVehicleIndex(*vehicle);
        GameSettings::SetVehicleTransportableIndex(*vehicle);
    }
    GameSettings::InitVehicleSet();
    GameSettings::InitEpisodeStarsList();
    GameSettings::InitLockedVehicles();
    GameSettings::InitUnlockedLevelsNum();
    GameSettings::SetCurrentEpisode(level.episode);
    GameSettings::SetCurrentLevel(level.levelNum);
    GameSettings::SetGameType(GameType::LEVELS);
    sceneController->SetCurrentSceneName("GameScene");
    sceneController->FadeAndLoadScene("GameScene", true);
    return true;
}

void DirectLevelStart::PressPlay(Engine::Runtime& runtime) {
    if (StartGamePopup* popup = runtime.FindObjectOfType<StartGamePopup>()) {
        popup->OnPlayButtonPressed();
    } else if (GameController::Instance) {
        // The time scale is set before the start, so play begins at normal speed.
        runtime.time().SetTimeScale(1.0f);
        GameController::Instance->StartGame();
    }
}

}  // namespace Tamberlo
