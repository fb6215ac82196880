/*
 * Maps a SampleFormat to its fixed name, giving "Unknown" for a value outside the enumerators.
 */
#include "engine/audio/SampleFormat.h"

namespace Tamberlo::Engine {

std::string_view ToString(SampleFormat format) {
    switch (format) {
        case SampleFormat::Float32:
            return "Float32";
        case SampleFormat::Pcm16:
            return "Pcm16";
    }
    return "Unknown";
}

}  // namespace Tamberlo::Engine
