/*
 * Holds the menu's screen state and moves between screens under a fade. The public screen methods
 * start a transition routine that covers the view, announces the new screen on the channel
 * halfway, and uncovers it again. The screen types are static and so outlive a controller.
 * Starting a level first records the choice in the settings, then asks the scene controller for
 * the game scene.
 */
#include "ui/menu/MenuController.h"

#include <string>
#include <vector>

#include "core/GameSettings.h"
#include "core/GameType.h"
#include "core/MenuScreenChannel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "shell/SceneController.h"

namespace Tamberlo {

MenuController* MenuController::Instance = nullptr;
MenuScreenType MenuController::_previousMenuScreenType = MenuScreenType::UNKNOWN;
MenuScreenType MenuController::_menuScreenType = MenuScreenType::UNKNOWN;

void MenuController::ResetToInitialValues() {
    _previousMenuScreenType = MenuScreenType::UNKNOWN;
    _menuScreenType = MenuScreenType::UNKNOWN;
}

void MenuController::OnCreate() {
    if (!Instance) {
        Instance = this;
    } else {
        Engine::Log::Warning(kDuplicateMessage);
        runtime().Destroy(*this);
    }
    SetMenuScreenType(MenuScreenType::EPISODES_SCREEN);
}

void MenuController::OnDestroy() {
    // Only the registered controller clears the pointer, so destroying a duplicate leaves the
    // first one reachable.
    if (Instance == this) Instance = nullptr;
}

void MenuController::SetMenuScreenType(MenuScreenType _newScreenType) {
    // The old value must be saved before it is overwritten. Both are stored before the event, so
    // listeners that read the static getters see the new state.
    _previousMenuScreenType = _menuScreenType;
    _menuScreenType = _newScreenType;
    if (_menuScreenChannel) _menuScreenChannel->RaiseEvent(_menuScreenType, _previousMenuScreenType);
}

void MenuController::ShowLevelScreen() { StartTransition(MenuScreenType::LEVELS_SCREEN, _fadeCenter); }

void MenuController::ShowVehicleSelection() {
    StartTransition(MenuScreenType::VEHICLE_SELECTION_SCREEN, _fadeLeft);
}

void MenuController::BackToEpisode() { StartTransition(MenuScreenType::EPISODES_SCREEN, _fadeLeft); }

void MenuController::BackToEpisodeRight() { StartTransition(MenuScreenType::EPISODES_SCREEN, _fadeRight); }

void MenuController::BackToEpisodeCenter() {
    StartTransition(MenuScreenType::EPISODES_SCREEN, _fadeCenter);
}

void MenuController::StartTransition(MenuScreenType target, std::int32_t faderParameter) {
    // Drops finished handles so the list doesn't grow with every screen change.
    std::erase_if(transitions_, [](const Engine::RoutineHandle& handle) { return !handle.running(); });
    transitions_.push_back(StartRoutine(Transition(target, faderParameter)));
}

// Counts running handles rather than the list's size, because finished ones stay until the next
// transition starts.
int MenuController::runningTransitions() const {
    int running = 0;
    for (const auto& handle : transitions_)
        if (handle.running()) ++running;
    return running;
}

void MenuController::SetFader(std::int32_t faderParameter, bool covered) {
    if (_menuFaderAnimator) _menuFaderAnimator->SetBool(faderParameter, covered);
}

Engine::Routine MenuController::Transition(MenuScreenType target, std::int32_t faderParameter) {
    SetFader(faderParameter, true);
    // With the default wait of 0.5 s, the screens swap at 0.5 s and the fader is released at 1 s.
    co_await _wait;
    SetMenuScreenType(target);
    co_await _wait;
    SetFader(faderParameter, false);
}

void MenuController::LoadLevel(int levelNum) {
    // Both settings are written before the scene is requested, since the load is started by the
    // last call.
    GameSettings::SetCurrentLevel(levelNum);
    GameSettings::SetGameType(GameType::LEVELS);
    StartGame();
}

void MenuController::StartGame() {
    SceneController* scenes = SceneController::Instance();
    if (!scenes) {
        Engine::Log::Error(std::string("MenuController: no scene controller to load ") + kGameSceneName);
        return;
    }
    scenes->SetCurrentSceneName(kGameSceneName);
    scenes->FadeAndLoadScene(kGameSceneName, true);
}

// Unlike LoadLevel, leaves the recorded level and game type as they are.
void MenuController::NewGame() { StartGame(); }

}  // namespace Tamberlo
