/*
 * Maps a fill method to a string literal, which has static storage, so callers keep the pointer
 * without freeing it.
 */
#include "engine/ui/FillMethod.h"

namespace Tamberlo::Engine {

const char* ToString(FillMethod value) {
    switch (value) {
        case FillMethod::Horizontal:
            return "Horizontal";
        case FillMethod::Vertical:
            return "Vertical";
        case FillMethod::Radial360:
            return "Radial360";
    }
    return "Unknown";
}

}  // namespace Tamberlo::Engine
