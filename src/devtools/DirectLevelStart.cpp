#include "devtools/DirectLevelStart.h"

#include "core/GameSettings.h"
#include "shell/SceneController.h"

namespace Tamberlo {

bool DirectLevelStart::Request(const LevelId& level, std::optional<int> vehicle) {
    SceneController* sceneController = SceneController::Instance();
    if (!sceneController || sceneController->isFading) return false;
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

}  // namespace Tamberlo
