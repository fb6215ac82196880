/*
 * Gives a parameter kind its fixed name, with "Unknown" for a value outside the enumeration.
 */
#include "engine/anim/AnimatorParameterType.h"

namespace Tamberlo::Engine {

const char* ToString(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Bool:
            return "Bool";
        case AnimatorParameterType::Trigger:
            return "Trigger";
    }
    return "Unknown";
}

}  // namespace Tamberlo::Engine
