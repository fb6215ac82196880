/*
 * Holds the two building steps of a template tree: making a child in its parent's scene, and
 * hanging a sprite on an object.
 */
#include "content/TemplateParts.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"

namespace Tamberlo {

Engine::GameObject& TemplateParts::Child(Engine::GameObject& parent, const std::string& name,
                                         glm::vec2 localPosition, bool keepTag) {
    Engine::GameObject& child = parent.scene().CreateGameObject(name);
    // The parent is set before the position, so that the position counts from the parent. The z of
    // 0 keeps the child in its parent's plane.
    child.transform().SetParent(&parent.transform(), false);
    child.transform().SetLocalPosition({localPosition, 0.0f});
    if (keepTag)
        child.SetTag(parent.tag());
    child.SetLayer(parent.layer());
    return child;
}

void TemplateParts::AddArt(Engine::GameObject& object, const Engine::Sprite* sprite, int sortingOrder) {
    if (!sprite)
        return;
    auto& renderer = object.AddComponent<Engine::SpriteRenderer>();
    renderer.sprite = sprite;
    renderer.sortingOrder = sortingOrder;
}

}  // namespace Tamberlo
