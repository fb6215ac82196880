/*
 * Turns a font style into a fixed name, falling back to "Unknown" for other values.
 */
#include "engine/render/FontStyle.h"

namespace Tamberlo::Engine {

const char* ToString(FontStyle style) {
    switch (style) {
        case FontStyle::Regular:
            return "Regular";
        case FontStyle::Bold:
            return "Bold";
    }
    return "Unknown";
}

}  // namespace Tamberlo::Engine
