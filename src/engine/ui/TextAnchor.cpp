/*
 * Turns an anchor value into its name, returned as a string literal that the caller must not free.
 */
#include "engine/ui/TextAnchor.h"

namespace Tamberlo::Engine {

const char* ToString(TextAnchor value) {
    switch (value) {
        case TextAnchor::UpperLeft:
            return "UpperLeft";
        case TextAnchor::UpperCenter:
            return "UpperCenter";
        case TextAnchor::UpperRight:
            return "UpperRight";
        case TextAnchor::MiddleLeft:
            return "MiddleLeft";
        case TextAnchor::MiddleCenter:
            return "MiddleCenter";
        case TextAnchor::MiddleRight:
            return "MiddleRight";
        case TextAnchor::LowerLeft:
            return "LowerLeft";
        case TextAnchor::LowerCenter:
            return "LowerCenter";
        case TextAnchor::LowerRight:
            return "LowerRight";
    }
    // Reached by integers cast from outside 0 to 8. Without a default case, compilers can warn
    // when a new enumerator is not handled.
    return "Unknown";
}

}  // namespace Tamberlo::Engine
