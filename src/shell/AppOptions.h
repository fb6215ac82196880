#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Tamberlo {

/// What the command line asks of the `tamberlo` executable.
struct AppOptions {
    /// What to run.
    enum class Mode : std::int32_t { Play = 0, Help = 1, Validate = 2, Headless = 3 };

    Mode mode = Mode::Play;               ///< the chosen mode
    bool fullscreen = false;              ///< start in full screen
    std::string language;                 ///< "--lang CODE", empty: follow the device
    std::string dataDir;                  ///< "--data-dir DIR", empty: environment or per-user folder
    std::uint64_t seed = 1;               ///< "--seed N"
    bool seedGiven = false;               ///< a seed was given on the command line
    std::string level;                    ///< "--level E01-05" for headless runs
    std::optional<int> vehicle;           ///< "--vehicle N"
    bool autopilot = false;               ///< "--autopilot"
    float maxSeconds = 300.0f;            ///< "--max-seconds S": headless runs stop after this much game time
    bool stats = false;                   ///< "--stats": statistics overlay on
    std::string assetDir;                 ///< "--assets DIR", empty: the built-in asset folder
    std::string screenshot;               ///< "--screenshot FILE": save the window as PNG when quitting
    int quitAfterFrames = 0;              ///< "--frames N": quit after N frames (0: run until closed)
    std::string inputScript;              ///< "--input-script FILE": steps played into the window's input
    std::string artefactDir;              ///< "--artefacts DIR": where relative screenshot paths go, empty: the working folder
    bool sandbox = false;                 ///< "--sandbox": the free-drive sandbox scene instead of the menu
    std::string record;                   ///< "--record FILE": write the run's frames and button presses to FILE
    std::string levelsDoc;                ///< "--levels-doc FILE": write the table of every level to FILE
    std::string replay;                   ///< "--replay FILE": play a recorded run back headless

    /// Parses argv; on a bad argument returns nothing and sets error to a message naming it.
    static std::optional<AppOptions> Parse(const std::vector<std::string>& args, std::string& error);
    /// The text printed by --help.
    static std::string HelpText();
};

}  // namespace Tamberlo
