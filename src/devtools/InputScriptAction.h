#pragma once

#include <cstdint>
#include <string>

namespace Tamberlo {

/// What one step of an input script does.
enum class InputScriptAction : std::int32_t {
    Tap = 0,          ///< a finger down and up again a frame later
    Hold = 1,         ///< a numbered finger down, kept down
    Lift = 2,         ///< a held finger up
    KeyDown = 3,      ///< a key down, kept down
    KeyUp = 4,        ///< a held key up
    Key = 5,          ///< a key down and up again a frame later
    Screenshot = 6,   ///< the last finished frame saved as PNG
    WaitScene = 7,    ///< until a scene is active and no fade runs
    WaitObject = 8,   ///< until a named object is active
    WaitGone = 9,     ///< until no object of that name is active
    WaitFrames = 10,  ///< a number of frames
    WaitSeconds = 11, ///< a number of real seconds
    Check = 12,       ///< logs the state of a named object
    Quit = 13,        ///< ends the run
};

/// The action's script keyword ("tap", "wait scene"); a value outside the enumeration gives its number.
std::string ToString(InputScriptAction value);

}  // namespace Tamberlo
