/*
 * Writes a flip's caption and its count, coloured by a rich-text tag, skipping whichever label is
 * null.
 */
#include "ui/game/hud/FlipEffectUIController.h"

#include "engine/ui/Label.h"

namespace Tamberlo {

void FlipEffectUIController::SetText(const std::string& text, int amountOfFlips) {
    if (effectText)
        effectText->SetText(text);
    if (flipCountText)
        flipCountText->SetText("<color=#ffff40>X" + std::to_string(amountOfFlips) + "</color>");
}

}  // namespace Tamberlo
