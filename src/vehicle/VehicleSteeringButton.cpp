/*
 * Passes pointer presses and releases to the steering channel and animates the button between two
 * anchored positions. OnCreate picks the positions by button type and records the resting colour;
 * the pointer handlers set pressed and raise the events, and OnUpdate eases towards whichever
 * state pressed selects. A boost button also drives its tank controller, and keeps its colour
 * throughout.
 */
#include "vehicle/VehicleSteeringButton.h"

#include <algorithm>

#include "core/VehicleSteeringChannel.h"
#include "engine/core/ArgumentOutOfRangeError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "vehicle/BoostButtonController.h"

namespace Tamberlo {

namespace {
float Fraction(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}
}  // namespace

void VehicleSteeringButton::OnCreate() {
    _isBoost = buttonType == VehicleButtonType::BOOST;
    if (_isBoost)
        _boostButtonController = GetComponent<BoostButtonController>();
    pressed = false;
    if (buttonImage) {
        // Taken before any tint is applied, as this is the colour a released pedal returns to.
        _normalColor = buttonImage->color();
        buttonTransform = &buttonImage->rectTransform();
    }
    switch (buttonType) {
        case VehicleButtonType::BACK:
            _downPosition = {160.0f, 160.0f};
            _upPosition = {160.0f, 200.0f};
            return;
        case VehicleButtonType::FRONT:
            _downPosition = {-160.0f, 160.0f};
            _upPosition = {-160.0f, 200.0f};
            return;
        case VehicleButtonType::BOOST:
            _downPosition = {60.0f, -15.0f};
            _upPosition = {60.0f, 0.0f};
            return;
    }
    // Reached only by a value outside the three cases, since each of them returns.
    throw Engine::ArgumentOutOfRangeError("buttonType");
}

void VehicleSteeringButton::ButtonPressed() {
    // Set ahead of the fuel check, so a boost button with an empty tank still sinks although no
    // press is announced.
    pressed = true;
    if (_isBoost) {
        // A boost button without its tank has no fuel to give.
        if (!_boostButtonController || !(_boostButtonController->boostTankLevel > 0.0f))
            return;
        _boostButtonController->BoostPressed();
    }
    if (_vehicleSteeringChannel)
        _vehicleSteeringChannel->RaiseEvent(buttonType, true);
}

// Announces the release without checking that a press was announced, so listeners can receive a
// release alone, for instance after a boost press on an empty tank.
void VehicleSteeringButton::ButtonReleased() {
    pressed = false;
    if (_isBoost && _boostButtonController)
        _boostButtonController->BoostReleased();
    if (_vehicleSteeringChannel)
        _vehicleSteeringChannel->RaiseEvent(buttonType, false);
}

void VehicleSteeringButton::OnUpdate() {
    if (!buttonTransform)
        return;
    const glm::vec2 position = buttonTransform->anchoredPosition();
    // A released button resting at its place in its own colour would only be written what it holds.
    if (!pressed && position == _upPosition && (_isBoost || !buttonImage || buttonImage->color() == _normalColor))
        return;
    const float deltaTime = time().deltaTime();
    if (pressed) {
        // A 0.02 s frame covers 0.1 of the remaining way, taking a pedal from 200 to 196. On
        // release the faster rate covers 0.4, from 160 to 176.
        const float fraction = Fraction(deltaTime * kPressRate);
        buttonTransform->SetAnchoredPosition(position + (_downPosition - position) * fraction);
        if (!_isBoost && buttonImage)
            buttonImage->SetColor(buttonImage->color() +
                                  (buttonPressedColor - buttonImage->color()) * fraction);
        return;
    }
    buttonTransform->SetAnchoredPosition(position +
                                         (_upPosition - position) * Fraction(deltaTime * kReleaseMoveRate));
    if (!_isBoost && buttonImage) {
        const float fraction = Fraction(deltaTime * kReleaseColorRate);
        buttonImage->SetColor(buttonImage->color() + (_normalColor - buttonImage->color()) * fraction);
    }
}

void VehicleSteeringButton::OnPointerDown(const Engine::PointerEventData&) {
    ButtonPressed();
}

void VehicleSteeringButton::OnPointerUp(const Engine::PointerEventData&) {
    ButtonReleased();
}

}  // namespace Tamberlo
