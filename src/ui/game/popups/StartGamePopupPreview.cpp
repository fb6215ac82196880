/*
 * Turns a vehicle in the scene into a flat interface picture in two passes. The first collects the
 * visible sprite renderers with their matrices into the vehicle's own space and grows one bounding
 * box around their corners. The second creates an image per part, scaled and shifted so that the
 * middle of that box lands on the middle of the target. Working in the vehicle's space keeps its
 * position and tilt in the world out of the picture.
 */
#include "ui/game/popups/StartGamePopupPreview.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Tamberlo {

namespace {

constexpr float kDegreesPerRadian = 57.29577951308232f;

// Borrows the renderer for the length of Build; toVehicle maps the renderer's local space to the
// vehicle's.
struct Part {
    const Engine::SpriteRenderer* renderer;
    glm::mat4 toVehicle;
};

}  // namespace

Engine::GameObject* StartGamePopupPreview::Build(const Engine::GameObject& vehicle, Engine::RectTransform& box) {
    const glm::mat4 worldToVehicle = vehicle.transform().worldToLocalMatrix();
    std::vector<Part> parts;
    // The bounds start inverted, so the first corner replaces both of them.
    glm::vec2 low(std::numeric_limits<float>::max());
    glm::vec2 high(std::numeric_limits<float>::lowest());
    for (const Engine::SpriteRenderer* renderer : vehicle.GetComponentsInChildren<Engine::SpriteRenderer>()) {
        if (!renderer->sprite || !renderer->enabled() || !renderer->gameObject().activeInHierarchy())
            continue;
        parts.push_back({renderer, worldToVehicle * renderer->transform().localToWorldMatrix()});
        for (const glm::vec3& corner : renderer->WorldCorners()) {
            const glm::vec2 p(worldToVehicle * glm::vec4(corner, 1.0f));
            low = glm::min(low, p);
            high = glm::max(high, p);
        }
    }
    const Engine::Rect area = box.rect();
    const glm::vec2 extent = high - low;
    // Tested before any object is created, and before the divisions by extent below.
    if (parts.empty() || area.width <= 0.0f || area.height <= 0.0f || extent.x <= 0.0f || extent.y <= 0.0f)
        return nullptr;
    // With a margin of 0.08 a box of 400 by 200 leaves 336 by 168. An extent of 4 by 3 then allows
    // scales of 84 and 56, and the smaller one fits both ways.
    const glm::vec2 room = area.size() * (1.0f - 2.0f * kMargin);
    const float scale = std::min(room.x / extent.x, room.y / extent.y);
    const glm::vec2 middle = (low + high) * 0.5f;

    // Interface elements draw in hierarchy order, so the parts are added back to front.
    std::stable_sort(parts.begin(), parts.end(), [](const Part& a, const Part& b) {
        return a.renderer->sortingOrder < b.renderer->sortingOrder;
    });

    Engine::GameObject& picture = box.gameObject().scene().CreateGameObject(kPictureName);
    picture.transform().SetParent(&box.transform(), false);
    picture.SetLayer(Engine::LayerMask::UI);
    Engine::RectTransform::Of(picture).Stretch();
    for (const Part& part : parts) {
        const Engine::SpriteRenderer& renderer = *part.renderer;
        const Engine::Sprite& sprite = *renderer.sprite;
        Engine::GameObject& piece = picture.scene().CreateGameObject(sprite.name());
        piece.transform().SetParent(&picture.transform(), false);
        piece.SetLayer(Engine::LayerMask::UI);

        // GLM matrices are stored by column: 0 and 1 are the part's local axes seen from the
        // vehicle, 3 is its origin.
        const glm::vec2 xAxis(part.toVehicle[0]);
        const glm::vec2 yAxis(part.toVehicle[1]);
        const glm::vec2 origin(part.toVehicle[3]);
        // Lengths lose the sign of a mirrored part, so a negative determinant puts it back on y.
        // For axes (-1, 0) and (0, 1) the turn is 180 degrees and the stretch (1, -1), which
        // together mirror x only.
        const float determinant = xAxis.x * yAxis.y - xAxis.y * yAxis.x;
        glm::vec2 stretch(glm::length(xAxis), glm::length(yAxis) * (determinant < 0.0f ? -1.0f : 1.0f));
        // A flip mirrors the art about its pivot, which the element's scale does too.
        if (renderer.flipX)
            stretch.x = -stretch.x;
        if (renderer.flipY)
            stretch.y = -stretch.y;
        piece.transform().SetLocalEulerAngles({0.0f, 0.0f, std::atan2(xAxis.y, xAxis.x) * kDegreesPerRadian});
        piece.transform().SetLocalScale({stretch, 1.0f});

        Engine::RectTransform& rect = Engine::RectTransform::Of(piece);
        rect.SetAnchors({0.5f, 0.5f});
        rect.SetPivot(sprite.pivot());
        rect.SetSizeDelta(sprite.size() * scale);
        // Anchored at the centre and pivoted like the sprite, the element needs just the offset of
        // its origin from the middle of the bounds.
        rect.SetAnchoredPosition((origin - middle) * scale);

        auto& image = piece.AddComponent<Engine::Image>();
        image.SetSprite(&sprite);
        image.SetColor(renderer.color);
        image.SetRaycastTarget(false);
    }
    return &picture;
}

}  // namespace Tamberlo
