/*
 * Maps a rectangle axis to a static string literal that callers must not free.
 */
#include "engine/ui/RectAxis.h"

namespace Tamberlo::Engine {

const char* ToString(RectAxis value) {
    switch (value) {
        case RectAxis::Horizontal:
            return "Horizontal";
        case RectAxis::Vertical:
            return "Vertical";
    }
    return "Unknown";
}

}  // namespace Tamberlo::Engine
