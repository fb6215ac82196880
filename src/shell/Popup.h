#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace Tamberlo::Engine {
class Animator;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

class BaseScene;

/// A modal panel opened by a scene director (BaseScene::OpenPopup). It runs its authored open
/// callbacks on its first frame and its close callbacks when closed, hands its entry on the
/// director's stack back, plays its "Close" animation and removes itself after closeDelay seconds
/// of real time.
class Popup : public Engine::Behaviour {
public:
    /// An authored list of callbacks without arguments, run in order.
    using Callbacks = std::vector<std::function<void()>>;

    /// Animator state played when the popup closes.
    static constexpr std::string_view kCloseState = "Close";

    Engine::Ref<BaseScene> parentScene;  ///< the director that opened the popup; empty when opened otherwise
    Callbacks onOpen;                    ///< run on the popup's first frame
    Callbacks onClose;                   ///< run when the popup is closed
    Engine::Animator* animator = nullptr;  ///< the popup's own animator, found at creation (null when none)
    float closeDelay = 0.5f;               ///< real seconds from the start of the closing animation to the removal

    /// Base creation step: finds the popup's animator.
    void OnCreate() override;
    /// Base first-frame step: runs onOpen.
    void OnStart() override;

    /// Runs onClose, gives the popup's entry back to its director, then plays "Close" and removes the
    /// popup after closeDelay (at once without an animator). A popup closes once: later calls do nothing.
    void Close();
    /// True once Close has run.
    bool closing() const { return closing_; }

    /// The removal: waits closeDelay seconds of real time, then destroys the popup's object.
    virtual Engine::Routine DestroyPopup();

protected:
    /// Runs each callback of a list; one that throws is logged and the others still run.
    void RunCallbacks(const Callbacks& callbacks, std::string_view listName);

private:
    bool closing_ = false;
};

}  // namespace Tamberlo
