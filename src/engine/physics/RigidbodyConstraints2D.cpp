/*
 * Spells out a flag set bit by bit, so combined values appear as their parts: 7 gives
 * "FreezePositionX|FreezePositionY|FreezeRotation", and 9 gives "FreezePositionX|Unknown".
 */
#include "engine/physics/RigidbodyConstraints2D.h"

namespace Tamberlo::Engine {

std::string ToString(RigidbodyConstraints2D constraints) {
    const auto bits = static_cast<std::int32_t>(constraints);
    if (bits == 0) return "None";
    std::string out;
    const auto add = [&out](const char* name) {
        if (!out.empty()) out += '|';
        out += name;
    };
    if (bits & 1) add("FreezePositionX");
    if (bits & 2) add("FreezePositionY");
    if (bits & 4) add("FreezeRotation");
    if (bits & ~7) add("Unknown");
    return out;
}

}  // namespace Tamberlo::Engine
