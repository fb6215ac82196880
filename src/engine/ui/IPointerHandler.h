#pragma once

#include "engine/ui/PointerEventType.h"

namespace Tamberlo::Engine {

/// Implemented beside Behaviour by behaviours that take pointer events for the elements below
/// them. The event system sends every hook to all behaviours on the touch target that was hit;
/// when none of them declares an event type, that event also goes to the nearest ancestor that
/// does (so a press on a button's icon reaches the button, and a drag on an item reaches the
/// scroll view that holds it).
class IPointerHandler {
public:
    /// Deleted through the behaviour, never through this interface alone.
    virtual ~IPointerHandler() = default;
    /// True when this behaviour wants events of that type from its descendants too.
    virtual bool HandlesPointerEvent(PointerEventType type) const = 0;
};

}  // namespace Tamberlo::Engine
