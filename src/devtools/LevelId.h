#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/GameEpisode.h"

namespace Tamberlo {

/// A level named as on the command line: "E01-05" is level 5 of episode E01.
struct LevelId {
    GameEpisode episode = GameEpisode::E01;  ///< E01..E04
    int levelNum = 1;                        ///< 1..20

    /// Reads "E0n-LL" (n 1..4, LL 01..20); nothing for any other text.
    static std::optional<LevelId> Parse(std::string_view text);
    /// "E01-05".
    std::string ToString() const;
};

}  // namespace Tamberlo
