/*
 * Lays out the episode choice of the menu: a snapping row of four cards, arrows to step through
 * them, and buttons for the vehicles and the delivery information. Card builds one episode and
 * connects its pictures, cups, stars and padlock to an EpisodeSelector. Build creates the scroll
 * view, fills it with cards and then restores the saved selection. Button presses go to the
 * selector, the scroll view, or the controller and scene taken from the context.
 */
#include "content/menu/EpisodeScreenBuilder.h"

#include <algorithm>
#include <string>

#include "content/menu/MenuBuildContext.h"
#include "content/menu/MenuTerms.h"
#include "content/menu/MenuWidgets.h"
#include "core/GameSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/i18n/Localization.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SnapScrollView.h"
#include "ui/menu/AnimatedButton.h"
#include "ui/menu/EpisodeSelector.h"
#include "ui/menu/MenuController.h"
#include "ui/menu/MenuScene.h"

namespace Tamberlo {

namespace {

using Engine::GameObject;
using W = MenuWidgets;

constexpr glm::vec2 kCentre{0.5f, 0.5f};
constexpr glm::vec2 kTop{0.5f, 1.0f};
constexpr glm::vec2 kTopLeft{0.0f, 1.0f};
constexpr const char* kEpisodeNames[4] = {"YELLOWSTONE", "ARIZONA", "PARIS", "MIAMI"};
// The art size enlarged by the factor of kArtScale on both sides: 360 becomes 420 and 480 becomes
// 560. Changing one constant without the other shifts the window and title off the art.
constexpr glm::vec2 kCardSize{420.0f, 560.0f};
// The card art is drawn for 360 x 480 pixels; its window and title plate are placed by that scale.
constexpr float kArtScale = 420.0f / 360.0f;

// Index counts from 0 and picks the art, the name and the place in the row; card 0 sits at the
// centre of the content and the others follow to its right.
EpisodeSelector& Card(GameObject& content, int index, const MenuBuildContext& context) {
    const MenuArt& art = context.art;
    const auto i = static_cast<std::size_t>(index);
    GameObject& card = W::Element(content, "EpisodeE0" + std::to_string(index + 1), kCentre,
                                  {EpisodeScreenBuilder::kCardSpacing * static_cast<float>(index), 0.0f}, kCardSize);
    auto& selector = card.AddComponent<EpisodeSelector>();
    // The selector counts episodes from 1, while the art arrays and the scroll view count from 0.
    selector.episodeIndex = index + 1;
    selector.unlockedSprite = art.episodePictures[i];
    selector.lockedSprite = art.lockedPictures[i];

    GameObject& picture = W::Element(card, "Picture", kTopLeft, {20.0f * kArtScale, -20.0f * kArtScale},
                                     {320.0f * kArtScale, 360.0f * kArtScale}, {0.0f, 1.0f});
    selector.episodeImage = &W::Picture(picture, art.episodePictures[i], glm::vec4(1.0f), true);
    selector.episodeImage->SetPreserveAspect(false);
    // Added after the picture and over the whole card; the picture is sized for the window in this
    // art.
    GameObject& frame = W::Covering(card, "Frame");
    W::Picture(frame, art.episodeCards[i], glm::vec4(1.0f), true).SetPreserveAspect(false);

    GameObject& title = W::Element(card, "Title", kTop, {0.0f, -424.0f * kArtScale}, {300.0f * kArtScale, 64.0f * kArtScale});
    W::Text(title, kEpisodeNames[index], 38.0f);

    // The middle of the picture's window: 20 down plus half of 360 is 200 art pixels, about 233 on
    // the card. Play sign and padlock share this point.
    const float pictureMiddle = -200.0f * kArtScale;
    GameObject& play = W::Element(card, "Play", kTop, {0.0f, pictureMiddle}, {150.0f, 150.0f});
    W::Picture(play, art.play);
    selector.play = &play;
    GameObject& padlock = W::Element(card, "Padlock", kTop, {0.0f, pictureMiddle}, {170.0f, 170.0f});
    W::Picture(padlock, art.padlock);
    selector.padlock = &padlock;

    GameObject* cups[3] = {};
    const Engine::Sprite* cupArt[3] = {art.cupBronze, art.cupSilver, art.cupGold};
    const char* cupNames[3] = {"CupBronze", "CupSilver", "CupGold"};
    for (int c = 0; c < 3; ++c) {
        // The cups stand at x = 62, 134 and 206; a step of 72 with a width of 76 makes their boxes
        // overlap by 4.
        cups[c] = &W::Element(card, cupNames[c], kTopLeft, {62.0f + 72.0f * static_cast<float>(c), -70.0f}, {76.0f, 76.0f});
        W::Picture(*cups[c], cupArt[c]);
    }
    selector.cupBronze = cups[0];
    selector.cupSilver = cups[1];
    selector.cupGold = cups[2];

    GameObject& stars = W::Element(card, "Stars", kTop, {100.0f, -388.0f}, {180.0f, 70.0f});
    W::Sliced(stars, art.panel, MenuArt::kPanelBorder, W::kPlate);
    GameObject& starIcon = W::Element(stars, "Star", {0.0f, 0.5f}, {40.0f, 0.0f}, {56.0f, 56.0f});
    W::Picture(starIcon, art.star);
    GameObject& starsText = W::Element(stars, "StarsAchieved", {1.0f, 0.5f}, {-20.0f, 0.0f}, {100.0f, 60.0f}, {1.0f, 0.5f});
    selector.starsAchieved = &W::Text(starsText, "0", 42.0f, W::kWhite, Engine::TextAnchor::MiddleRight);

    // The handler keeps a reference to the selector, which is a component of the same card as the
    // button.
    W::MakeButton(card, [&selector] { selector.SelectEpisode(); });
    return selector;
}

}  // namespace

EpisodeScreenBuilder::Screen EpisodeScreenBuilder::Build(GameObject& canvasRoot, const MenuBuildContext& context) {
    Screen built;
    GameObject& screen = W::Covering(canvasRoot, "EpisodeScreen");
    built.screen = &Engine::RectTransform::Of(screen);

    if (context.art.logo) {
        GameObject& logo = W::Element(screen, "Logo", kTopLeft, {40.0f, -24.0f}, {360.0f, 130.0f}, {0.0f, 1.0f});
        W::Picture(logo, context.art.logo);
    }

    GameObject& viewObject = W::Element(screen, "EpisodeView", kCentre, {0.0f, -10.0f}, {1920.0f, 640.0f});
    // A clear touch target, so that a drag between the cards moves them too.
    auto& viewImage = viewObject.AddComponent<Engine::Image>();
    viewImage.SetColor(glm::vec4(0.0f));
    auto& view = viewObject.AddComponent<Engine::SnapScrollView>();
    view.SetClipsContent(false);
    GameObject& content = W::Element(viewObject, "Content", kCentre, {0.0f, 0.0f}, {1920.0f, 640.0f});
    view.SetContent(&Engine::RectTransform::Of(content));
    built.view = &view;
    for (int i = 0; i < 4; ++i) built.selectors.push_back(&Card(content, i, context));
    // Comes after the cards are in place. The clamp keeps a saved index within the row: -1 gives 0
    // and 7 gives 3.
    view.SetSelectedIndex(std::clamp(GameSettings::GetSelectedEpisodeIndex(), 0, 3), true);

    // The handlers copy this pointer, so the view must exist as long as the arrows do. At either
    // end max and min hold the index: stepping back from 0 stays at 0, stepping on from 3 stays at
    // 3.
    Engine::SnapScrollView* scroll = &view;
    W::IconButton(screen, "PreviousEpisode", {0.0f, 0.5f}, {120.0f, -10.0f}, 130.0f, context.art.back,
                  [scroll] { scroll->SetSelectedIndex(std::max(0, scroll->selectedIndex() - 1)); });
    AnimatedButton& next = W::IconButton(screen, "NextEpisode", {1.0f, 0.5f}, {-120.0f, -10.0f}, 130.0f, nullptr,
                                         [scroll] { scroll->SetSelectedIndex(std::min(3, scroll->selectedIndex() + 1)); });
    // The button's own image turns fully clear, leaving the arrow on its child as the visible
    // part.
    next.GetComponent<Engine::Image>()->SetColor(glm::vec4(0.0f));
    // The back arrow turned round; mirrored on a child so that the press punch keeps the mirroring.
    GameObject& arrow = W::Covering(next.gameObject(), "Arrow");
    W::Picture(arrow, context.art.back);
    arrow.transform().SetLocalScale({-1.0f, 1.0f, 1.0f});

    const Engine::Localization& texts = Engine::Localization::Of(canvasRoot.runtime());
    MenuController* controller = context.controller;
    AnimatedButton& vehicles = W::TextButton(screen, "VehiclesButton", {0.5f, 0.0f}, {0.0f, 110.0f}, {560.0f, 140.0f},
                                             context.art.button, texts.Translate(MenuTerms::kVehicles), glm::vec4(1.0f),
                                             56.0f);
    // Shifts the text right to make room for the icon. This relies on TextButton naming its label
    // child "Caption".
    Engine::RectTransform::Of(vehicles.transform().Find("Caption")->gameObject()).SetAnchoredPosition({60.0f, 4.0f});
    GameObject& icon = W::Element(vehicles.gameObject(), "Icon", {0.0f, 0.5f}, {100.0f, 8.0f}, {150.0f, 90.0f});
    W::Picture(icon, context.art.vehiclesIcon);
    // The pointer is copied during Build, so the context needs its controller by then; with null
    // the button does nothing. The delivery button treats the scene the same way.
    vehicles.onClick().AddListener([controller] {
        if (controller) controller->ShowVehicleSelection();
    });
    MenuScene* scene = context.scene;
    W::IconButton(screen, "DeliveryInfoButton", {0.0f, 0.0f}, {110.0f, 110.0f}, 130.0f, context.art.delivery, [scene] {
        if (scene) scene->ShowDeliveryInfoPopup();
    });
    return built;
}

}  // namespace Tamberlo
