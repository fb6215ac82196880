/*
 * Builds menu UI in layers: one call creates a child object with its rectangle, the next puts an
 * image or label on it, and MakeButton adds the press animation and click handling. IconButton and
 * TextButton run these steps in one go. A visible image has to be added before MakeButton, which
 * puts a transparent one on any object that has none.
 */
#include "content/menu/MenuWidgets.h"

#include "content/menu/MenuArt.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Scene.h"
#include "engine/render/FontStyle.h"
#include "engine/ui/Image.h"
#include "engine/ui/ImageType.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "ui/menu/AnimatedButton.h"

namespace Tamberlo {

using Engine::GameObject;

GameObject& MenuWidgets::Element(GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                                 glm::vec2 size, glm::vec2 pivot) {
    GameObject& object = parent.scene().CreateGameObject(name);
    object.transform().SetParent(&parent.transform(), false);
    object.SetLayer(Engine::LayerMask::UI);
    Engine::RectTransform& rect = Engine::RectTransform::Of(object);
    // The rectangle hangs from a single anchor point, so size is its full width and height. With
    // anchor and pivot {1, 1} and position {-40, -180}, its top right corner lies 40 units left of
    // and 180 below the parent's top right corner.
    rect.SetAnchors(anchor);
    rect.SetPivot(pivot);
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
    return object;
}

GameObject& MenuWidgets::Covering(GameObject& parent, const std::string& name) {
    GameObject& object = parent.scene().CreateGameObject(name);
    object.transform().SetParent(&parent.transform(), false);
    object.SetLayer(Engine::LayerMask::UI);
    // Stretch() supplies the whole rectangle, so no size is passed. A caller may still shift it
    // afterwards, as TextButton does with its caption.
    Engine::RectTransform::Of(object).Stretch();
    return object;
}

Engine::Image& MenuWidgets::Picture(GameObject& object, const Engine::Sprite* sprite, glm::vec4 color,
                                    bool touchTarget) {
    auto& image = object.AddComponent<Engine::Image>();
    image.SetSprite(sprite);
    image.SetColor(color);
    image.SetPreserveAspect(true);
    // Written for false as well as true, so the result never depends on the default of Image.
    // MakeButton later turns it on for the images of a button.
    image.SetRaycastTarget(touchTarget);
    return image;
}

Engine::Image& MenuWidgets::Sliced(GameObject& object, const Engine::Sprite* sprite, glm::vec4 border,
                                   glm::vec4 color, bool touchTarget) {
    auto& image = object.AddComponent<Engine::Image>();
    image.SetSprite(sprite);
    image.SetColor(color);
    image.SetRaycastTarget(touchTarget);
    // Without a sprite there is nothing to slice: the image keeps its default type and border is
    // ignored, while the colour still applies.
    if (sprite) {
        image.SetType(Engine::ImageType::Sliced);
        image.SetSliceBorder(border);
    }
    return image;
}

Engine::Label& MenuWidgets::Text(GameObject& object, const std::string& text, float fontSize, glm::vec4 color,
                                 Engine::TextAnchor alignment, bool bold) {
    auto& label = object.AddComponent<Engine::Label>();
    label.SetText(text);
    label.SetFontSize(fontSize);
    label.SetColor(color);
    label.SetAlignment(alignment);
    label.SetFontStyle(bold ? Engine::FontStyle::Bold : Engine::FontStyle::Regular);
    label.SetWrap(false);
    return label;
}

// Starts from the single-line label of Text, in regular weight and centred, then turns wrapping
// back on, so changes to Text reach paragraphs too.
Engine::Label& MenuWidgets::Paragraph(GameObject& object, const std::string& text, float fontSize, glm::vec4 color) {
    Engine::Label& label = Text(object, text, fontSize, color, Engine::TextAnchor::MiddleCenter, false);
    label.SetWrap(true);
    return label;
}

// Each call builds a fresh clip and controller, so buttons share no animation data. The trigger
// leads to "Pressed" from any state, and the end of the clip leads back to "Idle".
std::shared_ptr<const Engine::AnimatorController> MenuWidgets::PressController() {
    auto punch = std::make_shared<Engine::AnimationClip>("Pressed", kPressSeconds);
    // The keys scale the button about its normal size: one 130 units wide shrinks to about 112 at
    // 0.07 s, swells to about 138 at 0.16 s and is back at 130 at 0.22 s. The last key must stay
    // 1, because "Idle" has no clip that would restore the size.
    punch->AddLocalScaleKey("", 0.0f, glm::vec3(1.0f));
    punch->AddLocalScaleKey("", 0.07f, glm::vec3(0.86f, 0.86f, 1.0f));
    punch->AddLocalScaleKey("", 0.16f, glm::vec3(1.06f, 1.06f, 1.0f));
    punch->AddLocalScaleKey("", kPressSeconds, glm::vec3(1.0f));
    auto controller = std::make_shared<Engine::AnimatorController>();
    controller->AddTrigger("Pressed");
    controller->AddState("Idle", nullptr);
    controller->AddState("Pressed", punch);
    controller->AddAnyStateTransition("Pressed").WhenTrigger("Pressed");
    controller->AddTransition("Pressed", "Idle").WhenClipEnds();
    return controller;
}

AnimatedButton& MenuWidgets::MakeButton(GameObject& object, std::function<void()> onClick) {
    if (!object.GetComponent<Engine::Image>()) {
        // An invisible touch target over the whole rectangle.
        auto& target = object.AddComponent<Engine::Image>();
        target.SetColor(glm::vec4(0.0f));
    }
    // Picture and Sliced leave touches off by default, so every image found on the object is
    // switched on here, whichever way it was made.
    for (Engine::Image* image : object.GetComponents<Engine::Image>()) image->SetRaycastTarget(true);
    auto& animator = object.AddComponent<Engine::Animator>();
    animator.SetController(PressController());
    // Unscaled time keeps the press animation running at normal speed while game time is slowed or
    // stopped.
    animator.SetUpdateMode(Engine::AnimatorUpdateMode::Unscaled);
    auto& button = object.AddComponent<AnimatedButton>();
    // An empty callback is not registered, since calling an empty std::function throws. TextButton
    // relies on this: it passes none, and its caller adds a listener to the returned button.
    if (onClick) button.onClick().AddListener(std::move(onClick));
    return button;
}

AnimatedButton& MenuWidgets::IconButton(GameObject& parent, const std::string& name, glm::vec2 anchor,
                                        glm::vec2 position, float size, const Engine::Sprite* icon,
                                        std::function<void()> onClick) {
    GameObject& object = Element(parent, name, anchor, position, {size, size});
    // The icon itself is the touch target, so MakeButton finds an image and adds no transparent
    // one.
    Picture(object, icon, glm::vec4(1.0f), true);
    return MakeButton(object, std::move(onClick));
}

AnimatedButton& MenuWidgets::TextButton(GameObject& parent, const std::string& name, glm::vec2 anchor,
                                        glm::vec2 position, glm::vec2 size, const Engine::Sprite* sprite,
                                        const std::string& caption, glm::vec4 tint, float fontSize) {
    GameObject& object = Element(parent, name, anchor, position, size);
    Sliced(object, sprite, MenuArt::kButtonBorder, tint, true);
    // The caption is a child of the button, so the press animation scales it together with the
    // background. Its text is shown as given; translating it is up to the caller.
    GameObject& text = Covering(object, "Caption");
    // The caption sits a little above the middle, clear of the button's lower shade.
    Engine::RectTransform::Of(text).SetAnchoredPosition({0.0f, 4.0f});
    Text(text, caption, fontSize, kWhite);
    return MakeButton(object, {});
}

}  // namespace Tamberlo
