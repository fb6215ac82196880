#pragma once

#include <glm/glm.hpp>

#include "core/GameEpisode.h"
#include "engine/core/Behaviour.h"

namespace Tamberlo::Engine {
class GameObject;
class Image;
class Label;
class Sprite;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

/// A level button of the level screen: shows the level's number, whether it is locked, its best stars
/// and the cup the level offers; pressing an unlocked one starts the level.
class LevelSelector : public Engine::Behaviour {
public:
    glm::vec4 lockedColor{1.0f, 1.0f, 1.0f, 0.39215687f};  ///< colour of a locked level's number
    int levelNum = 1;                                 ///< the level number, 1 to 20
    const Engine::Sprite* cupBronze = nullptr;        ///< bronze cup picture
    const Engine::Sprite* cupSilver = nullptr;        ///< silver cup picture
    const Engine::Sprite* cupGold = nullptr;          ///< gold cup picture
    const Engine::Sprite* icoE01 = nullptr;           ///< emblem of episode 1 shown with the cup
    const Engine::Sprite* icoE02 = nullptr;           ///< emblem of episode 2
    const Engine::Sprite* icoE03 = nullptr;           ///< emblem of episode 3
    const Engine::Sprite* icoE04 = nullptr;           ///< emblem of episode 4
    Engine::Image* cupImage = nullptr;                ///< the cup
    Engine::Image* icoImage = nullptr;                ///< the emblem
    Engine::GameObject* star1 = nullptr;              ///< first earned star
    Engine::GameObject* star2 = nullptr;              ///< second earned star
    Engine::GameObject* star3 = nullptr;              ///< third earned star
    Engine::GameObject* padlock = nullptr;            ///< lock icon
    Engine::Label* levelNumText = nullptr;            ///< the level number
    bool locked = false;                              ///< set at initialisation
    GameEpisode _selectedEpisode = GameEpisode::UNDEFINED;  ///< the episode shown, set at initialisation
    int _unlockedLevelsNum = 0;                       ///< highest unlocked level of that episode

    /// Initialises the button each time the level screen shows it.
    void OnEnable() override;
    /// Reads the current episode's progress and the level's cup and shows them.
    void InitLevelSelector();
    /// Bound to the button: starts an unlocked level; a locked one does nothing.
    void LoadLevel();

private:
    void ShowCup();
};

}  // namespace Tamberlo
