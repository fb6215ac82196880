#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/ui/TextAnchor.h"

namespace Tamberlo::Engine {
class Animator;
class AnimatorController;
class GameObject;
class Image;
class Label;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

class AnimatedButton;

/// Small builders for the interface templates: laid-out elements, rounded panels, pictures,
/// translated labels and animated buttons, all on the interface layer.
class UiFactory {
public:
    /// Colour of popup windows.
    static constexpr glm::vec4 kWindowColor{0.13f, 0.18f, 0.31f, 1.0f};
    /// Colour of the panels inside a window.
    static constexpr glm::vec4 kInsetColor{0.2f, 0.27f, 0.44f, 1.0f};
    /// Colour of text.
    static constexpr glm::vec4 kTextColor{1.0f, 1.0f, 1.0f, 1.0f};
    /// Colour of headings.
    static constexpr glm::vec4 kHeadingColor{1.0f, 0.84f, 0.3f, 1.0f};
    /// Face of the main buttons (play, next).
    static constexpr glm::vec4 kGoColor{0.3f, 0.78f, 0.36f, 1.0f};
    /// Face of the other buttons.
    static constexpr glm::vec4 kPlainColor{0.26f, 0.55f, 0.95f, 1.0f};

    /// A child of parent with its rect anchored at a point of the parent, canvas units.
    static Engine::GameObject& Element(Engine::GameObject& parent, const std::string& name, glm::vec2 anchor,
                                       glm::vec2 position, glm::vec2 size);
    /// A child of parent covering it.
    static Engine::GameObject& Covering(Engine::GameObject& parent, const std::string& name);
    /// A rounded panel image (sliced) that takes touches, so it shields what lies beneath.
    static Engine::Image& Panel(Engine::GameObject& object, glm::vec4 color);
    /// A picture from the interface art (display only: touches go to what lies beneath).
    static Engine::Image& Picture(Engine::GameObject& object, std::string_view spriteName,
                                  glm::vec4 color = glm::vec4(1.0f));
    /// A label with the translation of term in the current language.
    static Engine::Label& TranslatedLabel(Engine::GameObject& object, std::string_view term, float fontSize,
                                          Engine::TextAnchor alignment, glm::vec4 color = kTextColor);
    /// A label with a text as it stands.
    static Engine::Label& PlainLabel(Engine::GameObject& object, std::string text, float fontSize,
                                     Engine::TextAnchor alignment, glm::vec4 color = kTextColor);
    /// A button: a rounded face, an icon, the press animation, and an AnimatedButton running onClick.
    static AnimatedButton& Button(Engine::GameObject& parent, const std::string& name, glm::vec2 anchor,
                                  glm::vec2 position, glm::vec2 size, glm::vec4 face, std::string_view iconName,
                                  std::function<void()> onClick);
    /// An animator on the object, in real time (it plays while the game is frozen).
    static Engine::Animator& RealtimeAnimator(Engine::GameObject& object,
                                              std::shared_ptr<const Engine::AnimatorController> controller);
};

}  // namespace Tamberlo
