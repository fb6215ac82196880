#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "devtools/InputScriptStep.h"

namespace Tamberlo {

/// A parsed input script (`--input-script FILE`): timed taps, touches, keys, screenshots, waits and
/// checks that play the game through its real input path. The format is described at the top of
/// InputScript.cpp and in `tamberlo --help`. A script that parses is also consistent: fingers and
/// keys are lifted only when held, nothing follows quit.
class InputScript {
public:
    /// Fingers a script can hold at once (numbered from 0).
    static constexpr int kFingers = 10;
    /// How long a wait for a scene or an object lasts when the line gives no timeout, real seconds.
    static constexpr double kDefaultTimeoutSeconds = 30.0;

    /// Parses a whole script; on the first bad line returns nothing with error "file:line: message".
    static std::optional<InputScript> Parse(std::string_view text, const std::string& fileName, std::string& error);
    /// Reads and parses a file; an unreadable file is an error too ("file: cannot be read").
    static std::optional<InputScript> Load(const std::filesystem::path& path, std::string& error);

    /// The steps in file order.
    const std::vector<InputScriptStep>& steps() const { return steps_; }
    /// The name errors and log lines give for the script.
    const std::string& fileName() const { return fileName_; }

private:
    std::vector<InputScriptStep> steps_;
    std::string fileName_;
};

}  // namespace Tamberlo
