#pragma once

#include <glm/glm.hpp>

#include "engine/render/FontStyle.h"
#include "engine/ui/TextAnchor.h"

namespace Tamberlo::Engine {

/// How ImmediateGui draws a label or a box.
struct GuiStyle {
    int fontSize = 14;                             ///< text size, screen pixels
    glm::vec4 textColor{1.0f, 1.0f, 1.0f, 1.0f};   ///< RGBA 0..1
    glm::vec4 background{0.0f, 0.0f, 0.0f, 0.0f};  ///< RGBA 0..1 filled behind the rect (transparent: none)
    FontStyle fontStyle = FontStyle::Regular;      ///< face
    TextAnchor alignment = TextAnchor::UpperLeft;  ///< where the text sits in the rect
    bool wrap = true;                              ///< break lines at the rect's width
};

}  // namespace Tamberlo::Engine
