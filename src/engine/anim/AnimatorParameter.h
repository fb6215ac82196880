#pragma once

#include <cstdint>
#include <string>

#include "engine/anim/AnimatorParameterType.h"

namespace Tamberlo::Engine {

/// A parameter declared by an animator controller.
struct AnimatorParameter {
    std::string name;                                          ///< as used by SetBool / SetTrigger
    std::int32_t id = 0;                                       ///< Animator::StringToHash(name)
    AnimatorParameterType type = AnimatorParameterType::Bool;  ///< bool or trigger
    bool defaultValue = false;                                 ///< value on start (always false for triggers)
};

}  // namespace Tamberlo::Engine
