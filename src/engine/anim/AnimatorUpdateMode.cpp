/*
 * Gives an update mode its fixed name, with "Unknown" for a value outside the enumeration.
 */
#include "engine/anim/AnimatorUpdateMode.h"

namespace Tamberlo::Engine {

const char* ToString(AnimatorUpdateMode mode) {
    switch (mode) {
        case AnimatorUpdateMode::Scaled:
            return "Scaled";
        case AnimatorUpdateMode::Unscaled:
            return "Unscaled";
    }
    return "Unknown";
}

}  // namespace Tamberlo::Engine
