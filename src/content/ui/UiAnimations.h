#pragma once

#include <memory>
#include <string_view>

namespace Tamberlo::Engine {
class AnimatorController;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

/// The animation state machines of the interface templates. Each animates the object it is on
/// (scale, and alpha through the object's CanvasGroup or the colour of its Image).
class UiAnimations {
public:
    /// Name of the popups' opening state (the default state).
    static constexpr std::string_view kOpenState = "Open";
    /// Name of the resting state of buttons and overlays.
    static constexpr std::string_view kIdleState = "Idle";
    /// Name of the buttons' press state.
    static constexpr std::string_view kPressedState = "Pressed";
    /// Name of the overlays' leaving state.
    static constexpr std::string_view kHideState = "Hide";

    /// "Open" (grows in and fades in, 0.2 s) and "Close" (shrinks and fades out, 0.3 s); for a popup
    /// root with a CanvasGroup.
    static std::shared_ptr<const Engine::AnimatorController> PopupWindow();
    /// "Idle" and "Pressed" (a 0.15 s squeeze), entered by the trigger "Pressed".
    static std::shared_ptr<const Engine::AnimatorController> ButtonPress();
    /// "Idle" (a gentle pulse) and "Hide" (a 0.5 s fade), entered by the trigger hideTrigger; for an
    /// overlay root with a CanvasGroup.
    static std::shared_ptr<const Engine::AnimatorController> Overlay(std::string_view hideTrigger);
    /// A looping blink of the alpha of the object's image, keeping colour (r, g, b).
    static std::shared_ptr<const Engine::AnimatorController> Blink(float r, float g, float b);
    /// A looping twinkle (scale and turn) for sparkles.
    static std::shared_ptr<const Engine::AnimatorController> Twinkle();
};

}  // namespace Tamberlo
