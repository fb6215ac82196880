#pragma once

#include <optional>
#include <string>

#include <SDL.h>
#include <glm/glm.hpp>

#include "devtools/InputScriptAction.h"
#include "devtools/InputScriptTiming.h"

namespace Tamberlo {

/// One parsed line of an input script.
struct InputScriptStep {
    int line = 0;                                        ///< line number in the file, from 1
    InputScriptTiming timing = InputScriptTiming::Next;  ///< when the step becomes due
    double when = 0.0;                                   ///< frame number or seconds, by timing
    InputScriptAction action = InputScriptAction::Quit;  ///< what it does
    std::string target;              ///< object, scene, key name or file path, by action
    std::optional<glm::vec2> point;  ///< tap or hold point, 1920 x 1080 canvas units, origin top-left, y down
    int finger = 0;                  ///< finger number of hold and lift, 0..InputScript::kFingers-1
    SDL_Keycode key = SDLK_UNKNOWN;  ///< key of the key actions
    double amount = 0.0;             ///< frames or seconds to wait; for the conditional waits the timeout, real seconds
};

}  // namespace Tamberlo
