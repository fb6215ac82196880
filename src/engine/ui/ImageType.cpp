/*
 * Maps an image type to a string literal that lives as long as the program and needs no freeing.
 */
#include "engine/ui/ImageType.h"

namespace Tamberlo::Engine {

const char* ToString(ImageType value) {
    switch (value) {
        case ImageType::Simple:
            return "Simple";
        case ImageType::Sliced:
            return "Sliced";
        case ImageType::Filled:
            return "Filled";
    }
    return "Unknown";
}

}  // namespace Tamberlo::Engine
