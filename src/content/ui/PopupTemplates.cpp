/*
 * Registers the popups as prefabs, each holding a function that fills a root object when a popup
 * is made. Register first obtains the task element templates from HudBuilder, because the start,
 * win and lose builders keep pointers to them. Each builder calls PopupRoot for the common shell,
 * adds labels, pictures and buttons to the window through UiFactory, and stores pointers to those
 * parts in the popup's fields. The win and lose builders also pass through BuildEndGamePopup.
 * Control comes back through the Handler closures, which are bound to the buttons and resolve the
 * popup anew at each call.
 */
#include "content/ui/PopupTemplates.h"

#include <string>

#include <glm/glm.hpp>

#include "content/hud/HudBuilder.h"
#include "content/ui/UiAnimations.h"
#include "content/ui/UiFactory.h"
#include "content/ui/UiSprites.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "presentation/SpriteSwapper.h"
#include "shell/AlertPopup.h"
#include "shell/GameScene.h"
#include "ui/game/popups/CupCollectedPopup.h"
#include "ui/game/popups/LosePopup.h"
#include "ui/game/popups/PausePopup.h"
#include "ui/game/popups/StartGamePopup.h"
#include "ui/game/popups/WinPopup.h"
#include "ui/menu/AnimatedButton.h"

namespace Tamberlo {

namespace {

using Engine::GameObject;
using Engine::TextAnchor;

// Anchors are fractions of the parent's rectangle, with y growing upwards. An element on kTop
// therefore needs a negative y to lie inside the window, and one on kBottom a positive y.
constexpr glm::vec2 kCentre{0.5f, 0.5f};
constexpr glm::vec2 kTop{0.5f, 1.0f};
constexpr glm::vec2 kBottom{0.5f, 0.0f};
// Both sizes share the height 150, which is the shorter side, so UiFactory::Button gives their
// icons the same edge: 150 * 0.62 = 93.
constexpr glm::vec2 kMainButtonSize{300.0f, 150.0f};
constexpr glm::vec2 kButtonSize{190.0f, 150.0f};

// Calls a handler of the popup only while the popup is alive.
template <class P>
std::function<void()> Handler(P& popup, void (P::*method)()) {
    // The Ref and the method pointer are captured by value, so the closure can be stored in a
    // button or in onOpen long after this call has returned. A raw reference to the popup would
    // dangle there once the popup is destroyed.
    return [ref = Engine::Ref<P>(&popup), method] {
        if (P* p = ref.get()) (p->*method)();
    };
}

// What every popup has: a root covering the canvas that fades and scales as one, the popup
// behaviour, its real-time animator, and the window in the middle.
template <class P>
P& PopupRoot(GameObject& root, glm::vec2 windowSize, GameObject*& window) {
    // The window parameter is an output: callers pass a null pointer and may use it only after
    // this function returns. Everything they then build hangs below the root, so it scales and
    // fades with it.
    root.SetLayer(Engine::LayerMask::UI);
    Engine::RectTransform::Of(root).Stretch();
    // The PopupWindow clips key alpha on the root, and this group is what carries that alpha to
    // the whole popup. Without it the window and its contents would not fade together.
    root.AddComponent<Engine::CanvasGroup>();
    auto& popup = root.AddComponent<P>();
    UiFactory::RealtimeAnimator(root, UiAnimations::PopupWindow());
    window = &UiFactory::Element(root, "Window", kCentre, {0.0f, 0.0f}, windowSize);
    UiFactory::Panel(*window, UiFactory::kWindowColor);
    return popup;
}

// The object is named after the term, so "paused" gives "pausedHeading". Its position is measured
// from the middle of the parent's top edge.
GameObject& Heading(GameObject& parent, std::string_view term, glm::vec2 position, glm::vec2 size, float fontSize) {
    GameObject& object = UiFactory::Element(parent, std::string(term) + "Heading", kTop, position, size);
    UiFactory::TranslatedLabel(object, term, fontSize, TextAnchor::MiddleCenter, UiFactory::kHeadingColor);
    return object;
}

// Makes an inset panel with a translated text inside. The panel object is returned, not the label,
// so whoever holds it can show, hide or move both together.
GameObject& Caption(GameObject& parent, const std::string& name, std::string_view term, glm::vec2 position,
                    glm::vec2 size) {
    GameObject& object = UiFactory::Element(parent, name, kCentre, position, size);
    UiFactory::Panel(object, UiFactory::kInsetColor);
    // Taking 40 off each dimension leaves a margin of 20 on each side: a caption of 620 x 190 gets
    // a text area of 580 x 150.
    GameObject& text = UiFactory::Element(object, "Text", kCentre, {0.0f, 0.0f}, size - glm::vec2(40.0f));
    UiFactory::TranslatedLabel(text, term, 38.0f, TextAnchor::MiddleCenter);
    return object;
}

// Makes an empty list whose rows are to be added later. The layout group stacks its children, and
// UpperCenter keeps a short list at the top edge, close to the heading, instead of in the middle.
Engine::RectTransform& TaskGrid(GameObject& parent, glm::vec2 position, glm::vec2 size) {
    GameObject& grid = UiFactory::Element(parent, "TasksGrid", kCentre, position, size);
    auto& layout = grid.AddComponent<Engine::VerticalLayoutGroup>();
    layout.SetChildAlignment(TextAnchor::UpperCenter);
    return Engine::RectTransform::Of(grid);
}

// The Twinkle clip keys scale and rotation but no colour, so the tint given here stays as it is
// while the sparkle plays.
GameObject& Sparkle(GameObject& parent, const std::string& name, glm::vec2 position, float size, glm::vec4 color) {
    GameObject& object = UiFactory::Element(parent, name, kCentre, position, glm::vec2(size));
    UiFactory::Picture(object, "sparkle", color);
    UiFactory::RealtimeAnimator(object, UiAnimations::Twinkle());
    return object;
}

// The task template is borrowed, not copied: the popup keeps the pointer in
// startPopupTaskUIPrefab, so the template has to outlive the popup.
void BuildStartGamePopup(GameObject& root, const Engine::Prefab* taskTemplate) {
    GameObject* window = nullptr;
    auto& popup = PopupRoot<StartGamePopup>(root, {1500.0f, 880.0f}, window);

    GameObject& title = UiFactory::Element(*window, "LevelTitle", kTop, {-120.0f, -80.0f}, {360.0f, 110.0f});
    UiFactory::TranslatedLabel(title, "level", 64.0f, TextAnchor::MiddleRight, UiFactory::kHeadingColor);
    GameObject& number = UiFactory::Element(*window, "LevelNum", kTop, {185.0f, -80.0f}, {220.0f, 110.0f});
    // The level is not known while the template is built, so the label starts empty and the popup
    // receives a pointer to fill it in.
    popup.levelNumText = &UiFactory::PlainLabel(number, "", 88.0f, TextAnchor::MiddleLeft, UiFactory::kHeadingColor);

    GameObject& preview = UiFactory::Element(*window, "VehiclePreview", kCentre, {-370.0f, 170.0f}, {620.0f, 280.0f});
    UiFactory::Panel(preview, UiFactory::kInsetColor);
    popup.popupImageTransform = &Engine::RectTransform::Of(preview);

    // The two vehicle captions share one rectangle, and the two tutorial captions share another.
    // Taking positions as centres, the vehicle captions span y -210 to -20 and the tutorial
    // captions -210 to 30. The tutorial ones thus keep the same lower edge and reach up exactly to
    // the preview, whose lower edge is 170 - 140 = 30.
    const glm::vec2 captionPosition{-370.0f, -115.0f};
    const glm::vec2 captionSize{620.0f, 190.0f};
    popup.vehicleText = &Caption(*window, "VehicleText", "vehicle_caption", captionPosition, captionSize);
    popup.vehicleTextForDelivery =
        &Caption(*window, "VehicleTextForDelivery", "vehicle_caption_delivery", captionPosition, captionSize);
    const glm::vec2 tutorialPosition{-370.0f, -90.0f};
    const glm::vec2 tutorialSize{620.0f, 240.0f};
    popup.tutorial = &Caption(*window, "Tutorial", "tutorial_first_level", tutorialPosition, tutorialSize);
    popup.tutorialDelivery = &Caption(*window, "TutorialDelivery", "tutorial_delivery", tutorialPosition, tutorialSize);

    // The heading sits at (0, 90) of its anchor with one task and moves down to (0, 70) with more.
    GameObject& goals = UiFactory::Element(*window, "Goals", kCentre, {370.0f, 40.0f}, {720.0f, 620.0f});
    GameObject& headingAnchor = UiFactory::Element(goals, "GoalsAnchor", kCentre, {0.0f, 30.0f}, {700.0f, 80.0f});
    GameObject& goalsHeading = UiFactory::Element(headingAnchor, "GoalsText", kCentre, {0.0f, 90.0f}, {700.0f, 80.0f});
    popup.goalsText =
        &UiFactory::TranslatedLabel(goalsHeading, "goals", 52.0f, TextAnchor::MiddleCenter, UiFactory::kHeadingColor);
    // The grid spans y -250 to 50 inside Goals. The heading, 80 high, is centred at 30 + 90 = 120
    // with one task, so its lower edge is at 80; moved down to 70 that edge is at 60. Both places
    // stay clear of the first row, so change these numbers together.
    popup.tasksGridTransform = &TaskGrid(goals, {0.0f, -100.0f}, {700.0f, 300.0f});
    popup.startPopupTaskUIPrefab = taskTemplate;

    GameObject& buttons = UiFactory::Element(*window, "Buttons", kBottom, {0.0f, 110.0f}, {1400.0f, 160.0f});
    // The popup gets the container, so the two buttons can be moved or hidden as one. Their
    // positions are relative to its centre, not to the window.
    popup.buttons = &buttons;
    UiFactory::Button(buttons, "MenuButton", kCentre, {-260.0f, 0.0f}, kButtonSize, UiFactory::kPlainColor,
                      "icon_menu", Handler(popup, &StartGamePopup::OnMenuButtonPressed));
    UiFactory::Button(buttons, "PlayButton", kCentre, {370.0f, 0.0f}, kMainButtonSize, UiFactory::kGoColor,
                      "icon_play", Handler(popup, &StartGamePopup::OnPlayButtonPressed));
}

// Makes a button whose picture flips between two sprites. The swapper has to sit on the object
// that carries the picture, and that object differs with the artwork. Only `on` is examined to
// choose the layout, so `off` needs to be a picture of the same kind.
SpriteSwapper& Switch(GameObject& parent, const std::string& name, glm::vec2 position, std::string_view on,
                      std::string_view off, std::function<void()> toggle) {
    Engine::AssetRegistry& assets = parent.runtime().assets();
    const bool wholeButton = UiSprites::IsWholeButton(assets, on);
    // With whole-button artwork the name goes to Button, which puts it on the button's own image.
    // Otherwise an empty name is passed and Button adds no icon, because this function needs a
    // pointer to the icon and Button does not return one. The empty callback adds no listener; the
    // real ones are attached below.
    AnimatedButton& button = UiFactory::Button(parent, name, kCentre, position, {170.0f, 170.0f},
                                               UiFactory::kInsetColor, wholeButton ? on : "", {});
    GameObject* icon = &button.gameObject();
    if (!wholeButton) {
        // The icon is made here with an edge of 110 inside a button of 170. Picture turns its
        // raycast target off, so a click on the icon still reaches the button beneath it.
        icon = &UiFactory::Element(button.gameObject(), "Icon", kCentre, {0.0f, 0.0f}, {110.0f, 110.0f});
        UiFactory::Picture(*icon, on);
    }
    // Both branches have already put the `on` sprite on this object's image, so a new switch
    // starts out showing the enabled state. Returning the swapper lets the popup correct that if
    // the setting is off.
    auto& swapper = icon->AddComponent<SpriteSwapper>();
    swapper.enabledSprite = UiSprites::Get(assets, on);
    swapper.disabledSprite = UiSprites::Get(assets, off);
    button.onClick().AddListener(std::move(toggle));
    // The flip is a second listener, separate from the toggle. It holds a Ref because the swapper
    // may sit on a child object that could be gone while the button still exists.
    button.onClick().AddListener([ref = Engine::Ref<SpriteSwapper>(&swapper)] {
        if (SpriteSwapper* s = ref.get()) s->SwapSprite();
    });
    return swapper;
}

void BuildPausePopup(GameObject& root) {
    GameObject* window = nullptr;
    auto& popup = PopupRoot<PausePopup>(root, {900.0f, 700.0f}, window);
    Heading(*window, "paused", {0.0f, -90.0f}, {800.0f, 120.0f}, 72.0f);
    popup._soundSpriteSwapper = &Switch(*window, "SoundButton", {-110.0f, 40.0f}, "icon_sound_on", "icon_sound_off",
                                        Handler(popup, &PausePopup::ToggleSound));
    popup._musicSpriteSwapper = &Switch(*window, "MusicButton", {110.0f, 40.0f}, "icon_music_on", "icon_music_off",
                                        Handler(popup, &PausePopup::ToggleMusic));
    UiFactory::Button(*window, "MenuButton", kBottom, {-200.0f, 120.0f}, kButtonSize, UiFactory::kPlainColor,
                      "icon_menu", Handler(popup, &PausePopup::OnMenuButtonPressed));
    UiFactory::Button(*window, "PlayButton", kBottom, {130.0f, 120.0f}, kMainButtonSize, UiFactory::kGoColor,
                      "icon_play", Handler(popup, &PausePopup::OnPlayButtonPressed));
    // The handler is stored rather than called, since the popup is still being built at this
    // point. It joins the list of things to run on opening, after both swapper fields have been
    // set.
    popup.onOpen.push_back(Handler(popup, &PausePopup::OnPopupOpen));
}

void BuildCupCollectedPopup(GameObject& root) {
    GameObject* window = nullptr;
    auto& popup = PopupRoot<CupCollectedPopup>(root, {760.0f, 620.0f}, window);
    Engine::AssetRegistry& assets = root.runtime().assets();
    Heading(*window, "cup_collected", {0.0f, -80.0f}, {700.0f, 110.0f}, 60.0f);
    GameObject& cup = UiFactory::Element(*window, "Cup", kCentre, {0.0f, -20.0f}, {260.0f, 300.0f});
    // The gold cup and the first emblem only fill the images for now. The popup also receives each
    // variant's sprite below, so it can change the pictures without looking up assets itself.
    popup.cupImage = &UiFactory::Picture(cup, "cup_gold");
    GameObject& emblem = UiFactory::Element(*window, "Emblem", kCentre, {190.0f, -150.0f}, {150.0f, 150.0f});
    popup.icoImage = &UiFactory::Picture(emblem, "emblem_e01");
    popup.cupBronze = UiSprites::Get(assets, "cup_bronze");
    popup.cupSilver = UiSprites::Get(assets, "cup_silver");
    popup.cupGold = UiSprites::Get(assets, "cup_gold");
    popup.icoE01 = UiSprites::Get(assets, "emblem_e01");
    popup.icoE02 = UiSprites::Get(assets, "emblem_e02");
    popup.icoE03 = UiSprites::Get(assets, "emblem_e03");
    popup.icoE04 = UiSprites::Get(assets, "emblem_e04");
    const glm::vec4 gold{1.0f, 0.9f, 0.45f, 1.0f};
    // The sparkles are children of the window, not of the cup, so changing the cup's scale or
    // visibility leaves them untouched.
    popup.particles = {&Sparkle(*window, "Particles1", {-190.0f, 60.0f}, 90.0f, gold),
                       &Sparkle(*window, "Particles2", {200.0f, 110.0f}, 70.0f, gold),
                       &Sparkle(*window, "Particles3", {-150.0f, -170.0f}, 60.0f, gold)};
}

// What both end popups share: level block, saved-coins total, result list and the buttons.
void BuildEndGamePopup(EndGamePopup& popup, GameObject& window, const Engine::Prefab* resultTemplate) {
    // Taking the base class lets the win and lose builders share this block. It writes only fields
    // of EndGamePopup; the derived popups' own fields are set by their builders.
    GameObject& summary = UiFactory::Element(window, "Summary", kCentre, {-360.0f, -60.0f}, {680.0f, 300.0f});
    GameObject& levelBlock = UiFactory::Element(summary, "LevelText", kCentre, {0.0f, -100.0f}, {320.0f, 120.0f});
    UiFactory::Panel(levelBlock, UiFactory::kInsetColor);
    GameObject& levelTitle = UiFactory::Element(levelBlock, "Title", kCentre, {-60.0f, 0.0f}, {190.0f, 100.0f});
    UiFactory::TranslatedLabel(levelTitle, "level", 44.0f, TextAnchor::MiddleRight);
    GameObject& levelNum = UiFactory::Element(levelBlock, "LevelNum", kCentre, {100.0f, 0.0f}, {110.0f, 100.0f});
    popup.levelNumText = &UiFactory::PlainLabel(levelNum, "", 64.0f, TextAnchor::MiddleLeft, UiFactory::kHeadingColor);
    popup.levelText = &levelBlock;

    GameObject& total = UiFactory::Element(summary, "TotalCoins", kCentre, {160.0f, -100.0f}, {360.0f, 120.0f});
    HudBuilder::BuildEndGameCoins(total, UiSprites::LibraryLookup(total.runtime().assets()));
    popup.totalCoins = &total;
    // Element adds no animator, so the one looked up here has to come from BuildEndGameCoins. This
    // line must stay after that call.
    popup._totalCoinsAnimator = total.GetComponent<Engine::Animator>();

    // The heading sits at (0, 60) of its anchor for three or four results and moves to (0, 0), just
    // above the shorter list, for one or two.
    GameObject& goals = UiFactory::Element(window, "Goals", kCentre, {360.0f, 60.0f}, {720.0f, 560.0f});
    GameObject& headingAnchor = UiFactory::Element(goals, "GoalsAnchor", kCentre, {0.0f, 170.0f}, {700.0f, 80.0f});
    GameObject& goalsHeading = UiFactory::Element(headingAnchor, "GoalsText", kCentre, {0.0f, 60.0f}, {700.0f, 80.0f});
    popup.goalsText =
        &UiFactory::TranslatedLabel(goalsHeading, "goals", 48.0f, TextAnchor::MiddleCenter, UiFactory::kHeadingColor);
    // The grid's upper edge is at -70 + 200 = 130 inside Goals. The raised heading is centred at
    // 170 + 60 = 230, with its lower edge at 190. When it moves to (0, 0) that edge is at 170 - 40
    // = 130, exactly on top of the list.
    popup.tasksGridTransform = &TaskGrid(goals, {0.0f, -70.0f}, {700.0f, 400.0f});
    popup.endPopupTaskUIPrefab = resultTemplate;
}

void BuildWinPopup(GameObject& root, const Engine::Prefab* resultTemplate) {
    GameObject* window = nullptr;
    auto& popup = PopupRoot<WinPopup>(root, {1560.0f, 900.0f}, window);
    Engine::AssetRegistry& assets = root.runtime().assets();
    Heading(*window, "level_complete", {0.0f, -80.0f}, {1400.0f, 110.0f}, 68.0f);
    BuildEndGamePopup(popup, *window, resultTemplate);

    struct StarPlace {
        const char* name;
        glm::vec2 position;
        float size;
    };
    // The middle star is larger and 40 higher than its neighbours, and the three are evenly spaced
    // 210 apart.
    constexpr StarPlace kStars[] = {
        {"Star1", {-570.0f, 170.0f}, 170.0f}, {"Star2", {-360.0f, 210.0f}, 210.0f}, {"Star3", {-150.0f, 170.0f}, 170.0f}};
    Engine::Image* stars[3] = {};
    GameObject* particles[3] = {};
    GameObject* whiteParticles[3] = {};
    // The popup has a separate field for each star, so the loop collects pointers in arrays and
    // the assignments below spread them out: index 0 goes to star1, index 1 to star2, index 2 to
    // star3.
    for (int i = 0; i < 3; ++i) {
        const StarPlace& place = kStars[i];
        GameObject& star = UiFactory::Element(*window, place.name, kCentre, place.position, glm::vec2(place.size));
        stars[i] = &UiFactory::Picture(star, "star_lit");
        // The sparkles are children of the star and sized from it, so they keep their place on
        // stars of either size. For a star of 170 the offset is (71.4, 64.6) and the edge 51; for
        // 210 it is (88.2, 79.8) and 63.
        particles[i] = &Sparkle(star, "Particles", {place.size * 0.42f, place.size * 0.38f}, place.size * 0.3f,
                                {1.0f, 0.85f, 0.3f, 1.0f});
        whiteParticles[i] = &Sparkle(star, "WhiteParticles", {-place.size * 0.4f, -place.size * 0.3f},
                                     place.size * 0.22f, glm::vec4(1.0f));
    }
    popup.star1 = stars[0];
    popup.star2 = stars[1];
    popup.star3 = stars[2];
    popup.star1Particles = particles[0];
    popup.star1WhiteParticles = whiteParticles[0];
    popup.star2Particles = particles[1];
    popup.star2WhiteParticles = whiteParticles[1];
    popup.star3Particles = particles[2];
    popup.star3WhiteParticles = whiteParticles[2];
    popup.disabledStar01Sprite = UiSprites::Get(assets, "star_grey_a");
    popup.disabledStar02Sprite = UiSprites::Get(assets, "star_grey_b");

    // The handler belongs to EndGamePopup, so its member pointer has that class type while popup
    // is a WinPopup. Deducing P from both would conflict; naming EndGamePopup settles it and
    // converts the reference to the base. OnNextButtonPressed needs no such help because it is
    // given as a WinPopup member.
    UiFactory::Button(*window, "MenuButton", kBottom, {-420.0f, 110.0f}, kButtonSize, UiFactory::kPlainColor,
                      "icon_menu", Handler<EndGamePopup>(popup, &EndGamePopup::OnMenuButtonPressed));
    UiFactory::Button(*window, "ReplayButton", kBottom, {-180.0f, 110.0f}, kButtonSize, UiFactory::kPlainColor,
                      "icon_replay", Handler<EndGamePopup>(popup, &EndGamePopup::OnReplayButtonPressed));
    UiFactory::Button(*window, "NextButton", kBottom, {380.0f, 110.0f}, kMainButtonSize, UiFactory::kGoColor,
                      "icon_next", Handler(popup, &WinPopup::OnNextButtonPressed));
}

void BuildLosePopup(GameObject& root, const Engine::Prefab* resultTemplate) {
    GameObject* window = nullptr;
    auto& popup = PopupRoot<LosePopup>(root, {1560.0f, 900.0f}, window);
    Engine::AssetRegistry& assets = root.runtime().assets();
    Heading(*window, "level_failed", {0.0f, -80.0f}, {1400.0f, 110.0f}, 68.0f);
    BuildEndGamePopup(popup, *window, resultTemplate);

    GameObject& failed = UiFactory::Element(*window, "FailedImage", kCentre, {-360.0f, 180.0f}, {300.0f, 240.0f});
    // The generic picture is shown until the popup picks another of the three sprites stored
    // below.
    popup.failedImage = &UiFactory::Picture(failed, "failed_generic");
    popup.failedGeneric = UiSprites::Get(assets, "failed_generic");
    popup.failedBusted = UiSprites::Get(assets, "failed_busted");
    popup.failedTimeOut = UiSprites::Get(assets, "failed_time_out");

    UiFactory::Button(*window, "MenuButton", kBottom, {-240.0f, 110.0f}, kButtonSize, UiFactory::kPlainColor,
                      "icon_menu", Handler<EndGamePopup>(popup, &EndGamePopup::OnMenuButtonPressed));
    // With no next level to offer, replay takes the large green button that the win popup gives to
    // "next".
    UiFactory::Button(*window, "ReplayButton", kBottom, {240.0f, 110.0f}, kMainButtonSize, UiFactory::kGoColor,
                      "icon_replay", Handler<EndGamePopup>(popup, &EndGamePopup::OnReplayButtonPressed));
}

void BuildAlertPopup(GameObject& root) {
    GameObject* window = nullptr;
    auto& popup = PopupRoot<AlertPopup>(root, {1000.0f, 620.0f}, window);
    GameObject& title = UiFactory::Element(*window, "Title", kTop, {0.0f, -90.0f}, {900.0f, 110.0f});
    // Title and body are plain empty labels rather than translated terms, because this popup is
    // generic and its texts come from whoever opens it.
    popup.titleText = &UiFactory::PlainLabel(title, "", 60.0f, TextAnchor::MiddleCenter, UiFactory::kHeadingColor);
    GameObject& body = UiFactory::Element(*window, "Body", kCentre, {0.0f, 20.0f}, {880.0f, 260.0f});
    popup.bodyText = &UiFactory::PlainLabel(body, "", 40.0f, TextAnchor::MiddleCenter);
    UiFactory::Button(*window, "OkButton", kBottom, {0.0f, 110.0f}, kMainButtonSize, UiFactory::kGoColor, "icon_play",
                      Handler(popup, &AlertPopup::OnButtonPressed));
    // Anchored to the window's upper right corner and moved 70 units inwards on both axes, so it
    // follows the corner if the window size changes.
    UiFactory::Button(*window, "CloseButton", {1.0f, 1.0f}, {-70.0f, -70.0f}, {100.0f, 100.0f},
                      {0.85f, 0.3f, 0.28f, 1.0f}, "icon_close", Handler(popup, &AlertPopup::OnCloseButtonPressed));
}

}  // namespace

void PopupTemplates::Register(Engine::Runtime& runtime, const GameChannels& channels) {
    Engine::Resources& resources = runtime.resources();
    // This has to come first, since the lambdas below capture the returned pointers. They are
    // copied as raw pointers, so the task templates must stay at the same addresses for as long as
    // these popups can be made. The channels go no further than this call.
    const HudBuilder::Templates tasks = HudBuilder::RegisterTemplates(resources, channels, UiSprites::LibraryLookup(runtime.assets()));
    const Engine::Prefab* startTask = tasks.startPopupTaskUI;
    const Engine::Prefab* endTask = tasks.endPopupTaskUI;
    // The path constants of GameScene are used instead of literals, so registration and lookup
    // cannot drift apart. The lambda runs when a popup is made, not here.
    resources.Register(GameScene::kStartGamePopupPath,
                       Engine::Prefab("StartGamePopup", [startTask](GameObject& root) {
                           BuildStartGamePopup(root, startTask);
                       }));
    // Builders that need no task template are passed directly as functions, with nothing to
    // capture.
    resources.Register(GameScene::kPausePopupPath, Engine::Prefab("PausePopup", BuildPausePopup));
    resources.Register(GameScene::kCupCollectedPopupPath, Engine::Prefab("CupCollectedPopup", BuildCupCollectedPopup));
    resources.Register(GameScene::kWinPopupPath,
                       Engine::Prefab("WinPopup", [endTask](GameObject& root) { BuildWinPopup(root, endTask); }));
    resources.Register(GameScene::kLosePopupPath,
                       Engine::Prefab("LosePopup", [endTask](GameObject& root) { BuildLosePopup(root, endTask); }));
    resources.Register(kAlertPopupPath, Engine::Prefab("AlertPopup", BuildAlertPopup));
}

}  // namespace Tamberlo
