/*
 * Start creates the confetti pieces as child images at one origin, each with a random launch, spin
 * and angle. Every update then integrates their motion and fades them until the age reaches the
 * lifetime, when the whole object is destroyed. Piece holds the simulated state, and the images
 * are only written from it, never read back.
 */
#include "ui/menu/CelebrationBurst.h"

#include <cmath>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Tamberlo {

glm::vec2 CelebrationBurst::ScreenOrigin() const {
    const glm::vec3 world = transform().position();
    const Engine::Canvas* canvas = GetComponent<Engine::Canvas>();
    const glm::vec2 size = canvas ? canvas->size() : Engine::Canvas::kReferenceResolution;
    // The viewport position is a fraction of the canvas: (0.5, 0.25) on a 1920 by 1080 canvas
    // gives (960, 270). Without a camera, world (1, 2) lies 100 right of and 200 above the canvas
    // centre.
    if (const Engine::Camera* camera = Engine::Camera::Main(runtime())) {
        const glm::vec3 viewport = camera->WorldToViewportPoint(world);
        return glm::vec2(viewport) * size;
    }
    return size * 0.5f + glm::vec2(world) * kFallbackUnitsPerMetre;
}

void CelebrationBurst::OnStart() {
    origin_ = ScreenOrigin();
    Engine::Random& random = runtime().random();
    for (int i = 0; i < pieceCount; ++i) {
        Engine::GameObject& object = gameObject().scene().CreateGameObject("Piece" + std::to_string(i));
        object.transform().SetParent(&transform(), false);
        object.SetLayer(Engine::LayerMask::UI);
        Engine::RectTransform& rect = Engine::RectTransform::Of(object);
        // Anchoring at the lower left corner makes anchored positions match the canvas coordinates
        // of ScreenOrigin.
        rect.SetAnchors({0.0f, 0.0f});
        rect.SetSizeDelta(pieceSize);
        auto& image = object.AddComponent<Engine::Image>();
        image.SetRaycastTarget(false);
        image.SetSprite(pieceSprite);
        Piece piece;
        piece.image = &image;
        piece.position = origin_;
        // 90 degrees is straight up, so the default spread of 80 gives directions from 10 to 170
        // degrees and no piece starts downward.
        const float direction = glm::radians(90.0f + random.Range(-spreadDegrees, spreadDegrees));
        const float speed = random.Range(minSpeed, maxSpeed);
        piece.velocity = {std::cos(direction) * speed, std::sin(direction) * speed};
        piece.spin = random.Range(-540.0f, 540.0f);
        piece.angle = random.Range(0.0f, 360.0f);
        if (!colors.empty())
            piece.color = colors[static_cast<std::size_t>(random.Range(0, static_cast<int>(colors.size())))];
        image.SetColor(piece.color);
        rect.SetAnchoredPosition(piece.position);
        object.transform().SetLocalRotation(glm::angleAxis(glm::radians(piece.angle), glm::vec3(0.0f, 0.0f, 1.0f)));
        pieces_.push_back(piece);
    }
}

void CelebrationBurst::OnUpdate() {
    const float dt = time().deltaTime();
    age_ += dt;
    if (age_ >= lifetime) {
        // The pieces point at images of child objects, so they are dropped together with the
        // object. Returning here also keeps a lifetime of zero from reaching the division below.
        pieces_.clear();
        runtime().Destroy(gameObject());
        return;
    }
    // Falls linearly: 0.4 s into a life of 1.6 s it is 0.75. It multiplies the piece's stored
    // alpha rather than the image's current one, so the fade does not compound from frame to
    // frame.
    const float fade = 1.0f - age_ / lifetime;
    for (Piece& piece : pieces_) {
        // Velocity is updated before position, so the move uses this frame's speed. The
        // exponential drag factor makes two half-length frames slow a piece as much as one full
        // frame.
        piece.velocity.y -= gravity * dt;
        // Air drag keeps the confetti fluttering rather than dropping like stones.
        piece.velocity *= std::exp(-1.6f * dt);
        piece.position += piece.velocity * dt;
        piece.angle += piece.spin * dt;
        Engine::GameObject& object = piece.image->gameObject();
        Engine::RectTransform::Of(object).SetAnchoredPosition(piece.position);
        object.transform().SetLocalRotation(glm::angleAxis(glm::radians(piece.angle), glm::vec3(0.0f, 0.0f, 1.0f)));
        piece.image->SetColor({piece.color.r, piece.color.g, piece.color.b, piece.color.a * fade});
    }
}

}  // namespace Tamberlo
