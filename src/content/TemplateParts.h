#pragma once

#include <string>

#include <glm/vec2.hpp>

namespace Tamberlo::Engine {
class GameObject;
class Sprite;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

/// The small steps that the template builders share while they put a template's object tree together.
class TemplateParts {
public:
    /// A new child of parent at localPosition (metres) on the parent's layer; with keepTag, also under its tag.
    static Engine::GameObject& Child(Engine::GameObject& parent, const std::string& name, glm::vec2 localPosition,
                                     bool keepTag);
    /// Draws sprite on object at sortingOrder; a missing sprite (art that did not load) adds nothing.
    static void AddArt(Engine::GameObject& object, const Engine::Sprite* sprite, int sortingOrder);
};

}  // namespace Tamberlo
