#pragma once

#include <cstdint>
#include <string>

#include "core/VehicleButtonType.h"

namespace Tamberlo {

/// One recorded player action, placed between two frames of a run.
struct ReplayEvent {
    /// What the player did.
    enum class Kind : std::int32_t { Play = 0, Press = 1, Release = 2 };

    std::int64_t afterFrames = 0;                     ///< frames run since the level was asked for when it takes effect
    Kind kind = Kind::Press;                          ///< the action
    VehicleButtonType button = VehicleButtonType::FRONT;  ///< the driving button (Press and Release)
};

/// "play", "press" or "release"; a value outside the enumeration gives its number.
std::string ToString(ReplayEvent::Kind kind);

}  // namespace Tamberlo
