#pragma once

#include <cstdint>
#include <vector>

#include "core/MenuScreenType.h"
#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineHandle.h"
#include "engine/core/Wait.h"

namespace Tamberlo {

class GameLevelsData;
class MenuScreenChannel;
class SpawnData;

/// The menu's single registered controller: holds the current and previous screen, announces every
/// screen change on the menu-screen channel, runs the faded screen transitions, starts a level and
/// holds the data the menu's other parts read (the spawn data of the vehicle carousel, the level
/// catalogue of the level buttons).
class MenuController : public Engine::Behaviour {
public:
    /// Name of the fader's bool parameter that covers the screen while true.
    static constexpr std::string_view kFadeCenter = "Fade_Center";
    /// Scene asked for when a level starts.
    static constexpr const char* kGameSceneName = "GameScene";
    /// Logged by a second controller before it removes itself.
    static constexpr std::string_view kDuplicateMessage = "GameController exists. About to destroy...";

    /// The registered controller; null when none lives.
    static MenuController* Instance;
    /// Fader parameter of the transitions that leave to the left.
    static inline const std::int32_t _fadeLeft = Engine::Animator::StringToHash(kFadeCenter);
    /// Fader parameter of the transitions that leave to the right.
    static inline const std::int32_t _fadeRight = Engine::Animator::StringToHash(kFadeCenter);
    /// Fader parameter of the transitions in place.
    static inline const std::int32_t _fadeCenter = Engine::Animator::StringToHash(kFadeCenter);

    /// The current screen (kept across scene switches); setting it announces nothing.
    static MenuScreenType MenuScreenTypeValue() { return _menuScreenType; }
    /// Sets the current screen without an announcement.
    static void SetMenuScreenTypeValue(MenuScreenType value) { _menuScreenType = value; }
    /// The screen before the last change.
    static MenuScreenType PreviousMenuScreenType() { return _previousMenuScreenType; }
    /// Puts both screen types back to UNKNOWN, as at application start.
    static void ResetToInitialValues();

    MenuScreenChannel* _menuScreenChannel = nullptr;  ///< where screen changes are announced
    SpawnData* spawnData = nullptr;                   ///< read by the vehicle carousel
    GameLevelsData* gameLevelsData = nullptr;         ///< read by the level buttons
    Engine::Animator* _menuFaderAnimator = nullptr;   ///< the menu's full-screen fader
    Engine::Wait::Condition _wait = Engine::Wait::Seconds(0.5f);  ///< each half of a transition, game time

    /// Registers the controller (a second one logs and removes itself) and announces the episode screen.
    void OnCreate() override;
    /// Clears the registration.
    void OnDestroy() override;

    /// Records the new screen and announces (new, previous); no check against the current screen.
    void SetMenuScreenType(MenuScreenType _newScreenType);
    /// Fades to the level screen.
    void ShowLevelScreen();
    /// Fades to the vehicle selection.
    void ShowVehicleSelection();
    /// Fades back to the episode screen.
    void BackToEpisode();
    /// Fades back to the episode screen (the same fader parameter).
    void BackToEpisodeRight();
    /// Fades back to the episode screen (the same fader parameter).
    void BackToEpisodeCenter();
    /// Records the level (1-based) and the game type LEVELS, then starts the game scene.
    void LoadLevel(int levelNum);
    /// Asks the scene controller for "GameScene".
    void StartGame();
    /// Starts the game scene.
    void NewGame();
    /// Transitions started and not yet finished.
    int runningTransitions() const;

private:
    void StartTransition(MenuScreenType target, std::int32_t faderParameter);
    Engine::Routine Transition(MenuScreenType target, std::int32_t faderParameter);
    void SetFader(std::int32_t faderParameter, bool covered);

    static MenuScreenType _previousMenuScreenType;
    static MenuScreenType _menuScreenType;
    std::vector<Engine::RoutineHandle> transitions_;
};

}  // namespace Tamberlo
