/*
 * Maps a force mode to fixed text, with "Unknown" outside the two enumerators.
 */
#include "engine/physics/ForceMode2D.h"

namespace Tamberlo::Engine {

const char* ToString(ForceMode2D mode) {
    switch (mode) {
        case ForceMode2D::Force: return "Force";
        case ForceMode2D::Impulse: return "Impulse";
    }
    return "Unknown";
}

}  // namespace Tamberlo::Engine
