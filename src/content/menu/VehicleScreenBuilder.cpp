/*
 * Builds the vehicle screen as one object tree that mixes world objects (stage, shadow, carousel)
 * with UI panels. The VehicleSelectionController is created before the panels, because the panel
 * helpers store the objects they make in its fields and bind their buttons to it. Those button
 * callbacks hold a plain reference, so the controller must live as long as the buttons can be
 * clicked. The controller, the carousel and the name label are all given the same vehicle
 * selection channel.
 */
#include "content/menu/VehicleScreenBuilder.h"

#include <string>

#include "content/menu/MenuBuildContext.h"
#include "content/menu/MenuTerms.h"
#include "content/menu/MenuWidgets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/i18n/Localization.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "selection/ObjectScroller.h"
#include "selection/VehicleNameLabel.h"
#include "selection/VehicleSelectionController.h"
#include "ui/menu/AnimatedButton.h"
#include "ui/menu/MenuController.h"

namespace Tamberlo {

namespace {

using Engine::GameObject;
using W = MenuWidgets;

// Anchors are fractions of the parent, x from left to right and y from bottom to top. Offsets from
// kTopRight are therefore negative on both axes to move inwards.
constexpr glm::vec2 kCentre{0.5f, 0.5f};
constexpr glm::vec2 kTop{0.5f, 1.0f};
constexpr glm::vec2 kTopLeft{0.0f, 1.0f};
constexpr glm::vec2 kTopRight{1.0f, 1.0f};
constexpr glm::vec2 kBottom{0.5f, 0.0f};
constexpr glm::vec2 kBottomRight{1.0f, 0.0f};
constexpr glm::vec2 kLeft{0.0f, 0.5f};
constexpr glm::vec2 kRight{1.0f, 0.5f};
// The lower order is drawn first, so the shadow lies over the stage, and sprites of order 0 or
// more are drawn over both.
constexpr int kStageOrder = -10;
constexpr int kShadowOrder = -5;

// Unlike MenuWidgets::Element, this sets up no rectangle and leaves the layer alone; the position
// is local to the parent.
GameObject& WorldChild(GameObject& parent, const std::string& name, glm::vec3 position) {
    GameObject& object = parent.scene().CreateGameObject(name);
    object.transform().SetParent(&parent.transform(), false);
    object.transform().SetLocalPosition(position);
    return object;
}

// Builds four rows of rating points and appends each point to the controller's list for that row,
// from left to right, so index k in a list is the k-th point. The lists are not cleared first: a
// second call on the same controller would append further points after the old ones.
void Ratings(GameObject& screen, const MenuBuildContext& context, VehicleSelectionController& selection) {
    const Engine::Localization& texts = Engine::Localization::Of(screen.runtime());
    GameObject& panel = W::Element(screen, "Ratings", kTopLeft, {40.0f, -180.0f}, {680.0f, 340.0f}, {0.0f, 1.0f});
    W::Sliced(panel, context.art.panel, MenuArt::kPanelBorder);
    struct Row {
        std::string_view term;
        std::vector<GameObject*>* points;
    };
    // Each row pairs its caption with the address of the list to fill, so one loop serves all
    // four. A row placed with the wrong list would show its rating under another caption.
    const Row rows[] = {{MenuTerms::kSpeed, &selection.points_SPEED},
                        {MenuTerms::kEngine, &selection.points_ENGINE},
                        {MenuTerms::kWheels, &selection.points_WHEELS},
                        {MenuTerms::kSuspension, &selection.points_SUSPENSION}};
    for (int r = 0; r < 4; ++r) {
        // Row centres lie at -62, -134, -206 and -278 from the panel's top. The last label, 60
        // high, ends at -308, inside the panel's 340.
        const float y = -62.0f - 72.0f * static_cast<float>(r);
        GameObject& label = W::Element(panel, "Label" + std::to_string(r), kTopLeft, {40.0f, y}, {270.0f, 60.0f},
                                       {0.0f, 0.5f});
        W::Text(label, texts.Translate(rows[r].term), 34.0f, W::kInk, Engine::TextAnchor::MiddleLeft);
        for (int k = 0; k < VehicleSelectionController::kRatingPoints; ++k) {
            // Positions are slot centres: the first slot spans 344 to 400 and the second 406 to
            // 462, a gap of 6. The label ends at 310, clear of the first slot.
            const glm::vec2 at{372.0f + 62.0f * static_cast<float>(k), y};
            GameObject& slot = W::Element(panel, "Slot" + std::to_string(r) + std::to_string(k), kTopLeft, at,
                                          {56.0f, 40.0f});
            W::Picture(slot, context.art.pointOff);
            GameObject& point = W::Element(panel, "Point" + std::to_string(r) + std::to_string(k), kTopLeft, at,
                                           {56.0f, 40.0f});
            W::Picture(point, context.art.pointOn);
            // The lit point covers its slot exactly and starts hidden, so a row shows only empty
            // slots until points are activated.
            point.SetActive(false);
            rows[r].points->push_back(&point);
        }
    }
}

void Transport(GameObject& screen, const MenuBuildContext& context, VehicleSelectionController& selection) {
    const Engine::Localization& texts = Engine::Localization::Of(screen.runtime());
    GameObject& panel = W::Element(screen, "Transport", kTopRight, {-40.0f, -180.0f}, {560.0f, 340.0f}, {1.0f, 1.0f});
    W::Sliced(panel, context.art.panel, MenuArt::kPanelBorder);
    selection._transport = &panel;
    GameObject& pig = W::Element(panel, "Pig", kTopLeft, {110.0f, -100.0f}, {150.0f, 110.0f});
    W::Picture(pig, context.art.pig);
    // The text box spans 200 to 530 across the 560 wide panel, and the picture ends at 185, which
    // leaves 15 units between them.
    GameObject& line = W::Element(panel, "Text", kTopRight, {-30.0f, -100.0f}, {330.0f, 110.0f}, {1.0f, 0.5f});
    W::Paragraph(line, texts.Translate(MenuTerms::kCarriesPiggy), 38.0f);
    AnimatedButton& choose = W::TextButton(panel, "SelectTransportButton", kBottom, {0.0f, 80.0f}, {480.0f, 110.0f},
                                           context.art.buttonBlue, texts.Translate(MenuTerms::kUseForDelivery),
                                           glm::vec4(1.0f), 38.0f);
    // TextButton takes no callback, so the click is bound here.
    choose.onClick().AddListener([&selection] { selection.SetVehicleTransportableIndex(); });
    selection._selectTransportButton = &choose.gameObject();
    // This label has the same rectangle as the button above, so one can stand in for the other.
    // Both are left active here and handed to the controller; moving one means moving the other.
    GameObject& chosen = W::Element(panel, "SelectedLabel", kBottom, {0.0f, 80.0f}, {480.0f, 110.0f});
    W::Sliced(chosen, context.art.panel, MenuArt::kPanelBorder, {0.55f, 0.85f, 0.45f, 1.0f});
    GameObject& tick = W::Element(chosen, "Tick", kLeft, {56.0f, 0.0f}, {76.0f, 76.0f});
    W::Picture(tick, context.art.tick);
    GameObject& chosenText = W::Element(chosen, "Caption", kRight, {-20.0f, 2.0f}, {370.0f, 80.0f}, {1.0f, 0.5f});
    W::Text(chosenText, texts.Translate(MenuTerms::kDeliveryVehicle), 31.0f, W::kInk);
    selection._selectedLabel = &chosen;
}

// Assembled from single parts because TextButton holds only a caption, while this button also
// carries a coin and a price.
void BuyButton(GameObject& screen, const MenuBuildContext& context, VehicleSelectionController& selection) {
    const Engine::Localization& texts = Engine::Localization::Of(screen.runtime());
    GameObject& button = W::Element(screen, "BuyButton", kBottomRight, {-60.0f, 60.0f}, {520.0f, 150.0f}, {1.0f, 0.0f});
    W::Sliced(button, context.art.button, MenuArt::kButtonBorder, glm::vec4(1.0f), true);
    GameObject& caption = W::Element(button, "Caption", kLeft, {40.0f, 4.0f}, {170.0f, 100.0f}, {0.0f, 0.5f});
    W::Text(caption, texts.Translate(MenuTerms::kBuy), 56.0f, W::kWhite, Engine::TextAnchor::MiddleLeft);
    GameObject& coin = W::Element(button, "Coin", kLeft, {250.0f, 4.0f}, {80.0f, 80.0f});
    W::Picture(coin, context.art.coin);
    GameObject& price = W::Element(button, "Price", kRight, {-36.0f, 4.0f}, {200.0f, 100.0f}, {1.0f, 0.5f});
    // The controller keeps the label itself, so the price can change without rebuilding the
    // button. Right alignment makes longer prices grow towards the coin.
    selection.priceText = &W::Text(price, "0", 56.0f, W::kWhite, Engine::TextAnchor::MiddleRight);
    // The sliced background is already there, so it serves as the touch target. The coin picture
    // takes no touches and does not block presses on the button.
    W::MakeButton(button, [&selection] { selection.BuyVehicle(); });
    selection.buyButton = &button;
}

}  // namespace

VehicleScreenBuilder::Screen VehicleScreenBuilder::Build(GameObject& canvasRoot, const MenuBuildContext& context) {
    Screen built;
    GameObject& screen = W::Covering(canvasRoot, "VehicleScreen");
    built.screen = &screen;
    const MenuArt& art = context.art;

    // The world part: the stage with its ground, the shadow and the carousel above it.
    GameObject& stage = WorldChild(screen, "Stage", {0.0f, kStageTop, 0.0f});
    // Missing art only leaves out the renderer; the ground collider and its tag are made
    // regardless.
    if (art.stage) {
        auto& renderer = stage.AddComponent<Engine::SpriteRenderer>();
        renderer.sprite = art.stage;
        renderer.sortingOrder = kStageOrder;
    }
    auto& ground = stage.AddComponent<Engine::BoxCollider2D>();
    ground.SetSize({200.0f, 3.0f});
    // Half the height downwards puts the top edge of the 3 unit box exactly at the stage's origin,
    // kStageTop. Changing the height means changing this offset too, or the ground surface moves.
    ground.SetOffset({0.0f, -1.5f});
    stage.SetTag("Ground");

    // The object is created even without shadow art, because the controller is given a pointer to
    // it below.
    GameObject& shadow = WorldChild(screen, "VehicleShadow", {0.0f, kStageTop + 0.02f, 0.0f});
    if (art.shadow) {
        auto& renderer = shadow.AddComponent<Engine::SpriteRenderer>();
        renderer.sprite = art.shadow;
        renderer.sortingOrder = kShadowOrder;
    }

    // Must come before Ratings, Transport and BuyButton, which write into this component.
    auto& selection = screen.AddComponent<VehicleSelectionController>();
    selection._vehicleSelectionChannel = context.channels.vehicleSelection;
    selection._setCoinsChannel = context.channels.setCoins;
    selection._menuScene = context.scene;
    selection._particleUIController = context.particles;
    selection._vehicleShadow = &shadow;
    built.selection = &selection;

    GameObject& carouselObject = WorldChild(screen, "Carousel", {0.0f, kStageTop + 1.0f, 0.0f});
    auto& carousel = carouselObject.AddComponent<ObjectScroller>();
    carousel.characterScrollerCamera = context.camera;
    // Box2D shapes keep the size they were made with, so the vehicles keep one scale: the centred one
    // stands out by its shadow and its details rather than by growing.
    carousel.minScale = 1.0f;
    carousel.maxScale = 1.0f;
    carousel.characterSpace = kVehicleSpacing;
    carousel.moveForwardAmount = 0.0f;
    carousel._vehicleSelectionChannel = context.channels.vehicleSelection;
    built.carousel = &carousel;

    // The lambda copies this pointer rather than capturing context, a reference that may no longer
    // be valid when the button is clicked. With a null controller the click does nothing.
    MenuController* controller = context.controller;
    W::IconButton(screen, "BackButton", kTopLeft, {100.0f, -90.0f}, 130.0f, art.back, [controller] {
        if (controller) controller->BackToEpisode();
    });
    Ratings(screen, context, selection);
    Transport(screen, context, selection);
    BuyButton(screen, context, selection);

    // On a 1920 wide canvas the plate spans 750 to 1170, between the ratings panel, which ends at
    // 720, and the transport panel, which starts at 1320. Widening any of them uses up these gaps.
    GameObject& namePlate = W::Element(screen, "VehicleName", kTop, {0.0f, -232.0f}, {420.0f, 96.0f});
    W::Sliced(namePlate, art.panel, MenuArt::kPanelBorder, W::kPlate);
    GameObject& nameText = W::Covering(namePlate, "Name");
    // The component sits on the screen object, not on the plate, so hiding the plate does not
    // deactivate it. The name stays blank until its text is set.
    auto& name = screen.AddComponent<VehicleNameLabel>();
    name._vehicleSelectionChannel = context.channels.vehicleSelection;
    name.nameText = &W::Text(nameText, "", 50.0f, W::kWhite);
    name.plate = &namePlate;
    built.name = &name;
    return built;
}

}  // namespace Tamberlo
