#pragma once

#include <cstdint>
#include <string>

namespace Tamberlo {

/// When a step of an input script becomes due (it never runs before the step ahead of it is done).
enum class InputScriptTiming : std::int32_t {
    Next = 0,      ///< as soon as the step ahead of it is done
    Frame = 1,     ///< at a frame number of the run (the first frame is 1)
    GameTime = 2,  ///< once the game clock has reached a time, seconds
    RealTime = 3,  ///< once the real clock of the run has reached a time, seconds
    After = 4,     ///< real seconds after the step ahead of it was done
};

/// The timing's script keyword ("frame", "time", "real", "after"; "next" for Next); a value outside
/// the enumeration gives its number.
std::string ToString(InputScriptTiming value);

}  // namespace Tamberlo
