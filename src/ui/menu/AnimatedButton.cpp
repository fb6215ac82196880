/*
 * A click goes from OnPointerClick through Press to a delayed run of the callbacks, while
 * blockInput turns further taps away. Both waits start from the same tap, and the block (0.5 s)
 * outlasts the click delay (0.15 s), so a second tap cannot queue another run before the first has
 * fired.
 */
#include "ui/menu/AnimatedButton.h"

#include <exception>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Wait.h"
#include "engine/ui/PointerButton.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/PointerEventType.h"

namespace Tamberlo {

void AnimatedButton::ButtonClickedEvent::Invoke() const {
    // Copied: a callback may rebind the button while the list runs.
    const std::vector<std::function<void()>> snapshot = callbacks_;
    for (const auto& callback : snapshot) {
        // Calling an empty std::function throws std::bad_function_call, so empty entries are
        // skipped instead of being logged as failures.
        if (!callback) continue;
        try {
            callback();
        } catch (const std::exception& e) {
            Engine::Log::Error(std::string("AnimatedButton click callback failed: ") + e.what());
        }
    }
}

bool AnimatedButton::HandlesPointerEvent(Engine::PointerEventType type) const {
    return type == Engine::PointerEventType::PointerClick;
}

void AnimatedButton::OnEnable() { blockInput = false; }

void AnimatedButton::OnStart() { animator = GetComponent<Engine::Animator>(); }

void AnimatedButton::OnPointerClick(const Engine::PointerEventData& data) {
    if (data.button != Engine::PointerButton::Left || !interactable || blockInput) return;
    blockInput = true;
    Press();
    StartRoutine(BlockInputTemporarily());
}

void AnimatedButton::Press() {
    if (!isActiveAndEnabled()) return;
    // The animator stays null until OnStart, or when the object has none; the click then runs
    // without the animation.
    if (animator) animator->SetTrigger(_pressed);
    StartRoutine(InvokeOnClickAction());
}

Engine::Routine AnimatedButton::InvokeOnClickAction() {
    co_await Engine::Wait::Realtime(kClickDelaySeconds);
    m_onClick.Invoke();
}

Engine::Routine AnimatedButton::BlockInputTemporarily() {
    co_await Engine::Wait::Realtime(kBlockSeconds);
    blockInput = false;
}

}  // namespace Tamberlo
