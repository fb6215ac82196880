/*
 * Maps each enumerator to its name with a switch that has no default, so compilers can warn when a
 * new enumerator lacks a case.
 */
#include "engine/anim/AnimatedProperty.h"

namespace Tamberlo::Engine {

const char* ToString(AnimatedProperty property) {
    switch (property) {
        case AnimatedProperty::LocalPosition:
            return "LocalPosition";
        case AnimatedProperty::LocalScale:
            return "LocalScale";
        case AnimatedProperty::RotationZ:
            return "RotationZ";
        case AnimatedProperty::Color:
            return "Color";
        case AnimatedProperty::Active:
            return "Active";
    }
    // Reached only by values outside the enumerators.
    return "Unknown";
}

}  // namespace Tamberlo::Engine
