#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineHandle.h"

namespace Tamberlo::Engine {

class Time;
class Contact2D;
class Collider2D;
class ImmediateGui;
struct PointerEventData;

/// A component with hooks that the runtime calls. A behaviour is live when it is enabled and its
/// object is active in the hierarchy; only live behaviours receive the frame and contact hooks.
/// An exception escaping a hook is caught by the runtime and logged as an error naming the
/// behaviour and its object.
class Behaviour : public Component {
public:
    Behaviour();
    ~Behaviour() override;

    /// The behaviour's own enabled flag.
    bool enabled() const { return enabled_; }
    /// Changes the flag; on an object active in the hierarchy this runs OnEnable or OnDisable.
    void SetEnabled(bool enabled);
    /// Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    // --- hooks -------------------------------------------------------------------------------
    /// Once, the first time the object is active in a loaded scene (after authored fields are set).
    virtual void OnCreate() {}
    /// Each time the behaviour becomes live.
    virtual void OnEnable() {}
    /// Each time it stops being live (including just before destruction).
    virtual void OnDisable() {}
    /// Once, at the start of the first frame in which it is live (frame step 2).
    virtual void OnStart() {}
    /// Each frame (frame step 4).
    virtual void OnUpdate() {}
    /// Each physics step, before the Box2D step.
    virtual void OnFixedUpdate() {}
    /// Each frame after OnUpdate and the routines.
    virtual void OnLateUpdate() {}
    /// Once, when the behaviour or its object is destroyed (after OnDisable), if OnCreate ran.
    virtual void OnDestroy() {}
    /// A contact of a non-trigger collider of this object (or of its body) began.
    virtual void OnContactBegin(const Contact2D&) {}
    /// Such a contact ended.
    virtual void OnContactEnd(const Contact2D&) {}
    /// Another collider entered a trigger of this object (or this object's collider entered a trigger).
    virtual void OnTriggerEnter(Collider2D& other) { (void)other; }
    /// It left again.
    virtual void OnTriggerExit(Collider2D& other) { (void)other; }
    /// The immediate-mode overlay (frame step 6).
    virtual void OnGui(ImmediateGui&) {}
    /// Pointer hooks of interface elements (the topmost touch target under the pointer).
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnPointerClick(const PointerEventData&) {}
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnEndDrag(const PointerEventData&) {}

    // --- routines ----------------------------------------------------------------------------
    /// Runs a routine now until its first wait, then on later frames after OnUpdate.
    /// It stops when the object is deactivated or destroyed, or by StopRoutine; disabling the
    /// behaviour alone does not stop it. Starting on an inactive object does nothing.
    RoutineHandle StartRoutine(Routine routine);
    /// Stops one routine of this behaviour (a finished or empty handle is ignored).
    void StopRoutine(const RoutineHandle& handle);
    /// Stops every routine of this behaviour.
    void StopAllRoutines();
    /// Calls fn once after delaySeconds of game time (a one-shot routine).
    RoutineHandle Invoke(float delaySeconds, std::function<void()> fn);

    /// The runtime's clocks (attached behaviours only).
    Time& time() const { return *clock_; }

    /// True once OnCreate has run.
    bool created() const { return created_; }
    /// True once OnStart has run.
    bool started() const { return started_; }
    /// True between OnEnable and OnDisable: the behaviour receives frame and contact hooks.
    bool live() const { return live_; }

    /// The per-frame hooks, as bits of hookMask().
    enum Hook : std::uint8_t {
        kUpdateHook = 1,
        kFixedUpdateHook = 2,
        kLateUpdateHook = 4,
        kGuiHook = 8,
        kAllHooks = 15,
    };
    /// The per-frame hooks a behaviour class overrides, found at compile time: the runtime calls
    /// each hook only on the behaviours that have it, so that thousands of art and collider
    /// behaviours cost nothing per frame.
    template <class T>
    static constexpr std::uint8_t HooksOf();
    /// The per-frame hooks the runtime calls on this behaviour (every one unless set from its class).
    std::uint8_t hookMask() const { return hookMask_; }
    /// Sets the mask; only before the behaviour is attached to an object.
    void SetHookMask(std::uint8_t mask) { hookMask_ = mask; }
    /// The per-frame hooks (bits of Hook) this behaviour has put to sleep: the runtime skips them
    /// without calling, so an idle behaviour costs nothing per frame.
    std::uint8_t sleepingHooks() const { return sleepingHooks_; }
    /// Puts hooks to sleep; for a behaviour whose hook would do nothing until something wakes it.
    void SleepHooks(std::uint8_t hooks);
    /// Wakes hooks again, in their creation-order place: a hook woken during the pass over its
    /// list is still called in that pass when the pass has not yet reached its place.
    void WakeHooks(std::uint8_t hooks);
    /// The component as a behaviour, null when it is another kind; a flag test, not a cast.
    static Behaviour* From(Component* component) {
        return component->behaviour_ ? static_cast<Behaviour*>(component) : nullptr;
    }

private:
    friend class Runtime;
    friend class GameObject;
    friend class RoutineScheduler;
    static constexpr std::size_t kUnregistered = static_cast<std::size_t>(-1);
    static constexpr int kFrameHookLists = 4;

    Time* clock_ = nullptr;  ///< the runtime's, set when attached to an object

    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool live_ = false;  ///< OnEnable ran and OnDisable has not yet
    bool destroyed_ = false;       ///< destruction has begun: no further OnCreate/OnEnable
    bool destroyHookRan_ = false;  ///< OnDestroy has been called
    int routineCount_ = 0;         ///< routines of this behaviour that have not ended
    std::size_t runtimeSlot_ = kUnregistered;  ///< index in Runtime::behaviours_
    std::size_t hookSlots_[kFrameHookLists] = {kUnregistered, kUnregistered, kUnregistered, kUnregistered};
    std::uint8_t hookMask_ = kAllHooks;
    std::uint8_t sleepingHooks_ = 0;
    bool startQueued_ = false;  ///< waiting in the runtime's start queue
};

namespace BehaviourHooks {
// A hook counts as overridden unless name lookup in T finds Behaviour's own declaration. A hook
// that T redeclares as private or protected cannot be named here, and counts as overridden too.
#define TAMBERLO_BEHAVIOUR_OVERRIDES(Hook, Signature)                                     \
    template <class T>                                                                   \
    constexpr bool Overrides##Hook() {                                                   \
        if constexpr (requires { &T::Hook; })                                            \
            return !std::is_same_v<decltype(&T::Hook), Signature>;                       \
        else                                                                             \
            return true;                                                                 \
    }
TAMBERLO_BEHAVIOUR_OVERRIDES(OnUpdate, void (Behaviour::*)())
TAMBERLO_BEHAVIOUR_OVERRIDES(OnFixedUpdate, void (Behaviour::*)())
TAMBERLO_BEHAVIOUR_OVERRIDES(OnLateUpdate, void (Behaviour::*)())
TAMBERLO_BEHAVIOUR_OVERRIDES(OnGui, void (Behaviour::*)(ImmediateGui&))
#undef TAMBERLO_BEHAVIOUR_OVERRIDES
}  // namespace BehaviourHooks

template <class T>
constexpr std::uint8_t Behaviour::HooksOf() {
    std::uint8_t mask = 0;
    if (BehaviourHooks::OverridesOnUpdate<T>()) mask |= kUpdateHook;
    if (BehaviourHooks::OverridesOnFixedUpdate<T>()) mask |= kFixedUpdateHook;
    if (BehaviourHooks::OverridesOnLateUpdate<T>()) mask |= kLateUpdateHook;
    if (BehaviourHooks::OverridesOnGui<T>()) mask |= kGuiHook;
    return mask;
}

}  // namespace Tamberlo::Engine
