#pragma once

#include <string>

#include "engine/anim/AnimatorConditionKind.h"

namespace Tamberlo::Engine {

/// One condition of a transition, on a named parameter.
struct AnimatorCondition {
    AnimatorConditionKind kind = AnimatorConditionKind::BoolEquals;  ///< what is tested
    std::string parameter;                                           ///< parameter name
    bool value = true;  ///< for BoolEquals: the value the bool must have
};

}  // namespace Tamberlo::Engine
