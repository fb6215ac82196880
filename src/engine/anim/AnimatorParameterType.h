#pragma once

#include <cstdint>

namespace Tamberlo::Engine {

/// Kind of an animator parameter.
enum class AnimatorParameterType : std::int32_t {
    Bool = 0,     ///< holds true or false until changed
    Trigger = 1,  ///< set once, cleared by the transition that uses it (or by ResetTrigger)
};

/// "Bool" or "Trigger".
const char* ToString(AnimatorParameterType type);

}  // namespace Tamberlo::Engine
