/*
 * Assembles the in-play display and its reusable elements in code: small helpers create anchored
 * or stretched child objects with images and labels, and the larger builders combine them and
 * store the resulting pointers in the controllers' fields. Sprites are looked up by name into an
 * Art value, and a missing one gives way to a plain shape or a font glyph. RegisterTemplates wraps
 * the task and caption builders in prefabs holding their own copies of what they need, while Build
 * registers these and then makes the fixed display under the canvas. The animation clips address
 * children by path, so object names and clip paths must change together.
 */
#include "content/hud/HudBuilder.h"

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "core/GameChannels.h"
#include "core/LevelTaskType.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/render/FontStyle.h"
#include "engine/ui/Image.h"
#include "engine/ui/ImageType.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "ui/game/hud/EndGameCoinHudController.h"
#include "ui/game/hud/EndPopupTaskUIController.h"
#include "ui/game/hud/FlipEffectUIController.h"
#include "ui/game/hud/GameCoinHudController.h"
#include "ui/game/hud/LevelTaskUIController.h"
#include "ui/game/hud/PopupTaskUIController.h"
#include "ui/game/hud/StartPopupTaskUIController.h"
#include "ui/game/hud/SurfaceUIController.h"
#include "ui/game/hud/TimeUI.h"

namespace Tamberlo {

namespace {

using Engine::GameObject;
using Engine::Image;
using Engine::Label;
using Engine::RectTransform;
using Engine::TextAnchor;

// Also tints the panel sprite when there is one; the alpha of 0.6 lets the game show through.
constexpr glm::vec4 kPanelColor{0.07f, 0.09f, 0.15f, 0.6f};
constexpr glm::vec4 kCoinColor{1.0f, 0.78f, 0.16f, 1.0f};
constexpr glm::vec4 kTextColor{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kIconColor{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kTickColor{0.3f, 0.86f, 0.36f, 1.0f};
constexpr glm::vec4 kCrossColor{0.95f, 0.3f, 0.25f, 1.0f};
constexpr glm::vec4 kAlertColor{1.0f, 0.3f, 0.25f, 1.0f};
constexpr glm::vec4 kBackFlipColor{1.0f, 0.62f, 0.2f, 1.0f};
constexpr glm::vec4 kFrontFlipColor{0.35f, 0.85f, 1.0f, 1.0f};

// Anchors are fractions of the parent's rectangle with y growing upwards, so a negative y offset
// from a top anchor moves down and a negative x offset from a right anchor moves left.
constexpr glm::vec2 kTopLeft{0.0f, 1.0f};
constexpr glm::vec2 kTop{0.5f, 1.0f};
constexpr glm::vec2 kTopRight{1.0f, 1.0f};
constexpr glm::vec2 kLeft{0.0f, 0.5f};
constexpr glm::vec2 kRight{1.0f, 0.5f};
constexpr glm::vec2 kCentre{0.5f, 0.5f};

// The children of these elements sit at fixed offsets chosen for these sizes, so a new size means
// checking the offsets in its builder too.
constexpr glm::vec2 kTaskElementSize{200.0f, 152.0f};
constexpr glm::vec2 kPopupTaskElementSize{700.0f, 200.0f};
constexpr glm::vec2 kTotalCoinsSize{360.0f, 120.0f};

// One row per episode. Build hands rows 0 to 3 to surfaceE01 to surfaceE04, so the order of the
// rows decides which field gets which band.
struct EpisodeLook {
    const char* objectName;
    const char* title;
    glm::vec4 color;
};

// The episode names are shown as they are in every language.
constexpr EpisodeLook kEpisodeLooks[] = {
    {"SurfaceE01", "YELLOWSTONE", {0.36f, 0.72f, 0.3f, 0.9f}},
    {"SurfaceE02", "ARIZONA", {0.86f, 0.42f, 0.2f, 0.9f}},
    {"SurfaceE03", "PARIS", {0.46f, 0.42f, 0.78f, 0.9f}},
    {"SurfaceE04", "MIAMI", {0.95f, 0.36f, 0.62f, 0.9f}},
};

// The art the display uses; a null sprite draws as a plain shape.
struct Art {
    const Engine::Sprite* taskIcons[9] = {};  // by LevelTaskType value
    const Engine::Sprite* panel = nullptr;
    const Engine::Sprite* tick = nullptr;
    const Engine::Sprite* cross = nullptr;
    const Engine::Sprite* coin = nullptr;

    // An empty lookup returns the default Art with null sprites; calling an empty std::function
    // would throw instead.
    static Art From(const HudBuilder::SpriteLookup& sprites) {
        Art art;
        if (!sprites)
            return art;
        // The position of a name is the LevelTaskType value it serves, because Icon indexes the
        // array by that value. A changed enum order needs the same change here.
        const char* icons[9] = {"task_empty",     "task_time",     "task_coins",
                                "task_cup",       "task_destroy",  "task_backflip",
                                "task_frontflip", "task_delivery", "task_police"};
        for (int i = 0; i < 9; ++i) art.taskIcons[i] = sprites(icons[i]);
        art.panel = sprites("ui_panel");
        art.tick = sprites("ui_tick");
        art.cross = sprites("ui_cross");
        art.coin = sprites("coin");
        return art;
    }
    // Does no range check: the type's value must lie in 0 to 8.
    const Engine::Sprite* Icon(LevelTaskType type) const { return taskIcons[static_cast<int>(type)]; }
};

// Nine-slice border of the panel art, sprite pixels.
constexpr glm::vec4 kPanelBorder{48.0f, 48.0f, 48.0f, 48.0f};

// Creates a child of fixed size whose pivot lies at position, measured from the anchor point. With
// the default centre pivot, a 300 wide element at x = -190 from the right edge spans -340 to -40.
GameObject& Element(GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                    glm::vec2 size, glm::vec2 pivot = kCentre) {
    GameObject& object = parent.scene().CreateGameObject(name);
    object.transform().SetParent(&parent.transform(), false);
    object.SetLayer(Engine::LayerMask::UI);
    RectTransform& rect = RectTransform::Of(object);
    rect.SetAnchors(anchor);
    rect.SetPivot(pivot);
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
    return object;
}

// Creates a child that stretches with its parent instead of having its own size, so it still fits
// after the parent is resized.
GameObject& Covering(GameObject& parent, const std::string& name) {
    GameObject& object = parent.scene().CreateGameObject(name);
    object.transform().SetParent(&parent.transform(), false);
    object.SetLayer(Engine::LayerMask::UI);
    RectTransform::Of(object).Stretch();
    return object;
}

Image& AddImage(GameObject& object, glm::vec4 color) {
    auto& image = object.AddComponent<Image>();
    image.SetColor(color);
    // Display only: taps go to the game's buttons beneath.
    image.SetRaycastTarget(false);
    // Suits icons; backgrounds that must fill their whole rectangle turn it off again, as Panel
    // and the episode bands do.
    image.SetPreserveAspect(true);
    return image;
}

// Wrapping is off, so a text stays on one line; the popup sentence switches it back on.
Label& AddLabel(GameObject& object, const std::string& text, float fontSize, TextAnchor alignment,
                glm::vec4 color = kTextColor, bool bold = true) {
    auto& label = object.AddComponent<Label>();
    label.SetText(text);
    label.SetFontSize(fontSize);
    label.SetAlignment(alignment);
    label.SetColor(color);
    label.SetFontStyle(bold ? Engine::FontStyle::Bold : Engine::FontStyle::Regular);
    label.SetWrap(false);
    return label;
}

// Callers add the panel before the other children, which places it first in child order.
GameObject& Panel(GameObject& parent, const Art& art) {
    GameObject& panel = Covering(parent, "Panel");
    Image& image = AddImage(panel, kPanelColor);
    image.SetPreserveAspect(false);
    // Slicing needs a sprite and its border; without art the image stays a flat rectangle in
    // kPanelColor.
    if (art.panel) {
        image.SetSprite(art.panel);
        image.SetType(Engine::ImageType::Sliced);
        image.SetSliceBorder(kPanelBorder);
    }
    return panel;
}

// "Collected" true pulses the badge until it turns false again, then the badge rests at its size.
std::shared_ptr<const Engine::AnimatorController> CollectedPulse(const std::string& badgePath) {
    // The resting clip has no length but still sets the scale to 1, so a pulse broken off at, say,
    // 1.2 does not leave the badge enlarged.
    auto rest = std::make_shared<Engine::AnimationClip>("CoinsIdle", 0.0f);
    rest->AddLocalScaleKey(badgePath, 0.0f, glm::vec3(1.0f));
    // The clip repeats while the bool holds. Its first and last keys are both 1, so one round
    // joins the next without a jump.
    auto pulse = std::make_shared<Engine::AnimationClip>("CoinsCollected", 0.2f, true);
    pulse->AddLocalScaleKey(badgePath, 0.0f, glm::vec3(1.0f));
    pulse->AddLocalScaleKey(badgePath, 0.1f, glm::vec3(1.25f));
    pulse->AddLocalScaleKey(badgePath, 0.2f, glm::vec3(1.0f));
    auto controller = std::make_shared<Engine::AnimatorController>();
    controller->AddBool("Collected");
    controller->AddState("Idle", rest);
    controller->AddState("Collected", pulse);
    controller->AddTransition("Idle", "Collected").WhenBool("Collected", true);
    controller->AddTransition("Collected", "Idle").WhenBool("Collected", false);
    return controller;
}

// "TimeAlert" makes the remaining time throb red three times.
std::shared_ptr<const Engine::AnimatorController> TimeAlertFlash() {
    // Both paths start at the object carrying the Animator and must match the names that
    // BuildLevelTaskElement gives the time group and its label.
    const std::string group = "TimeMode";
    const std::string text = "TimeMode/TimerText";
    auto flash = std::make_shared<Engine::AnimationClip>("TimeAlert", 1.5f);
    for (int i = 0; i < 3; ++i) {
        // The throbs start at 0, 0.5 and 1.0 s and last 0.5 s each, which fills the 1.5 s clip.
        // Where one ends and the next begins, both keys hold scale 1, so they agree.
        const float start = 0.5f * static_cast<float>(i);
        flash->AddLocalScaleKey(group, start, glm::vec3(1.0f));
        flash->AddLocalScaleKey(group, start + 0.2f, glm::vec3(1.3f));
        flash->AddLocalScaleKey(group, start + 0.5f, glm::vec3(1.0f));
        flash->AddColorKey(text, start, kAlertColor);
        // White is reached 0.05 s before the throb ends, which leaves a short gap before the next
        // red key. The last one, at 1.45 s, leaves the text white when the clip is over.
        flash->AddColorKey(text, start + 0.45f, kTextColor);
    }
    auto controller = std::make_shared<Engine::AnimatorController>();
    controller->AddTrigger("TimeAlert");
    // Idle has no clip and so restores nothing; it relies on the alert ending at scale 1 and in
    // the normal text colour.
    controller->AddState("Idle", nullptr);
    controller->AddState("TimeAlert", flash);
    controller->AddAnyStateTransition("TimeAlert").WhenTrigger("TimeAlert");
    controller->AddTransition("TimeAlert", "Idle").WhenClipEnds();
    return controller;
}

// Grows the caption from 0.4 past its size to 1.15 at 0.2 s, then settles at 1 by 0.35 s. The
// single state has no parameter or transition, so no code has to trigger it.
std::shared_ptr<const Engine::AnimatorController> CaptionPop() {
    auto pop = std::make_shared<Engine::AnimationClip>("FlipCaptionPop", 0.35f);
    pop->AddLocalScaleKey("", 0.0f, glm::vec3(0.4f));
    pop->AddLocalScaleKey("", 0.2f, glm::vec3(1.15f));
    pop->AddLocalScaleKey("", 0.35f, glm::vec3(1.0f));
    auto controller = std::make_shared<Engine::AnimatorController>();
    controller->AddState("Pop", pop);
    return controller;
}

// A tick or a cross: the art when there is some, else a glyph of the interface font.
GameObject& Mark(GameObject& parent, const char* name, const Engine::Sprite* sprite, const char* glyph,
                 glm::vec4 color, glm::vec2 anchor, glm::vec2 position, float size) {
    // The sprite is drawn untinted; color applies to the glyph alone. The glyph is a little
    // smaller than the box: a 48 mark gets a font size of 43.2.
    GameObject& mark = Element(parent, name, anchor, position, glm::vec2(size));
    if (sprite)
        AddImage(mark, kIconColor).SetSprite(sprite);
    else
        AddLabel(mark, glyph, size * 0.9f, TextAnchor::MiddleCenter, color);
    // Tick and cross are placed on the same spot by their callers, so both start hidden until a
    // result picks one.
    mark.SetActive(false);
    return mark;
}

GameObject& Tick(GameObject& parent, const Art& art, glm::vec2 anchor, glm::vec2 position, float size) {
    return Mark(parent, "Checked", art.tick, "\u2714", kTickColor, anchor, position, size);
}

GameObject& Cross(GameObject& parent, const Art& art, glm::vec2 anchor, glm::vec2 position, float size) {
    return Mark(parent, "Unchecked", art.cross, "\u2718", kCrossColor, anchor, position, size);
}

// The in-play and the popup task elements name their icons alike.
template <class TaskElement>
void SetTaskIcons(TaskElement& task, const Art& art) {
    // Works on any type with these field names; a field missing from one of the controllers shows
    // up as a compile error. Sprites absent from the art are passed on as null.
    task.icoCollectCoins = art.Icon(LevelTaskType::TASK_COLLECT_COINS);
    task.icoCollectEpisodeItem = art.Icon(LevelTaskType::TASK_COLLECT_EPISODE_ITEM);
    task.icoDestroy = art.Icon(LevelTaskType::TASK_DESTROY);
    task.icoEvoFrontFlip = art.Icon(LevelTaskType::TASK_EVO_FRONTFLIP);
    task.icoEvoBackFlip = art.Icon(LevelTaskType::TASK_EVO_BACKFLIP);
    task.icoSecureDelivery = art.Icon(LevelTaskType::TASK_SECURE_DELIVERY);
    task.icoTimeLimit = art.Icon(LevelTaskType::TASK_TIME_LIMIT);
    task.icoPoliceChase = art.Icon(LevelTaskType::TASK_POLICE_CHASE);
}

void SetIcons(LevelTaskUIController& task, const Art& art) { SetTaskIcons(task, art); }

// Chosen by overload for the start and end popup controllers alike, since both convert to
// PopupTaskUIController. The extra finish icon uses the picture of TASK_EMPTY.
void SetIcons(PopupTaskUIController& task, const Art& art) {
    SetTaskIcons(task, art);
    task.icoFinish = art.Icon(LevelTaskType::TASK_EMPTY);
}

// Fills the prefab's root: the children come first and their pointers go into the controller,
// which does not have to search for them.
void BuildLevelTaskElement(GameObject& root, const GameChannels& channels, const Art& art) {
    root.SetLayer(Engine::LayerMask::UI);
    RectTransform& rect = RectTransform::Of(root);
    rect.SetSizeDelta(kTaskElementSize);
    Panel(root, art);

    auto& task = root.AddComponent<LevelTaskUIController>();
    // The icon covers 10 to 94 below the top edge. The value line beneath covers 8 to 56 above the
    // bottom edge, and in a height of 152 that leaves 2 between them.
    GameObject& icon = Element(root, "TaskIcon", kTop, {0.0f, -52.0f}, {84.0f, 84.0f});
    task.taskImage = &AddImage(icon, kIconColor);

    GameObject& items = Element(root, "ItemsMode", {0.5f, 0.0f}, {0.0f, 32.0f}, {190.0f, 48.0f});
    GameObject& total = Covering(items, "TotalValue");
    task.totalValueText = &AddLabel(total, "0/0", 40.0f, TextAnchor::MiddleCenter);
    task.itemsMode = &items;

    // Takes exactly the rectangle of ItemsMode: a task shows either a count or a time there, and
    // the controller receives both groups.
    GameObject& timeGroup = Element(root, "TimeMode", {0.5f, 0.0f}, {0.0f, 32.0f}, {190.0f, 48.0f});
    GameObject& timer = Covering(timeGroup, "TimerText");
    task.timerText = &AddLabel(timer, "00:00", 40.0f, TextAnchor::MiddleCenter);
    task.timeMode = &timeGroup;

    task.checkedObject = &Tick(root, art, kTopRight, {-26.0f, -26.0f}, 48.0f);
    task.uncheckedObject = &Cross(root, art, kTopRight, {-26.0f, -26.0f}, 48.0f);
    SetIcons(task, art);

    // Sits on the root because the clip's paths begin at its child TimeMode.
    auto& animator = root.AddComponent<Engine::Animator>();
    animator.SetController(TimeAlertFlash());
    task.taskUIAnimator = &animator;

    // These come from the copy of the channels taken at registration, so channels replaced later
    // reach new elements only after registering again.
    task._itemCollectChannel = channels.itemCollect;
    task._destroyActionChannel = channels.destroyAction;
    task._evolutionChannel = channels.evolution;
}

// Shared by both flip directions, which differ in colour alone. The two labels start empty and are
// handed to the controller. In the height of 300 the text covers 5 to 155 from the top and the
// count 165 to 295.
void BuildFlipCaption(GameObject& root, glm::vec4 color) {
    root.SetLayer(Engine::LayerMask::UI);
    RectTransform::Of(root).SetSizeDelta({1000.0f, 300.0f});
    auto& caption = root.AddComponent<FlipEffectUIController>();
    GameObject& text = Element(root, "EffectText", kTop, {0.0f, -80.0f}, {1000.0f, 150.0f});
    caption.effectText = &AddLabel(text, "", 110.0f, TextAnchor::MiddleCenter, color);
    GameObject& count = Element(root, "FlipCount", {0.5f, 0.0f}, {0.0f, 70.0f}, {400.0f, 130.0f});
    caption.flipCountText = &AddLabel(count, "", 100.0f, TextAnchor::MiddleCenter);
    root.AddComponent<Engine::Animator>().SetController(CaptionPop());
}

// The popups size the element and its sentence by the number of tasks; the icon sits at the left
// edge, centred on x = 70 as the one-task layout places it.
template <class Controller>
Controller& BuildPopupTaskElement(GameObject& root, const Art& art) {
    root.SetLayer(Engine::LayerMask::UI);
    RectTransform::Of(root).SetSizeDelta(kPopupTaskElementSize);
    auto& task = root.AddComponent<Controller>();
    GameObject& icon = Element(root, "TaskIcon", kLeft, {70.0f, 0.0f}, {90.0f, 90.0f});
    task.taskImage = &AddImage(icon, kIconColor);
    GameObject& text = Covering(root, "TaskText");
    RectTransform& textRect = RectTransform::Of(text);
    // Keeps the sentence clear of both sides: the icon ends at x = 115 and the result mark starts
    // 80 from the right edge. At a width of 700 the text gets 440, and it follows the element when
    // that is resized.
    textRect.SetOffsetMin({170.0f, 0.0f});
    textRect.SetOffsetMax({-90.0f, 0.0f});
    Label& label = AddLabel(text, "", 50.0f, TextAnchor::MiddleLeft, kTextColor, false);
    // A task sentence can be longer than one line, unlike the other labels.
    label.SetWrap(true);
    task.taskText = &label;
    // Overload resolution picks the popup version, so the finish icon is set as well.
    SetIcons(task, art);
    return task;
}

void BuildStartPopupTaskElement(GameObject& root, const Art& art) {
    BuildPopupTaskElement<StartPopupTaskUIController>(root, art);
}

// Adds the result marks to the common layout; the start popup's element goes without them because
// no result exists yet.
void BuildEndPopupTaskElement(GameObject& root, const Art& art) {
    auto& task = BuildPopupTaskElement<EndPopupTaskUIController>(root, art);
    task.checkedObject = &Tick(root, art, kRight, {-45.0f, 0.0f}, 70.0f);
    task.uncheckedObject = &Cross(root, art, kRight, {-45.0f, 0.0f}, 70.0f);
}

// Keeps the name CoinBadge with or without art, because the pulse finds the badge by that name.
// Without the coin sprite, a "$" at 0.7 of the badge size is laid over a gold shape and scales
// along as its child.
GameObject& CoinBadge(GameObject& parent, const Art& art, glm::vec2 anchor, glm::vec2 position, float size) {
    GameObject& badge = Element(parent, "CoinBadge", anchor, position, glm::vec2(size));
    if (art.coin) {
        AddImage(badge, kIconColor).SetSprite(art.coin);
        return badge;
    }
    AddImage(badge, kCoinColor);
    GameObject& mark = Covering(badge, "CoinMark");
    AddLabel(mark, "$", size * 0.7f, TextAnchor::MiddleCenter, {0.55f, 0.36f, 0.02f, 1.0f});
    return badge;
}

}  // namespace

// The builders capture art and channels by value, so they do not depend on the arguments of this
// call. The sprites themselves are held as plain pointers and must outlive the registered
// templates.
HudBuilder::Templates HudBuilder::RegisterTemplates(Engine::Resources& resources,
                                                    const GameChannels& channels, SpriteLookup sprites) {
    const Art art = Art::From(sprites);
    Templates templates;
    templates.levelTaskUI = &resources.Register(
        std::string(kLevelTaskUIPath), Engine::Prefab("LevelTaskUI", [channels, art](GameObject& root) {
            BuildLevelTaskElement(root, channels, art);
        }));
    templates.backFlipEffect = &resources.Register(
        std::string(kBackFlipEffectPath),
        Engine::Prefab("BackFlipEffect", [](GameObject& root) { BuildFlipCaption(root, kBackFlipColor); }));
    templates.frontFlipEffect = &resources.Register(
        std::string(kFrontFlipEffectPath),
        Engine::Prefab("FrontFlipEffect", [](GameObject& root) { BuildFlipCaption(root, kFrontFlipColor); }));
    templates.startPopupTaskUI = &resources.Register(
        std::string(kStartPopupTaskUIPath), Engine::Prefab("StartPopupTaskUI", [art](GameObject& root) {
            BuildStartPopupTaskElement(root, art);
        }));
    templates.endPopupTaskUI = &resources.Register(
        std::string(kEndPopupTaskUIPath),
        Engine::Prefab("EndPopupTaskUI", [art](GameObject& root) { BuildEndPopupTaskElement(root, art); }));
    return templates;
}

// Returns plain pointers into the scene and the resources; the Hud owns none of what it points to.
HudBuilder::Hud HudBuilder::Build(GameObject& canvasRoot, const GameChannels& channels,
                                  SpriteLookup sprites) {
    const Art art = Art::From(sprites);
    Hud hud;
    hud.templates = RegisterTemplates(canvasRoot.runtime().resources(), channels, sprites);

    GameObject& root = canvasRoot.scene().CreateGameObject("Hud");
    // Built switched off so that every authored field is in place before the behaviours start.
    root.SetActive(false);
    root.transform().SetParent(&canvasRoot.transform(), false);
    root.SetLayer(Engine::LayerMask::UI);
    RectTransform::Of(root).Stretch();
    hud.root = &root;

    // The band's top edge lies at -140, just below the coin counter, whose bottom edge is at -80 -
    // 55 = -135. Moving one means moving the other.
    GameObject& surface = Element(root, "Surface", kTopRight, {-190.0f, -162.0f}, {300.0f, 44.0f});
    auto& decoration = surface.AddComponent<SurfaceUIController>();
    GameObject* surfaces[4] = {};
    for (int i = 0; i < 4; ++i) {
        const EpisodeLook& look = kEpisodeLooks[i];
        // The four bands fill the same rectangle, and the controller gets each in a field of its
        // own.
        GameObject& band = Covering(surface, look.objectName);
        AddImage(band, look.color).SetPreserveAspect(false);
        GameObject& title = Covering(band, "Title");
        AddLabel(title, look.title, 30.0f, TextAnchor::MiddleCenter);
        surfaces[i] = &band;
    }
    decoration.surfaceE01 = surfaces[0];
    decoration.surfaceE02 = surfaces[1];
    decoration.surfaceE03 = surfaces[2];
    decoration.surfaceE04 = surfaces[3];
    hud.surface = &decoration;

    GameObject& coins = Element(root, "CoinCounter", kTopRight, {-190.0f, -80.0f}, {300.0f, 110.0f});
    Panel(coins, art);
    CoinBadge(coins, art, kLeft, {60.0f, 0.0f}, 80.0f);
    // The badge covers x = 20 to 100 and the value 110 to 290 of the 300 wide panel. The number is
    // right-aligned, so further digits grow towards the badge.
    GameObject& coinsValue = Element(coins, "CoinsValue", kRight, {-100.0f, 0.0f}, {180.0f, 100.0f});
    auto& counter = coins.AddComponent<GameCoinHudController>();
    counter.coinsValueText = &AddLabel(coinsValue, "0", 64.0f, TextAnchor::MiddleRight);
    auto& coinsAnimator = coins.AddComponent<Engine::Animator>();
    // The path is relative to the counter object, whose direct child the badge is.
    coinsAnimator.SetController(CollectedPulse("CoinBadge"));
    counter.coinsAnimator = &coinsAnimator;
    counter._itemCollectChannel = channels.itemCollect;
    hud.coinCounter = &counter;

    GameObject& clock = Element(root, "Clock", kTop, {0.0f, -70.0f}, {240.0f, 96.0f});
    Panel(clock, art);
    GameObject& clockText = Covering(clock, "ClockText");
    auto& timeUI = clock.AddComponent<TimeUI>();
    timeUI.clock = true;
    timeUI.clockText = &AddLabel(clockText, "00:00", 60.0f, TextAnchor::MiddleCenter);
    hud.clock = &clock;
    hud.timeUI = &timeUI;

    // With a top-left pivot the position is the grid's corner, 30 in and 190 down. The height of
    // 480 holds three task elements: 3 x 152 plus two gaps of 8 make 472.
    GameObject& grid = Element(root, "TasksGrid", kTopLeft, {30.0f, -190.0f}, {200.0f, 480.0f}, kTopLeft);
    auto& layout = grid.AddComponent<Engine::VerticalLayoutGroup>();
    layout.SetSpacing(8.0f);
    layout.SetChildAlignment(TextAnchor::UpperLeft);
    hud.tasksGrid = &grid.transform();

    // Has the size of a flip caption, 1000 x 300, and stays empty here.
    GameObject& effects = Element(root, "EffectsAnchor", kCentre, {0.0f, 0.0f}, {1000.0f, 300.0f});
    hud.effectsAnchor = &RectTransform::Of(effects);

    // Must come after the last field is wired; activating earlier would let behaviours start with
    // null pointers.
    root.SetActive(true);
    return hud;
}

// Dresses an object the caller already has, so call it once per object: a second call would add
// another panel, badge and controller. The badge ends at x = 108 and the value starts at 130 of
// the 360 width.
EndGameCoinHudController& HudBuilder::BuildEndGameCoins(GameObject& totalCoins, const SpriteLookup& sprites) {
    const Art art = Art::From(sprites);
    totalCoins.SetLayer(Engine::LayerMask::UI);
    RectTransform::Of(totalCoins).SetSizeDelta(kTotalCoinsSize);
    Panel(totalCoins, art);
    CoinBadge(totalCoins, art, kLeft, {64.0f, 0.0f}, 88.0f);
    GameObject& value = Element(totalCoins, "CoinsValue", kRight, {-120.0f, 0.0f}, {220.0f, 110.0f});
    auto& total = totalCoins.AddComponent<EndGameCoinHudController>();
    total.coinsValueText = &AddLabel(value, "0", 68.0f, TextAnchor::MiddleRight);
    totalCoins.AddComponent<Engine::Animator>().SetController(CollectedPulse("CoinBadge"));
    return total;
}

}  // namespace Tamberlo
