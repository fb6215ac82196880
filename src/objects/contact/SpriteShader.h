#pragma once

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Tamberlo::Engine {
class Image;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

/// Darkens an interface image and lights it again, for interface events (a button held down).
class SpriteShader : public Engine::Behaviour {
public:
    glm::vec4 defaultColor{1.0f};                           ///< the image's normal colour (RGBA, 0..1)
    glm::vec4 shadedColor{0.6f, 0.6f, 0.6f, 1.0f};          ///< the image's shaded colour (RGBA, 0..1)
    Engine::Ref<Engine::Image> image;                       ///< the image on this object, taken at creation

    /// Gives the image shadedColor.
    void ShadeColor();
    /// Gives the image defaultColor.
    void DefaultColor();

    /// Takes the image on the object.
    void OnCreate() override;
    /// Gives the image defaultColor.
    void OnEnable() override;
};

}  // namespace Tamberlo
