#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/ui/IPointerHandler.h"

namespace Tamberlo {

/// The game's interface button: a tap fires the press animation, runs the click callbacks 0.15 s of
/// real time later and ignores further taps for 0.5 s of real time, so the buttons work while the
/// game is frozen. It takes the clicks of the graphics below it.
class AnimatedButton : public Engine::Behaviour, public Engine::IPointerHandler {
public:
    /// The authored click callbacks, run in order without arguments.
    class ButtonClickedEvent {
    public:
        /// Appends a callback.
        void AddListener(std::function<void()> callback) { callbacks_.push_back(std::move(callback)); }
        /// Removes every callback.
        void RemoveAllListeners() { callbacks_.clear(); }
        /// Number of callbacks.
        int Count() const { return static_cast<int>(callbacks_.size()); }
        /// Runs every callback in order; one that throws is logged and the others still run.
        void Invoke() const;

    private:
        std::vector<std::function<void()>> callbacks_;
    };

    /// Real seconds between the tap and the click callbacks.
    static constexpr float kClickDelaySeconds = 0.15f;
    /// Real seconds during which further taps are ignored.
    static constexpr float kBlockSeconds = 0.5f;
    /// Id of the animator trigger "Pressed".
    static inline const std::int32_t _pressed = Engine::Animator::StringToHash("Pressed");

    bool interactable = true;                 ///< the button accepts taps
    ButtonClickedEvent m_onClick;             ///< the click callbacks
    Engine::Animator* animator = nullptr;     ///< receives "Pressed"; the button's own, found on the first frame
    bool blockInput = false;                  ///< taps are being ignored

    /// The click callbacks.
    ButtonClickedEvent& onClick() { return m_onClick; }
    /// Replaces the click callbacks.
    void SetOnClick(ButtonClickedEvent event) { m_onClick = std::move(event); }

    /// Clicks only.
    bool HandlesPointerEvent(Engine::PointerEventType type) const override;
    /// Enabling lifts a block left by a deactivation.
    void OnEnable() override;
    /// Finds the button's animator.
    void OnStart() override;
    /// A tap of the primary pointer button while interactable and not blocked presses the button.
    void OnPointerClick(const Engine::PointerEventData& data) override;

private:
    void Press();
    Engine::Routine InvokeOnClickAction();
    Engine::Routine BlockInputTemporarily();
};

}  // namespace Tamberlo
