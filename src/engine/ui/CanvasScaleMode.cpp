/*
 * Gives each scale mode its name as a string literal, so the returned pointer stays valid and
 * needs no freeing.
 */
#include "engine/ui/CanvasScaleMode.h"

namespace Tamberlo::Engine {

const char* ToString(CanvasScaleMode value) {
    switch (value) {
        case CanvasScaleMode::ShrinkToFit:
            return "ShrinkToFit";
        case CanvasScaleMode::MatchWidth:
            return "MatchWidth";
        case CanvasScaleMode::MatchHeight:
            return "MatchHeight";
    }
    return "Unknown";
}

}  // namespace Tamberlo::Engine
