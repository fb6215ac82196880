#pragma once

#include <glm/glm.hpp>

#include "core/VehicleButtonType.h"
#include "engine/core/Behaviour.h"

namespace Tamberlo::Engine {
class Image;
class RectTransform;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

class BoostButtonController;
class VehicleSteeringChannel;

/// One on-screen driving button (back pedal, front pedal or boost): announces its presses and releases
/// on the steering channel and sinks while held. The boost button draws on the tank on its own object
/// and starts no boost while the tank is empty.
class VehicleSteeringButton : public Engine::Behaviour {
public:
    /// Approach rate of a held button to its down position and pressed tint, per second.
    static constexpr float kPressRate = 5.0f;
    /// Approach rate of a released button to its up position, per second.
    static constexpr float kReleaseMoveRate = 20.0f;
    /// Approach rate of a released pedal to its normal tint, per second.
    static constexpr float kReleaseColorRate = 10.0f;

    glm::vec4 buttonPressedColor{0.75f, 0.75f, 0.75f, 1.0f};    ///< tint of a held pedal, straight RGBA
    VehicleSteeringChannel* _vehicleSteeringChannel = nullptr;  ///< where presses and releases are announced
    VehicleButtonType buttonType = VehicleButtonType::BACK;     ///< which button this is
    Engine::Image* buttonImage = nullptr;                       ///< the button's image; its rectangle moves
    Engine::RectTransform* buttonTransform = nullptr;  ///< the image's rectangle, fetched at creation
    bool pressed = false;                              ///< the button is held

    /// The button went down: announces the press (for the boost, only when the tank has fuel).
    void ButtonPressed();
    /// The button came up, or the tank ran dry: announces the release.
    void ButtonReleased();

    /// Anchored position while held, canvas units.
    glm::vec2 DownPosition() const { return _downPosition; }
    /// Anchored position while released, canvas units.
    glm::vec2 UpPosition() const { return _upPosition; }

    void OnCreate() override;
    void OnUpdate() override;
    void OnPointerDown(const Engine::PointerEventData& eventData) override;
    void OnPointerUp(const Engine::PointerEventData& eventData) override;

private:
    bool _isBoost = false;
    glm::vec4 _normalColor{1.0f};
    glm::vec2 _downPosition{-300.0f, 260.0f};
    glm::vec2 _upPosition{-300.0f, 300.0f};
    BoostButtonController* _boostButtonController = nullptr;
};

}  // namespace Tamberlo
