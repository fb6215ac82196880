/*
 * Builds the description of a state machine by name and checks it for mistakes. Parameters and
 * states are looked up by linear search and updated in place when added again, while transitions
 * are simply appended in call order. Transitions and the default state hold names, not indices, so
 * they may be set before the states they mention exist. Nothing is rejected while building;
 * Problems resolves the names afterwards and reports those that lead nowhere.
 */
#include "engine/anim/AnimatorController.h"

#include <utility>

#include "engine/anim/Animator.h"

namespace Tamberlo::Engine {

AnimatorController& AnimatorController::AddBool(std::string name, bool defaultValue) {
    return DeclareParameter(std::move(name), AnimatorParameterType::Bool, defaultValue);
}

AnimatorController& AnimatorController::AddTrigger(std::string name) {
    return DeclareParameter(std::move(name), AnimatorParameterType::Trigger, false);
}

AnimatorController& AnimatorController::DeclareParameter(std::string name, AnimatorParameterType type,
                                                         bool defaultValue) {
    // Declaring a known name again overwrites its type and default but keeps its index and id, so
    // there is one entry per name here.
    const int existing = FindParameter(name);
    if (existing >= 0) {
        parameters_[existing].type = type;
        parameters_[existing].defaultValue = defaultValue;
        return *this;
    }
    // The hash must be taken before the push below moves name away.
    const std::int32_t id = Animator::StringToHash(name);
    parameters_.push_back(AnimatorParameter{std::move(name), id, type, defaultValue});
    return *this;
}

AnimatorController& AnimatorController::AddState(std::string name, std::shared_ptr<const AnimationClip> clip,
                                                 float speed) {
    // A repeated name replaces the clip and speed; the state keeps its position, which matters
    // because the first state is the fallback default.
    const int existing = FindState(name);
    if (existing >= 0) {
        states_[existing].clip = std::move(clip);
        states_[existing].speed = speed;
        return *this;
    }
    states_.push_back(AnimatorState{std::move(name), std::move(clip), speed});
    return *this;
}

// Returns the new entry instead of the controller, so the caller can add conditions to it. Equal
// from and to pairs are not merged.
AnimatorTransition& AnimatorController::AddTransition(std::string from, std::string to) {
    AnimatorTransition& transition = transitions_.emplace_back();
    transition.from = std::move(from);
    transition.to = std::move(to);
    return transition;
}

// An empty from name is what marks a transition as leaving any state.
AnimatorTransition& AnimatorController::AddAnyStateTransition(std::string to) {
    return AddTransition(std::string(), std::move(to));
}

AnimatorController& AnimatorController::SetDefaultState(std::string name) {
    defaultState_ = std::move(name);
    return *this;
}

// An explicitly set name is returned even if no such state exists. The static empty string keeps
// the returned reference valid when there are no states.
const std::string& AnimatorController::defaultState() const {
    static const std::string kNone;
    if (!defaultState_.empty())
        return defaultState_;
    return states_.empty() ? kNone : states_.front().name;
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (std::size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == name)
            return static_cast<int>(i);
    return -1;
}

// If two names share a hash, the one declared first is found.
int AnimatorController::FindParameterById(std::int32_t id) const {
    for (std::size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].id == id)
            return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindState(std::string_view name) const {
    for (std::size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name)
            return static_cast<int>(i);
    return -1;
}

std::vector<std::string> AnimatorController::Problems() const {
    std::vector<std::string> problems;
    if (states_.empty())
        problems.push_back("the controller has no states");
    if (!defaultState_.empty() && FindState(defaultState_) < 0)
        problems.push_back("default state \"" + defaultState_ + "\" does not exist");
    // Starting j at i + 1 reports each clashing pair once: three parameters give the pairs 0-1,
    // 0-2 and 1-2.
    for (std::size_t i = 0; i < parameters_.size(); ++i)
        for (std::size_t j = i + 1; j < parameters_.size(); ++j)
            if (parameters_[i].id == parameters_[j].id)
                problems.push_back("parameters \"" + parameters_[i].name + "\" and \"" + parameters_[j].name +
                                   "\" have the same hash");
    for (const AnimatorTransition& t : transitions_) {
        const std::string where = "transition " +
                                  (t.from.empty() ? std::string("any state") : "\"" + t.from + "\"") +
                                  " -> \"" + t.to + "\"";
        if (!t.from.empty() && FindState(t.from) < 0)
            problems.push_back(where + ": unknown state \"" + t.from + "\"");
        if (FindState(t.to) < 0)
            problems.push_back(where + ": unknown state \"" + t.to + "\"");
        for (const AnimatorCondition& c : t.conditions) {
            const int p = FindParameter(c.parameter);
            if (p < 0) {
                problems.push_back(where + ": unknown parameter \"" + c.parameter + "\"");
                // Without this skip, the type check below would index parameters_ with -1.
                continue;
            }
            const AnimatorParameterType wanted = c.kind == AnimatorConditionKind::TriggerSet
                                                     ? AnimatorParameterType::Trigger
                                                     : AnimatorParameterType::Bool;
            if (parameters_[p].type != wanted)
                problems.push_back(where + ": parameter \"" + c.parameter + "\" is a " +
                                   ToString(parameters_[p].type) + ", the condition needs a " +
                                   ToString(wanted));
        }
    }
    return problems;
}

}  // namespace Tamberlo::Engine
