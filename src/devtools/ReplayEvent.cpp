/*
 * Gives each kind of action the keyword that starts its line in a replay file.
 */
#include "devtools/ReplayEvent.h"

namespace Tamberlo {

std::string ToString(ReplayEvent::Kind kind) {
    switch (kind) {
        case ReplayEvent::Kind::Play:
            return "play";
        case ReplayEvent::Kind::Press:
            return "press";
        case ReplayEvent::Kind::Release:
            return "release";
    }
    return std::to_string(static_cast<std::int32_t>(kind));
}

}  // namespace Tamberlo
