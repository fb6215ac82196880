/*
 * Maps a capsule axis to fixed text; a number outside the two enumerators falls through to
 * "Unknown".
 */
#include "engine/physics/CapsuleDirection2D.h"

namespace Tamberlo::Engine {

const char* ToString(CapsuleDirection2D direction) {
    switch (direction) {
        case CapsuleDirection2D::Vertical: return "Vertical";
        case CapsuleDirection2D::Horizontal: return "Horizontal";
    }
    return "Unknown";
}

}  // namespace Tamberlo::Engine
