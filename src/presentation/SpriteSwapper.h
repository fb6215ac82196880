#pragma once

#include "engine/core/Behaviour.h"

namespace Tamberlo::Engine {
class Image;
class Sprite;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

/// Shows an on or an off icon on a switch button's image.
class SpriteSwapper : public Engine::Behaviour {
public:
    const Engine::Sprite* enabledSprite = nullptr;   ///< icon of the switch turned on
    const Engine::Sprite* disabledSprite = nullptr;  ///< icon of the switch turned off
    Engine::Image* image = nullptr;                  ///< the image on this object, taken at creation

    /// Shows enabledSprite for true and disabledSprite for false. Hides Behaviour::SetEnabled: the
    /// behaviour itself stays enabled.
    void SetEnabled(bool spriteEnabled);
    /// Shows disabledSprite while the image shows enabledSprite, else enabledSprite.
    void SwapSprite();

    /// Takes the image.
    void OnCreate() override;
};

}  // namespace Tamberlo
