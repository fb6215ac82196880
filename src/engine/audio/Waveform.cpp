/*
 * Maps an oscillator shape to its enumerator's name; a value outside the four falls through the
 * switch and gives "Unknown".
 */
#include "engine/audio/Waveform.h"

namespace Tamberlo::Engine {

std::string_view ToString(Waveform waveform) {
    switch (waveform) {
        case Waveform::Sine:
            return "Sine";
        case Waveform::Square:
            return "Square";
        case Waveform::Saw:
            return "Saw";
        case Waveform::Triangle:
            return "Triangle";
    }
    return "Unknown";
}

}  // namespace Tamberlo::Engine
