/*
 * Creates interface objects in the parent's scene and gives them their common look. Element and
 * Covering make and place an object, Panel, Picture and the label functions add one component to
 * an existing object, and Button combines these steps into a clickable whole. The references
 * returned belong to the scene's objects, so callers do not free them.
 */
#include "content/ui/UiFactory.h"

#include <algorithm>

#include "content/ui/UiAnimations.h"
#include "content/ui/UiSprites.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorUpdateMode.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/i18n/Localization.h"
#include "engine/render/FontStyle.h"
#include "engine/ui/Image.h"
#include "engine/ui/ImageType.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "ui/menu/AnimatedButton.h"

namespace Tamberlo {

using Engine::GameObject;

// The object is parented before its rectangle is set, because anchor and position are relative to
// the parent. With a single anchor point the size delta is simply the element's size.
GameObject& UiFactory::Element(GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                               glm::vec2 size) {
    GameObject& object = parent.scene().CreateGameObject(name);
    object.transform().SetParent(&parent.transform(), false);
    object.SetLayer(Engine::LayerMask::UI);
    Engine::RectTransform& rect = Engine::RectTransform::Of(object);
    rect.SetAnchors(anchor);
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
    return object;
}

GameObject& UiFactory::Covering(GameObject& parent, const std::string& name) {
    GameObject& object = parent.scene().CreateGameObject(name);
    object.transform().SetParent(&parent.transform(), false);
    object.SetLayer(Engine::LayerMask::UI);
    Engine::RectTransform::Of(object).Stretch();
    return object;
}

Engine::Image& UiFactory::Panel(GameObject& object, glm::vec4 color) {
    auto& image = object.AddComponent<Engine::Image>();
    image.SetSprite(UiSprites::Get(object.runtime().assets(), "panel"));
    // Slicing keeps the rounded corners in shape at whatever size the panel has; plain stretching
    // would distort them.
    image.SetType(Engine::ImageType::Sliced);
    image.SetSliceBorder(UiSprites::SliceBorder());
    image.SetColor(color);
    return image;
}

Engine::Image& UiFactory::Picture(GameObject& object, std::string_view spriteName, glm::vec4 color) {
    auto& image = object.AddComponent<Engine::Image>();
    image.SetSprite(UiSprites::Get(object.runtime().assets(), spriteName));
    image.SetPreserveAspect(true);
    image.SetColor(color);
    // Pictures are decoration and often lie on a button. If they caught the pointer, a click on an
    // icon would not reach the button behind it.
    image.SetRaycastTarget(false);
    return image;
}

Engine::Label& UiFactory::TranslatedLabel(GameObject& object, std::string_view term, float fontSize,
                                          Engine::TextAnchor alignment, glm::vec4 color) {
    // The term is looked up once and only the resulting text is handed on, so a label already made
    // does not follow a later change of language.
    return PlainLabel(object, Engine::Localization::Of(object.runtime()).Translate(term), fontSize, alignment, color);
}

Engine::Label& UiFactory::PlainLabel(GameObject& object, std::string text, float fontSize,
                                     Engine::TextAnchor alignment, glm::vec4 color) {
    auto& label = object.AddComponent<Engine::Label>();
    label.SetText(std::move(text));
    label.SetFontSize(fontSize);
    label.SetFontStyle(Engine::FontStyle::Bold);
    label.SetAlignment(alignment);
    label.SetColor(color);
    return label;
}

AnimatedButton& UiFactory::Button(GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                                  glm::vec2 size, glm::vec4 face, std::string_view iconName,
                                  std::function<void()> onClick) {
    GameObject& object = Element(parent, name, anchor, position, size);
    Engine::AssetRegistry& assets = object.runtime().assets();
    auto& image = object.AddComponent<Engine::Image>();
    // Artwork that already is a complete button replaces the face, so the face colour goes unused
    // and no icon child is made. In other cases the sliced face is tinted and the icon, if named,
    // is laid on top.
    if (!iconName.empty() && UiSprites::IsWholeButton(assets, iconName)) {
        image.SetSprite(UiSprites::Get(assets, iconName));
        image.SetPreserveAspect(true);
    } else {
        image.SetSprite(UiSprites::Get(assets, "button"));
        image.SetType(Engine::ImageType::Sliced);
        image.SetSliceBorder(UiSprites::SliceBorder());
        image.SetColor(face);
        if (!iconName.empty()) {
            // The shorter side sets the icon's edge, so it fits wide buttons too: 190 x 150 gives
            // 93, and 100 x 100 gives 62.
            const float edge = std::min(size.x, size.y) * 0.62f;
            GameObject& icon = Element(object, "Icon", {0.5f, 0.5f}, {0.0f, 0.0f}, glm::vec2(edge));
            Picture(icon, iconName);
        }
    }
    RealtimeAnimator(object, UiAnimations::ButtonPress());
    auto& button = object.AddComponent<AnimatedButton>();
    // An empty function is allowed and adds no listener, which suits callers that attach their own
    // afterwards.
    if (onClick) button.onClick().AddListener(std::move(onClick));
    return button;
}

Engine::Animator& UiFactory::RealtimeAnimator(GameObject& object,
                                              std::shared_ptr<const Engine::AnimatorController> controller) {
    auto& animator = object.AddComponent<Engine::Animator>();
    // Unscaled time keeps the animation running when game time is slowed or stopped, as when a
    // popup opens over a paused game.
    animator.SetUpdateMode(Engine::AnimatorUpdateMode::Unscaled);
    animator.SetController(std::move(controller));
    return animator;
}

}  // namespace Tamberlo
