#pragma once

#include <string>

#include "engine/core/Behaviour.h"

namespace Tamberlo::Engine {
class Label;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

/// The caption shown for a flip: the translated text and the flip count drawn as "X2" in yellow.
class FlipEffectUIController : public Engine::Behaviour {
public:
    Engine::Label* effectText = nullptr;     ///< the caption
    Engine::Label* flipCountText = nullptr;  ///< the flip count

    /// Caption ← text; count ← "<color=#ffff40>X" + amountOfFlips + "</color>".
    void SetText(const std::string& text, int amountOfFlips);
};

}  // namespace Tamberlo
