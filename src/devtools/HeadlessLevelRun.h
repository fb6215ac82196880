#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/GameEndResult.h"
#include "core/GameEndedStatus.h"
#include "devtools/LevelId.h"

namespace Tamberlo::Engine {
class Runtime;
}

namespace Tamberlo {

/// Plays one level without a window at a fixed 60 frames per second of game time and reports how
/// it went. Same settings, same outcome: nothing in it depends on wall-clock time.
class HeadlessLevelRun {
public:
    /// Called once per frame during play (after the frame), e.g. by the autopilot.
    using Driver = std::function<void(Engine::Runtime&)>;

    /// What to play.
    struct Settings {
        LevelId level;                      ///< the level
        std::optional<int> vehicle;         ///< vehicle index for both kinds of level; the stored choice when unset
        std::uint64_t seed = 1;             ///< random seed of the runtime
        float maxSeconds = 300.0f;          ///< game seconds of play before the run gives up
        std::filesystem::path assetDir;     ///< content folder
        Driver driver;                      ///< presses the driving buttons; none: nobody drives
    };

    /// How it went.
    struct Outcome {
        LevelId level;                                  ///< the level played
        std::optional<GameEndedStatus> endStatus;       ///< what ended it; none when time ran out first
        std::optional<GameEndResult> result;            ///< the verdict; none when it did not end
        float playSeconds = 0.0f;                       ///< game seconds from the start of play
        int coins = 0;                                  ///< coins picked up
        std::vector<std::string> errors;                ///< error lines logged during the run
        /// One JSON line: episode, level, status, verdict, stars, tasks, play time, coins.
        std::string ToJsonLine() const;
    };

    /// Runs the level; a content or set-up failure is reported in error and gives nothing.
    static std::optional<Outcome> Run(const Settings& settings, std::string& error);
};

}  // namespace Tamberlo
