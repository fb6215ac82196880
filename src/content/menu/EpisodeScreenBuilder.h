#pragma once

#include <vector>

namespace Tamberlo::Engine {
class GameObject;
class RectTransform;
class SnapScrollView;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

class EpisodeSelector;
struct MenuBuildContext;

/// Builds the episode screen: the four episode cards in a snapping scroll view opening on the episode
/// last chosen, arrows beside it, the vehicles button and the delivery information button.
class EpisodeScreenBuilder {
public:
    /// Not instantiated: everything is static.
    EpisodeScreenBuilder() = delete;

    /// Canvas units between the centres of two neighbouring cards.
    static constexpr float kCardSpacing = 480.0f;

    /// What Build made.
    struct Screen {
        Engine::RectTransform* screen = nullptr;     ///< for MenuScene::episodeSelectionScreen
        Engine::SnapScrollView* view = nullptr;      ///< the scroll view of the cards
        std::vector<EpisodeSelector*> selectors;     ///< for MenuScene::_episodeSelectors, E01 first
    };

    /// Builds the screen under canvasRoot, covering it.
    static Screen Build(Engine::GameObject& canvasRoot, const MenuBuildContext& context);
};

}  // namespace Tamberlo
