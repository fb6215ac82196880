#pragma once

#include <cstdint>
#include <string_view>

namespace Tamberlo::Engine {

/// Shape of one oscillator period.
enum class Waveform : std::int32_t { Sine = 0, Square = 1, Saw = 2, Triangle = 3 };

/// The enumerator's name, e.g. "Sine".
std::string_view ToString(Waveform waveform);

}  // namespace Tamberlo::Engine
