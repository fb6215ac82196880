#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/GameEndResult.h"
#include "core/GameEndedStatus.h"
#include "core/LevelTask.h"
#include "devtools/LevelId.h"

namespace Tamberlo::Engine {
class Runtime;
}

namespace Tamberlo {

class ReplayFile;
class ReplayRecorder;

/// Plays one level without a window at a fixed 60 frames per second of game time (or at the frame
/// lengths of a recorded run) and reports how it went. Same settings, same outcome: nothing in it
/// depends on wall-clock time. The random sequence and the physics clock restart when the level is
/// asked for (ReplayClock), the common point of every recorded run.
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
        ReplayRecorder* recorder = nullptr; ///< records the run from the moment the level is asked for
        /// Plays this recorded run back instead: its level, vehicles, seed, frame lengths and
        /// actions (level, vehicle, seed and driver above are then not used).
        const ReplayFile* replay = nullptr;
        /// Lays the whole route out at the start, whatever mode the game scene authors, so that the
        /// count of coins and the finish line at the start of play cover the whole level.
        bool wholeRoute = false;
    };

    /// How it went.
    struct Outcome {
        LevelId level;                                  ///< the level played
        std::optional<GameEndedStatus> endStatus;       ///< what ended it; none when time ran out first
        std::optional<GameEndResult> result;            ///< the verdict; none when it did not end
        float playSeconds = 0.0f;                       ///< game seconds from the start of play
        int coins = 0;                                  ///< coins picked up
        int coinsPlaced = 0;                            ///< coins in the level when play began
        std::vector<LevelTask> tasks;                   ///< the level's tasks as set up at the start of play
        float lengthMetres = 0.0f;                      ///< from the vehicle's start to the finish line, metres (0: no finish)
        std::vector<std::string> errors;                ///< error lines logged during the run
        /// One JSON line: episode, level, status, verdict, stars, tasks, play time, coins.
        std::string ToJsonLine() const;
    };

    /// Runs the level; a content or set-up failure is reported in error and gives nothing.
    static std::optional<Outcome> Run(const Settings& settings, std::string& error);
};

}  // namespace Tamberlo
