#include "shell/Popup.h"

#include <exception>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Wait.h"
#include "shell/BaseScene.h"

namespace Tamberlo {

void Popup::OnCreate() { animator = GetComponent<Engine::Animator>(); }

void Popup::OnStart() { RunCallbacks(onOpen, "onOpen"); }

void Popup::RunCallbacks(const Callbacks& callbacks, std::string_view listName) {
    // Copied: a callback may change the list (or close the popup) while it runs.
    const Callbacks snapshot = callbacks;
    for (const auto& callback : snapshot) {
        if (!callback) continue;
        try {
            callback();
        } catch (const std::exception& e) {
            Engine::Log::Error("Popup '" + gameObject().name() + "' " + std::string(listName) +
                               " callback failed: " + e.what());
        }
    }
}

void Popup::Close() {
    // A second close would hand back another popup's entry on the director's stack.
    if (closing_) return;
    closing_ = true;
    RunCallbacks(onClose, "onClose");
    if (BaseScene* scene = parentScene.get()) scene->ClosePopup(*this);
    if (animator && gameObject().activeInHierarchy()) {
        animator->Play(kCloseState);
        StartRoutine(DestroyPopup());
    } else {
        runtime().Destroy(gameObject());
    }
}

Engine::Routine Popup::DestroyPopup() {
    co_await Engine::Wait::Realtime(closeDelay);
    runtime().Destroy(gameObject());
}

}  // namespace Tamberlo
