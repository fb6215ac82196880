#pragma once

#include <functional>

namespace Tamberlo::Engine {
class Animator;
class GameObject;
class Label;
class Scene;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

class SpriteLibrary;

/// Builds the interface layers of the promo: the environment montage (a scenario drawn on its own
/// canvas) and, above it, the fader, the cassette screen, the caption and the skip button.
class PromoOverlayBuilder {
public:
    /// Sorting order of the montage's canvas.
    static constexpr int kMontageCanvasOrder = 0;
    /// Sorting order of the canvas holding the fader, cassette screen, caption and skip button.
    static constexpr int kOverlayCanvasOrder = 10;

    /// What the promo's controller drives.
    struct Overlay {
        Engine::GameObject* environment = nullptr;   ///< the montage scenario's root
        Engine::GameObject* yellowstone = nullptr;   ///< montage picture of E01 (upper left), built hidden
        Engine::GameObject* arizona = nullptr;       ///< of E02 (upper right), built hidden
        Engine::GameObject* paris = nullptr;         ///< of E03 (lower left), built hidden
        Engine::GameObject* miami = nullptr;         ///< of E04 (lower right), built hidden
        Engine::GameObject* upperLeft = nullptr;     ///< the quarter covers, over the pictures
        Engine::GameObject* upperRight = nullptr;
        Engine::GameObject* lowerLeft = nullptr;
        Engine::GameObject* lowerRight = nullptr;
        Engine::GameObject* cassette = nullptr;      ///< the cassette screen
        Engine::Animator* cassetteAnimator = nullptr;
        Engine::GameObject* caption = nullptr;       ///< the caption object
        Engine::Label* captionText = nullptr;
        Engine::Animator* captionAnimator = nullptr;
        Engine::Animator* faderAnimator = nullptr;   ///< the fader between scenarios
        Engine::GameObject* skipButton = nullptr;    ///< runs onSkip when tapped
    };

    /// Term of the skip button's text.
    static constexpr const char* kSkipTerm = "ad_skip";

    /// Builds both canvases in scene; a tap on the skip button runs onSkip.
    static Overlay Build(Engine::Scene& scene, const SpriteLibrary& art, std::function<void()> onSkip);
};

}  // namespace Tamberlo
