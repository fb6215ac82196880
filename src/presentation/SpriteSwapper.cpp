/*
 * Shows one of two icons on the image taken at creation and keeps no state of its own; without an
 * image both calls do nothing.
 */
#include "presentation/SpriteSwapper.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

namespace Tamberlo {

void SpriteSwapper::OnCreate() {
    image = GetComponent<Engine::Image>();
}

void SpriteSwapper::SetEnabled(bool spriteEnabled) {
    if (image)
        image->SetSprite(spriteEnabled ? enabledSprite : disabledSprite);
}

void SpriteSwapper::SwapSprite() {
    if (!image)
        return;
    image->SetSprite(image->sprite() == enabledSprite ? disabledSprite : enabledSprite);
}

}  // namespace Tamberlo
