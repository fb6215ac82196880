#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorConditionKind.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorUpdateMode.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Tamberlo::Engine {

class GameObject;
class IAnimatedColor;
class Runtime;

/// Plays an AnimatorController on its object: one current state whose clip poses the object and its
/// named descendants each frame (frame step 4, OnUpdate), and transitions chosen by bool and trigger
/// parameters or by the end of a clip.
///
/// Each frame: the first transition whose conditions hold is taken (from-any-state transitions
/// first, then those of the current state, each in authored order; at most one per frame; the
/// triggers it tested are cleared), then the current state's time advances by the frame time
/// (scaled or real, see updateMode) × speed × the state's speed, the pose at that time is applied
/// and the clip's events passed over fire. A from-any-state transition into the current state is
/// taken only when it tests a trigger, so a bool that stays true does not restart the state every
/// frame. Enabling the animator again after it was disabled (or its object deactivated) restarts
/// the default state with every parameter at its default.
///
/// Unknown parameter, state or path names, and parameters of the wrong kind, log one warning each
/// per animator and are otherwise ignored.
class Animator : public Behaviour {
public:
    /// Hands an animated colour to an object (used instead of the object's IAnimatedColor components).
    using ColorApplier = std::function<void(GameObject&, glm::vec4)>;

    /// The id of a parameter name (32-bit FNV-1a), usable in place of the name.
    static std::int32_t StringToHash(std::string_view name);

    /// The state machine played (null when none is set).
    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }
    /// Sets the state machine: parameters take their defaults and the default state starts at time 0.
    void SetController(std::shared_ptr<const AnimatorController> controller);

    /// Which clock drives playback.
    AnimatorUpdateMode updateMode() const { return updateMode_; }
    void SetUpdateMode(AnimatorUpdateMode mode) { updateMode_ = mode; }
    /// Playback rate of every state, 1 is authored speed (negative or non-finite values are taken as 0).
    float speed() const { return speed_; }
    void SetSpeed(float speed);
    /// Routes colour tracks through applier instead of the targets' IAnimatedColor components
    /// (empty restores the components).
    void SetColorApplier(ColorApplier applier) { colorApplier_ = std::move(applier); }

    /// Sets a bool parameter by name or by id.
    void SetBool(std::string_view name, bool value);
    void SetBool(std::int32_t id, bool value);
    /// A bool parameter's value (false when unknown).
    bool GetBool(std::string_view name) const;
    bool GetBool(std::int32_t id) const;
    /// Sets a trigger; it stays set until a transition that tests it is taken, or ResetTrigger.
    void SetTrigger(std::string_view name);
    void SetTrigger(std::int32_t id);
    /// Clears a trigger.
    void ResetTrigger(std::string_view name);
    void ResetTrigger(std::int32_t id);

    /// Switches to a state at once, at time 0, and applies its first pose.
    void Play(std::string_view stateName);
    /// The current state's name ("" when there is none).
    const std::string& currentStateName() const;
    /// True when the current state has that name.
    bool IsInState(std::string_view stateName) const;
    /// Time in the current state ÷ the clip's duration: 0..1 for a clip that does not loop (1 at its
    /// end), rising past 1 for a looping clip (the whole part counts finished passes); 1 for a state
    /// without a clip or with a clip of duration 0; 0 with no current state.
    float normalizedTime() const;

    /// Restarts playback when enabled again after a disable.
    void OnEnable() override;
    /// Marks playback for a restart on the next enable.
    void OnDisable() override;
    /// Takes a transition if one is due, then advances the current state.
    void OnUpdate() override;

private:
    struct ResolvedCondition {
        AnimatorConditionKind kind;
        int parameter;  ///< index in the controller's parameters, -1 when it never holds
        bool value;
    };
    struct ResolvedTransition {
        int from;  ///< state index, -1 for any state
        int to;
        std::vector<ResolvedCondition> conditions;
        bool exitOnClipEnd;
        bool testsTrigger;
    };

    void Restart();
    void EnterState(int state);
    bool ClipFinished() const;
    bool Holds(const ResolvedCondition& condition) const;
    bool TryTransition(const ResolvedTransition& transition);
    /// Gives the held pose of a settled state's finished clip again; false when the clip was changed
    /// since (made to loop, given tracks) or a target is gone, and the state must be played afresh.
    bool Hold();
    /// Lists what the held clip writes, when it writes transforms and colours only and every sample
    /// is known.
    void GatherHeldWrites(const AnimationClip& clip);
    /// What a pose holds on to across code it runs (receivers, active flags): the animator's life
    /// token and the controller that owns the clip, both taken just before such code first runs.
    struct PoseGuard {
        std::weak_ptr<void> alive;
        std::shared_ptr<const AnimatorController> keep;
        bool armed = false;
    };
    /// Takes the guard's hold, once, before code that may destroy the animator or replace its
    /// controller runs.
    void Arm(PoseGuard& guard);
    /// True when code run under the guard destroyed the animator.
    static bool Gone(const PoseGuard& guard) { return guard.armed && guard.alive.expired(); }
    /// Moves the current state on and poses it; false when that destroyed the animator.
    bool Advance(float deltaSeconds);
    /// Poses clip at clipTime; stops when code it runs destroys the animator.
    void ApplyPose(const AnimationClip& clip, float clipTime, PoseGuard& guard);
    /// The object's runtime, found once: an object never changes runtime.
    Runtime& OwnRuntime();
    /// Fires the events passed over; false when one destroyed the animator.
    bool FireEvents(const AnimationClip& clip, double from, double to, bool includeStart);
    GameObject* ResolveTarget(const std::string& path);
    /// Hands color to target's receivers that do not show it yet (to the applier, when set).
    void ApplyColor(GameObject& target, const std::string& path, glm::vec4 color, PoseGuard& guard);

    int ParameterIndex(std::string_view name, AnimatorParameterType type) const;
    int ParameterIndex(std::int32_t id, AnimatorParameterType type) const;
    int CheckType(int index, AnimatorParameterType type) const;
    bool Ready() const;
    void WarnOnce(const std::string& key, const std::string& text) const;

    std::shared_ptr<const AnimatorController> controller_;
    AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Scaled;
    float speed_ = 1.0f;
    ColorApplier colorApplier_;

    std::vector<bool> values_;  ///< per controller parameter
    std::vector<ResolvedTransition> transitions_;
    int state_ = -1;
    double stateTime_ = 0.0;     ///< seconds of clip time since the state was entered
    std::uint64_t changes_ = 1;     ///< counts changes of the parameters, the state and the controller
    std::uint64_t settledAt_ = 0;   ///< changes_ when the current state last had nothing left to do
    const AnimationClip* heldClip_ = nullptr;  ///< the finished clip a settled state holds, null when clip-less
    float heldTime_ = 0.0f;        ///< clip time of the held pose, seconds
    /// One transform or colour write of a held pose.
    struct HeldWrite {
        Ref<GameObject> target;  ///< the object the track's path led to (unset for the animator's own)
        const AnimationTrack* track;  ///< in the held clip, whose tracks never move
        Transform* transform;
        AnimatedProperty property;
        bool own;
        glm::vec4 value;
        glm::quat rotation;  ///< value as a local rotation, for rotation tracks
    };
    std::vector<HeldWrite> heldWrites_;  ///< in track order, valid when heldWritesReady_
    bool heldWritesReady_ = false;
    std::size_t heldTracks_ = 0;  ///< the held clip's track count when the writes were listed
    bool atStateStart_ = true;   ///< events at the state's time 0 are still due
    std::uint64_t entries_ = 0;  ///< counts state entries, so event callbacks that switch state end the pass
    bool restartOnEnable_ = false;

    /// The colour receivers of one target, and the components they were picked from: the list is
    /// gathered again only when the target's own components change.
    struct ColorTargets {
        const GameObject* target;
        std::uint64_t version;  ///< the runtime's hierarchy version when the components were last compared
        Ref<GameObject> object;  ///< target, to tell it from a later object at the same address
        std::uint64_t componentsVersion;  ///< the target's component version at that time
        std::vector<Ref<Component>> components;
        std::vector<IAnimatedColor*> receivers;
        bool runsCode = false;  ///< a receiver's SetAnimatedColor may run other code
    };
    /// What the last pose gave one track of the current clip.
    struct PosedTrack {
        Ref<GameObject> target;  ///< the object the path led to (unused for the animator's own object)
        glm::vec4 value{0.0f};   ///< the value sampled at time
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  ///< value as a local rotation, for rotation tracks
        float time = 0.0f;       ///< clip time of that sample, seconds
        std::size_t segment = 0;  ///< the key that began the span last sampled, tried first next time
        bool sampled = false;
    };
    /// Counts a change that may give a settled animator work again, and wakes its update.
    void Changed();
    const ColorTargets& ColorReceivers(GameObject& target);
    /// True when the target's components are still those the receivers were picked from.
    static bool SameComponents(const GameObject& target, const ColorTargets& entry);
    static void GatherReceivers(const GameObject& target, ColorTargets& entry);
    /// The slot of track index in the current clip's record, null when clip is not that clip.
    PosedTrack* Posed(const AnimationClip& clip, std::size_t index);

    std::map<std::string, Ref<GameObject>, std::less<>> targets_;
    std::vector<ColorTargets> colorTargets_;
    const AnimationClip* posedClip_ = nullptr;
    std::vector<PosedTrack> posed_;  ///< per track of posedClip_
    Runtime* runtime_ = nullptr;  ///< set on first use by OwnRuntime
    mutable std::set<std::string, std::less<>> warned_;
    std::string noState_;
};

}  // namespace Tamberlo::Engine
