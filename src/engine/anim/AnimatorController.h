#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorParameter.h"
#include "engine/anim/AnimatorState.h"
#include "engine/anim/AnimatorTransition.h"

namespace Tamberlo::Engine {

/// The shared description of an animation state machine: parameters, states with their clips,
/// transitions and the default state. Built once by content and handed to every Animator that uses
/// it (as a shared_ptr to const), so it must not change while animators play it.
class AnimatorController {
public:
    /// Declares a bool parameter (redeclaring a name replaces its type and default).
    AnimatorController& AddBool(std::string name, bool defaultValue = false);
    /// Declares a trigger parameter (redeclaring a name replaces its type).
    AnimatorController& AddTrigger(std::string name);
    /// Adds a state (a name already used replaces that state). The first state added is the default
    /// until SetDefaultState names another.
    AnimatorController& AddState(std::string name, std::shared_ptr<const AnimationClip> clip,
                                 float speed = 1.0f);
    /// Adds a transition between two named states; the reference stays valid for the controller's life.
    AnimatorTransition& AddTransition(std::string from, std::string to);
    /// Adds a transition that may leave any state.
    AnimatorTransition& AddAnyStateTransition(std::string to);
    /// Names the state entered on start.
    AnimatorController& SetDefaultState(std::string name);

    /// The state entered on start: the one named by SetDefaultState, else the first added ("" when none).
    const std::string& defaultState() const;
    /// Parameters in declaration order.
    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
    /// States in the order added.
    const std::vector<AnimatorState>& states() const { return states_; }
    /// Transitions in the order added; they are tried in that order, from-any-state ones first.
    const std::deque<AnimatorTransition>& transitions() const { return transitions_; }

    /// Index of the parameter of that name, -1 when none.
    int FindParameter(std::string_view name) const;
    /// Index of the parameter of that hashed id (Animator::StringToHash), -1 when none.
    int FindParameterById(std::int32_t id) const;
    /// Index of the state of that name, -1 when none.
    int FindState(std::string_view name) const;

    /// What is wrong with the description, one readable line per fault (unknown states or
    /// parameters in transitions, a condition of the wrong kind, a missing default state, two
    /// parameter names with the same hash). Empty when the controller is sound.
    std::vector<std::string> Problems() const;

private:
    AnimatorController& DeclareParameter(std::string name, AnimatorParameterType type, bool defaultValue);

    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorState> states_;
    std::deque<AnimatorTransition> transitions_;
    std::string defaultState_;
};

}  // namespace Tamberlo::Engine
