#pragma once

#include <vector>

namespace Tamberlo::Engine {
class GameObject;
class Image;
class RectTransform;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

class LevelSelector;
struct MenuBuildContext;

/// Builds the level screen: the back button, the episode badge and the grid of the 20 level buttons.
class LevelScreenBuilder {
public:
    /// Not instantiated: everything is static.
    LevelScreenBuilder() = delete;

    /// Level buttons per row.
    static constexpr int kColumns = 5;
    /// Level buttons of an episode.
    static constexpr int kLevels = 20;

    /// What Build made.
    struct Screen {
        Engine::RectTransform* screen = nullptr;     ///< for MenuScene::levelSelectionScreen
        Engine::Image* episodeBadge = nullptr;       ///< for MenuScene::episodeLabelInLevels
        std::vector<LevelSelector*> levels;          ///< the level buttons, level 1 first
    };

    /// Builds the screen under canvasRoot, covering it.
    static Screen Build(Engine::GameObject& canvasRoot, const MenuBuildContext& context);
};

}  // namespace Tamberlo
