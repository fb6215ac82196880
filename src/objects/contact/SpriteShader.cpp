/*
 * Switches one image, looked up once at creation, between two fixed colours.
 */
#include "objects/contact/SpriteShader.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

namespace Tamberlo {

void SpriteShader::OnCreate() { image = GetComponent<Engine::Image>(); }

// An object disabled while shaded comes back in its normal colour.
void SpriteShader::OnEnable() { DefaultColor(); }

void SpriteShader::ShadeColor() {
    if (Engine::Image* target = image.get()) target->SetColor(shadedColor);
}

void SpriteShader::DefaultColor() {
    if (Engine::Image* target = image.get()) target->SetColor(defaultColor);
}

}  // namespace Tamberlo
