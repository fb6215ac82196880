#pragma once

#include <cstdint>

namespace Tamberlo::Engine {

/// The pointer hooks the event system calls.
enum class PointerEventType : std::int32_t {
    PointerDown = 0,   ///< OnPointerDown
    PointerUp = 1,     ///< OnPointerUp
    PointerClick = 2,  ///< OnPointerClick
    BeginDrag = 3,     ///< OnBeginDrag
    Drag = 4,          ///< OnDrag
    EndDrag = 5,       ///< OnEndDrag
};

/// The value's name ("PointerDown", ...); "Unknown" for a value outside the enumeration.
const char* ToString(PointerEventType value);

}  // namespace Tamberlo::Engine
