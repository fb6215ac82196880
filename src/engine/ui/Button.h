#pragma once

#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/IPointerHandler.h"

namespace Tamberlo::Engine {

/// A tappable element: a click (a primary-button press and release over the same element) runs
/// the onClick callbacks in order, unless the button or a CanvasGroup above it is not
/// interactable. It takes presses, releases and clicks from the graphics below it.
class Button : public Behaviour, public IPointerHandler {
public:
    /// The authored click callbacks, run in order.
    std::vector<std::function<void()>> onClick;

    /// False: taps are ignored.
    bool interactable() const { return interactable_; }
    void SetInteractable(bool interactable);
    /// The button's own flag and every CanvasGroup above allow taps.
    bool IsInteractable() const;
    /// A pointer is holding the button down.
    bool isPressed() const { return pressCount_ > 0; }

    /// Runs the click callbacks as a tap would (keyboard and gamepad shortcuts), when interactable.
    /// A callback that throws is logged and the others still run.
    void Click();

    /// Presses, releases and clicks.
    bool HandlesPointerEvent(PointerEventType type) const override;
    /// A primary-button press while interactable holds the button down.
    void OnPointerDown(const PointerEventData& data) override;
    /// The matching release lets it go.
    void OnPointerUp(const PointerEventData& data) override;
    /// A primary-button click runs onClick (see Click).
    void OnPointerClick(const PointerEventData& data) override;
    /// A hidden button is held by nobody: its releases would never arrive.
    void OnDisable() override { pressCount_ = 0; }

private:
    bool interactable_ = true;
    int pressCount_ = 0;  ///< pointers holding it: two fingers may press one button
};

}  // namespace Tamberlo::Engine
