#pragma once

#include <functional>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/ui/TextAnchor.h"

namespace Tamberlo::Engine {
class AnimatorController;
class GameObject;
class Image;
class Label;
class Sprite;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

class AnimatedButton;

/// The building blocks the menu's screens and popups are made of, laid out in canvas units of the
/// 1920 x 1080 reference canvas: rectangles, pictures, nine-slice panels, labels and animated buttons.
class MenuWidgets {
public:
    /// Not instantiated: everything is static.
    MenuWidgets() = delete;

    /// Dark brown of text on the cream panels.
    static constexpr glm::vec4 kInk{0.36f, 0.22f, 0.12f, 1.0f};
    /// White text.
    static constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
    /// Gold of coin amounts.
    static constexpr glm::vec4 kGold{1.0f, 0.83f, 0.3f, 1.0f};
    /// Navy of the translucent plates behind headings.
    static constexpr glm::vec4 kPlate{0.15f, 0.17f, 0.29f, 0.88f};
    /// Real seconds of a button's press animation.
    static constexpr float kPressSeconds = 0.22f;

    /// A child with a rectangle: anchored at anchor of the parent, its pivot at position from there.
    static Engine::GameObject& Element(Engine::GameObject& parent, const std::string& name, glm::vec2 anchor,
                                       glm::vec2 position, glm::vec2 size, glm::vec2 pivot = {0.5f, 0.5f});
    /// A child covering its parent.
    static Engine::GameObject& Covering(Engine::GameObject& parent, const std::string& name);
    /// A picture on an object, keeping the sprite's proportions; takes no touches unless told.
    static Engine::Image& Picture(Engine::GameObject& object, const Engine::Sprite* sprite,
                                  glm::vec4 color = glm::vec4(1.0f), bool touchTarget = false);
    /// A nine-slice panel on an object (the picture stretches to the rectangle).
    static Engine::Image& Sliced(Engine::GameObject& object, const Engine::Sprite* sprite, glm::vec4 border,
                                 glm::vec4 color = glm::vec4(1.0f), bool touchTarget = false);
    /// A single-line label on an object.
    static Engine::Label& Text(Engine::GameObject& object, const std::string& text, float fontSize,
                               glm::vec4 color = kInk, Engine::TextAnchor alignment = Engine::TextAnchor::MiddleCenter,
                               bool bold = true);
    /// A wrapping paragraph on an object.
    static Engine::Label& Paragraph(Engine::GameObject& object, const std::string& text, float fontSize,
                                    glm::vec4 color = kInk);
    /// Makes an object an animated button: a touch target over its rectangle, the "Pressed" punch and
    /// the click callback.
    static AnimatedButton& MakeButton(Engine::GameObject& object, std::function<void()> onClick);
    /// A round icon button.
    static AnimatedButton& IconButton(Engine::GameObject& parent, const std::string& name, glm::vec2 anchor,
                                      glm::vec2 position, float size, const Engine::Sprite* icon,
                                      std::function<void()> onClick);
    /// A wide nine-slice button with a caption; tint colours the button sprite.
    static AnimatedButton& TextButton(Engine::GameObject& parent, const std::string& name, glm::vec2 anchor,
                                      glm::vec2 position, glm::vec2 size, const Engine::Sprite* sprite,
                                      const std::string& caption, glm::vec4 tint = glm::vec4(1.0f),
                                      float fontSize = 48.0f);
    /// The press punch every button plays on the trigger "Pressed".
    static std::shared_ptr<const Engine::AnimatorController> PressController();
};

}  // namespace Tamberlo
