/*
 * Maps a pointer button to a string literal, so the returned pointer stays valid for the whole
 * run.
 */
#include "engine/ui/PointerButton.h"

namespace Tamberlo::Engine {

const char* ToString(PointerButton value) {
    switch (value) {
        case PointerButton::Left:
            return "Left";
        case PointerButton::Right:
            return "Right";
        case PointerButton::Middle:
            return "Middle";
    }
    return "Unknown";
}

}  // namespace Tamberlo::Engine
