/*
 * Assembles the driving controls as one object tree: two pedals, a boost button carrying its tank,
 * and a keyboard behaviour on the root. The tree is created inactive, filled with components,
 * wired together by pointers and to the channels, and switched on as the last step. The three
 * buttons share one steering channel and are told apart by their button type.
 */
#include "content/vehicles/DrivingControls.h"

#include <string>

#include <glm/glm.hpp>

#include "content/vehicles/KeyboardDriving.h"
#include "core/GameChannels.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Scene.h"
#include "engine/ui/FillMethod.h"
#include "engine/ui/Image.h"
#include "engine/ui/ImageType.h"
#include "engine/ui/RectTransform.h"
#include "vehicle/BoostButtonController.h"
#include "vehicle/VehicleSteeringButton.h"

namespace Tamberlo {

namespace {

using Engine::GameObject;

constexpr glm::vec4 kPedalColor{0.96f, 0.96f, 0.94f, 0.85f};
// Fully opaque and darker than the resting colour, so a held pedal stands out from the translucent
// one.
constexpr glm::vec4 kPedalPressedColor{0.72f, 0.74f, 0.78f, 1.0f};
constexpr glm::vec4 kBoostColor{0.2f, 0.45f, 0.95f, 0.9f};
constexpr glm::vec4 kTankColor{1.0f, 0.6f, 0.1f, 1.0f};
// Where the boost button's own resting offsets are measured from: left of the front pedal.
constexpr glm::vec2 kBoostPanelPosition{-520.0f, 200.0f};

// Puts the new object on the interface layer itself, since each object of the tree is given its
// layer separately. The anchor is a fraction of the parent: {1, 0} is its lower right corner, from
// where a negative x leads inward.
GameObject& Element(GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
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

// Call this while the parent is inactive, because the button's fields are filled in only after the
// component has been added. Image and button sit on the same object, which lets the button hold a
// plain pointer to the image.
VehicleSteeringButton& Pedal(GameObject& parent, const char* name, VehicleButtonType type, glm::vec2 anchor,
                             glm::vec2 position, const GameChannels& channels) {
    GameObject& object = Element(parent, name, anchor, position, glm::vec2(DrivingControls::kPedalSize));
    auto& image = object.AddComponent<Engine::Image>();
    image.SetColor(kPedalColor);
    auto& button = object.AddComponent<VehicleSteeringButton>();
    button.buttonType = type;
    button.buttonImage = &image;
    button.buttonPressedColor = kPedalPressedColor;
    button._vehicleSteeringChannel = channels.vehicleSteering;
    return button;
}

}  // namespace

// The returned pointers do not own anything; the components belong to the scene's objects and the
// pointers are good only as long as those exist.
DrivingControls::Controls DrivingControls::Build(GameObject& canvasParent, const GameChannels& channels) {
    GameObject& root = canvasParent.scene().CreateGameObject("DrivingControls");
    // Built switched off so that every authored field is in place before the behaviours start.
    root.SetActive(false);
    root.transform().SetParent(&canvasParent.transform(), false);
    root.SetLayer(Engine::LayerMask::UI);
    Engine::RectTransform::Of(root).Stretch();

    Controls controls;
    // The pedals mirror each other: 160 units inward from the left and right edges, both at height
    // 200.
    controls.back =
        &Pedal(root, "BackPedal", VehicleButtonType::BACK, {0.0f, 0.0f}, {160.0f, 200.0f}, channels);
    controls.front =
        &Pedal(root, "FrontPedal", VehicleButtonType::FRONT, {1.0f, 0.0f}, {-160.0f, 200.0f}, channels);

    // An invisible holder without an image. The button inside is anchored to its middle and
    // shifted 60 units to the right, so moving the panel moves button and tank together.
    GameObject& panel = Element(root, "BoostPanel", {1.0f, 0.0f}, kBoostPanelPosition, glm::vec2(kBoostSize));
    GameObject& boostObject =
        Element(panel, "BoostButton", {0.5f, 0.5f}, {60.0f, 0.0f}, glm::vec2(kBoostSize));
    auto& boostImage = boostObject.AddComponent<Engine::Image>();
    boostImage.SetColor(kBoostColor);

    // The tank measures 200 * 0.7 = 140 units, leaving a rim of the blue button visible around it.
    GameObject& tankObject =
        Element(boostObject, "BoostTank", {0.5f, 0.5f}, {0.0f, 0.0f}, glm::vec2(kBoostSize * 0.7f));
    auto& tankImage = tankObject.AddComponent<Engine::Image>();
    tankImage.SetColor(kTankColor);
    tankImage.SetType(Engine::ImageType::Filled);
    tankImage.SetFillMethod(Engine::FillMethod::Vertical);
    // The tank covers the middle of the button; as a touch target it would catch the presses meant
    // for the button image beneath.
    tankImage.SetRaycastTarget(false);

    auto& tank = boostObject.AddComponent<BoostButtonController>();
    tank.boostFillImage = &tankImage;
    tank._gameStateChannel = channels.gameState;
    tank._evolutionChannel = channels.evolution;
    tank._itemCollectChannel = channels.itemCollect;
    auto& boost = boostObject.AddComponent<VehicleSteeringButton>();
    boost.buttonType = VehicleButtonType::BOOST;
    boost.buttonImage = &boostImage;
    boost._vehicleSteeringChannel = channels.vehicleSteering;
    // The link is made here because the tank component is added before the button it refers to. It
    // must be in place before the root is switched on.
    tank._boostButton = &boost;
    controls.boost = &boost;
    controls.tank = &tank;

    // Placed on the root so that switching the controls off also disables the keyboard behaviour,
    // which then releases the buttons it holds.
    auto& keyboard = root.AddComponent<KeyboardDriving>();
    keyboard.backButton = controls.back;
    keyboard.frontButton = controls.front;
    keyboard.boostButton = controls.boost;
    controls.keyboard = &keyboard;

    root.SetActive(true);
    return controls;
}

}  // namespace Tamberlo
