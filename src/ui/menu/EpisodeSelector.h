#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

namespace Tamberlo::Engine {
class GameObject;
class Image;
class Label;
class Sprite;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

/// An episode button of the menu: shows whether the episode is locked, the cups won in it and its
/// total of stars; pressing an unlocked one makes it the current episode and moves to the level screen.
class EpisodeSelector : public Engine::Behaviour {
public:
    /// Logged before the move to the level screen, followed by the episode's name.
    static constexpr std::string_view kSelectLogPrefix = "!!!!!!! [SelectEpisode] -> ";

    int episodeIndex = 1;                 ///< the episode number, 1 to 4
    std::string _episodeName;             ///< "E0" followed by episodeIndex, set by the refresh
    bool episodeLocked = true;            ///< set by the refresh
    Engine::GameObject* cupBronze = nullptr;  ///< bronze cup icon
    Engine::GameObject* cupSilver = nullptr;  ///< silver cup icon
    Engine::GameObject* cupGold = nullptr;    ///< gold cup icon
    Engine::GameObject* padlock = nullptr;    ///< lock icon
    Engine::GameObject* play = nullptr;       ///< play icon
    Engine::Image* episodeImage = nullptr;    ///< the button's picture
    const Engine::Sprite* unlockedSprite = nullptr;  ///< picture of the unlocked episode
    const Engine::Sprite* lockedSprite = nullptr;    ///< picture of the locked episode
    bool delayed = false;                 ///< select after delayTime, without the fader
    float delayTime = 0.0f;               ///< that delay, seconds of game time
    Engine::Label* starsAchieved = nullptr;   ///< the episode's total of stars

    /// Refreshes the button.
    void OnStart() override;
    /// Reads the lock, the cup tier and the stars from the progress and shows them.
    void RefreshEpisodeData();
    /// Bound to the button: selects an unlocked episode and moves to the level screen.
    void SelectEpisode();

private:
    Engine::Routine SelectDelayed();
};

}  // namespace Tamberlo
