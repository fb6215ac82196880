/*
 * Turns the held state of keys, triggers and pad button into single press and release calls on the
 * on-screen buttons, by comparing each frame's state with the one remembered from before.
 */
#include "content/vehicles/KeyboardDriving.h"

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "vehicle/VehicleSteeringButton.h"

namespace Tamberlo {

void KeyboardDriving::OnUpdate() {
    if (!_input)
        _input = runtime().GetSystem<Engine::Input>();
    const Engine::Input* input = _input;
    if (!input)
        return;
    // The inputs of one button are joined first, so letting go of Left while A is still down sends
    // no release.
    const bool back = input->KeyHeld(SDLK_LEFT) || input->KeyHeld(SDLK_a) ||
                      input->GamepadAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT) > kTriggerThreshold;
    const bool front = input->KeyHeld(SDLK_RIGHT) || input->KeyHeld(SDLK_d) ||
                       input->GamepadAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT) > kTriggerThreshold;
    const bool boost = input->KeyHeld(SDLK_SPACE) || input->GamepadButtonHeld(SDL_CONTROLLER_BUTTON_A);
    Follow(backButton, back, _backHeld);
    Follow(frontButton, front, _frontHeld);
    Follow(boostButton, boost, _boostHeld);
}

// Also clears the remembered state, so a key still down when the behaviour is enabled again counts
// as a new press.
void KeyboardDriving::OnDisable() {
    Follow(backButton, false, _backHeld);
    Follow(frontButton, false, _frontHeld);
    Follow(boostButton, false, _boostHeld);
}

void KeyboardDriving::Follow(VehicleSteeringButton* button, bool held, bool& wasHeld) {
    if (held == wasHeld)
        return;
    // Stored even without a button: one assigned while the key is down gets no press until the key
    // is pressed anew.
    wasHeld = held;
    if (!button)
        return;
    if (held)
        button->ButtonPressed();
    else
        button->ButtonReleased();
}

}  // namespace Tamberlo
