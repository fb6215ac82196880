#pragma once

#include <cstdint>

namespace Tamberlo::Engine {

/// What a transition condition tests.
enum class AnimatorConditionKind : std::int32_t {
    BoolEquals = 0,  ///< a bool parameter equals the condition's value
    TriggerSet = 1,  ///< a trigger parameter is set (the transition consumes it)
};

/// "BoolEquals" or "TriggerSet".
const char* ToString(AnimatorConditionKind kind);

}  // namespace Tamberlo::Engine
