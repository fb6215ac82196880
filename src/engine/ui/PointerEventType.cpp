/*
 * Maps a pointer event type to a static string literal.
 */
#include "engine/ui/PointerEventType.h"

namespace Tamberlo::Engine {

const char* ToString(PointerEventType value) {
    switch (value) {
        case PointerEventType::PointerDown:
            return "PointerDown";
        case PointerEventType::PointerUp:
            return "PointerUp";
        case PointerEventType::PointerClick:
            return "PointerClick";
        case PointerEventType::BeginDrag:
            return "BeginDrag";
        case PointerEventType::Drag:
            return "Drag";
        case PointerEventType::EndDrag:
            return "EndDrag";
    }
    // With no default case above, a compiler's unhandled-enumerator warning can still point out an
    // event type added without a name.
    return "Unknown";
}

}  // namespace Tamberlo::Engine
