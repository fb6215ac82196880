/*
 * Builds the animator controllers that the interface uses, each from clips made in code. A
 * function creates its clips, adds them as named states, and links them with triggers where the
 * animation must react to input. Nothing is cached: each call returns a new controller, shared as
 * const, so several animators may hold one safely only as read-only data. The resting or opening
 * state is added first in each controller that has more than one.
 */
#include "content/ui/UiAnimations.h"

#include <string>

#include <glm/glm.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "shell/Popup.h"

namespace Tamberlo {

namespace {

using Engine::AnimationClip;
using Engine::AnimatorController;

// The two differ only in alpha, so moving between them fades without shifting the tint.
constexpr glm::vec4 kOpaque{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kClear{1.0f, 1.0f, 1.0f, 0.0f};

}  // namespace

// The controller has no transitions, so a state changes only when code plays one by name. The
// close state takes its name from Popup, which keeps the two in step.
std::shared_ptr<const AnimatorController> UiAnimations::PopupWindow() {
    auto open = std::make_shared<AnimationClip>("PopupOpen", 0.2f);
    open->AddLocalScaleKey("", 0.0f, glm::vec3(0.85f)).AddLocalScaleKey("", 0.2f, glm::vec3(1.0f));
    // Alpha is full at 0.15 s while the scale still grows until 0.2 s, so the last part of the
    // opening is seen fully opaque.
    open->AddColorKey("", 0.0f, kClear).AddColorKey("", 0.15f, kOpaque);
    auto close = std::make_shared<AnimationClip>("PopupClose", 0.3f);
    close->AddLocalScaleKey("", 0.0f, glm::vec3(1.0f)).AddLocalScaleKey("", 0.3f, glm::vec3(0.8f));
    close->AddColorKey("", 0.0f, kOpaque).AddColorKey("", 0.3f, kClear);
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState(std::string(kOpenState), open);
    controller->AddState(std::string(Tamberlo::Popup::kCloseState), close);
    return controller;
}

std::shared_ptr<const AnimatorController> UiAnimations::ButtonPress() {
    auto idle = std::make_shared<AnimationClip>("ButtonIdle", 0.0f);
    // A single key at scale 1 in a clip of zero length: Idle simply holds the button at full size.
    idle->AddLocalScaleKey("", 0.0f, glm::vec3(1.0f));
    auto pressed = std::make_shared<AnimationClip>("ButtonPressed", 0.15f);
    // At 0.06 s a button of 300 x 150 appears as 264 x 132, and by 0.15 s it is back at full size,
    // so returning to Idle causes no jump.
    pressed->AddLocalScaleKey("", 0.0f, glm::vec3(1.0f))
        .AddLocalScaleKey("", 0.06f, glm::vec3(0.88f))
        .AddLocalScaleKey("", 0.15f, glm::vec3(1.0f));
    auto controller = std::make_shared<AnimatorController>();
    controller->AddTrigger("Pressed");
    controller->AddState(std::string(kIdleState), idle);
    controller->AddState(std::string(kPressedState), pressed);
    controller->AddAnyStateTransition(std::string(kPressedState)).WhenTrigger("Pressed");
    controller->AddTransition(std::string(kPressedState), std::string(kIdleState)).WhenClipEnds();
    return controller;
}

std::shared_ptr<const AnimatorController> UiAnimations::Overlay(std::string_view hideTrigger) {
    auto idle = std::make_shared<AnimationClip>("OverlayIdle", 1.2f, true);
    idle->AddLocalScaleKey("", 0.0f, glm::vec3(1.0f))
        .AddLocalScaleKey("", 0.6f, glm::vec3(1.05f))
        .AddLocalScaleKey("", 1.2f, glm::vec3(1.0f));
    idle->AddColorKey("", 0.0f, kOpaque);
    auto hide = std::make_shared<AnimationClip>("OverlayHide", 0.5f);
    hide->AddColorKey("", 0.0f, kOpaque).AddColorKey("", 0.5f, kClear);
    auto controller = std::make_shared<AnimatorController>();
    controller->AddTrigger(std::string(hideTrigger));
    controller->AddState(std::string(kIdleState), idle);
    controller->AddState(std::string(kHideState), hide);
    // Hide can be entered from any state and has no way out, so the overlay stays transparent once
    // it has faded. The trigger name is copied into a string, so the caller's view need only last
    // for this call.
    controller->AddAnyStateTransition(std::string(kHideState)).WhenTrigger(std::string(hideTrigger));
    return controller;
}

std::shared_ptr<const AnimatorController> UiAnimations::Blink(float r, float g, float b) {
    auto blink = std::make_shared<AnimationClip>("Blink", 0.8f, true);
    // The colour keys carry the full colour, not just alpha, so the caller has to pass the image's
    // own r, g and b to keep its tint. First and last keys match, which makes the loop seamless.
    blink->AddColorKey("", 0.0f, {r, g, b, 1.0f})
        .AddColorKey("", 0.4f, {r, g, b, 0.2f})
        .AddColorKey("", 0.8f, {r, g, b, 1.0f});
    blink->AddLocalScaleKey("", 0.0f, glm::vec3(1.0f))
        .AddLocalScaleKey("", 0.4f, glm::vec3(1.15f))
        .AddLocalScaleKey("", 0.8f, glm::vec3(1.0f));
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Blink", blink);
    return controller;
}

std::shared_ptr<const AnimatorController> UiAnimations::Twinkle() {
    auto twinkle = std::make_shared<AnimationClip>("Twinkle", 1.0f, true);
    twinkle->AddLocalScaleKey("", 0.0f, glm::vec3(0.6f))
        .AddLocalScaleKey("", 0.5f, glm::vec3(1.1f))
        .AddLocalScaleKey("", 1.0f, glm::vec3(0.6f));
    // Scale returns to its first value, but the angle runs from 0 to 90 degrees and then starts
    // over. The loop looks continuous only on a picture that is unchanged by a quarter turn.
    twinkle->AddRotationZKey("", 0.0f, 0.0f).AddRotationZKey("", 1.0f, 90.0f);
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Twinkle", twinkle);
    return controller;
}

}  // namespace Tamberlo
