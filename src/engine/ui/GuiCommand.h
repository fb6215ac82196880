#pragma once

#include <string>

#include "engine/ui/GuiStyle.h"
#include "engine/ui/Rect.h"

namespace Tamberlo::Engine {

/// One label or box recorded by ImmediateGui for this frame's overlay.
struct GuiCommand {
    Rect rect;         ///< screen pixels, (x, y) top-left
    std::string text;  ///< rich text; empty for a box without text
    GuiStyle style;    ///< how it is drawn
};

}  // namespace Tamberlo::Engine
