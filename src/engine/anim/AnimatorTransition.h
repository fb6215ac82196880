#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/anim/AnimatorCondition.h"

namespace Tamberlo::Engine {

/// A move from one state (or from any state) to another, taken when all its conditions hold.
struct AnimatorTransition {
    std::string from;                           ///< source state; empty for a transition from any state
    std::string to;                             ///< destination state
    std::vector<AnimatorCondition> conditions;  ///< all must hold
    bool exitOnClipEnd = false;  ///< also requires the source state's clip to have played one whole pass

    /// Adds the condition "bool parameter equals value".
    AnimatorTransition& WhenBool(std::string parameter, bool value) {
        conditions.push_back({AnimatorConditionKind::BoolEquals, std::move(parameter), value});
        return *this;
    }
    /// Adds the condition "trigger parameter is set".
    AnimatorTransition& WhenTrigger(std::string parameter) {
        conditions.push_back({AnimatorConditionKind::TriggerSet, std::move(parameter), true});
        return *this;
    }
    /// Requires the source clip to have finished (non-looping: reached its end; looping: one pass).
    AnimatorTransition& WhenClipEnds() {
        exitOnClipEnd = true;
        return *this;
    }
};

}  // namespace Tamberlo::Engine
