/*
 * Counts the presses holding a button and runs its callbacks on a click. Pointer clicks and direct
 * calls both go through Click, which checks interactability, while the press count only feeds
 * isPressed and does not decide whether a click runs.
 */
#include "engine/ui/Button.h"

#include <exception>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerEventData.h"

namespace Tamberlo::Engine {

void Button::SetInteractable(bool interactable) {
    interactable_ = interactable;
    // Releases that arrive after this find the count at zero and are ignored.
    if (!interactable)
        pressCount_ = 0;
}

bool Button::IsInteractable() const {
    return interactable_ && CanvasGroup::IsInteractable(gameObject());
}

void Button::Click() {
    if (!IsInteractable())
        return;
    // A copy, so a callback that edits the list changes the next click, not this one.
    const auto callbacks = onClick;
    for (const auto& callback : callbacks) {
        // Calling an empty std::function would throw, so it is skipped.
        if (!callback)
            continue;
        try {
            callback();
        } catch (const std::exception& e) {
            Log::Error("Exception in a click callback of '" + gameObject().name() + "': " + e.what());
        } catch (...) {
            Log::Error("Exception in a click callback of '" + gameObject().name() + "': unknown exception");
        }
    }
}

bool Button::HandlesPointerEvent(PointerEventType type) const {
    return type == PointerEventType::PointerDown || type == PointerEventType::PointerUp ||
           type == PointerEventType::PointerClick;
}

void Button::OnPointerDown(const PointerEventData& data) {
    if (data.button == PointerButton::Left && IsInteractable())
        ++pressCount_;
}

void Button::OnPointerUp(const PointerEventData& data) {
    // Interactability is not checked here: a CanvasGroup may turn it off during a press, and the
    // release must still be counted.
    if (data.button == PointerButton::Left && pressCount_ > 0)
        --pressCount_;
}

void Button::OnPointerClick(const PointerEventData& data) {
    if (data.button == PointerButton::Left)
        Click();
}

}  // namespace Tamberlo::Engine
