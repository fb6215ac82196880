#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Tamberlo::Engine {

/// The folder that holds the player's data (preferences, saves), resolved once at start-up.
class DataDirectory {
public:
    /// The environment variable consulted when no folder is given on the command line.
    static constexpr const char* kEnvironmentVariable = "TAMBERLO_DATA_DIR";

    /// Picks the folder: explicitDir (the value of --data-dir) when given, else TAMBERLO_DATA_DIR when
    /// set and not empty, else SDL_GetPrefPath("Tamberlo", "Tamberlo"); makes it absolute and creates
    /// it with its parents when missing. Never throws; check IsValid().
    static DataDirectory Resolve(std::optional<std::string_view> explicitDir);

    /// True when Path() names an existing folder.
    bool IsValid() const { return error_.empty(); }
    /// The absolute folder, without a trailing separator; meaningful when IsValid().
    const std::filesystem::path& Path() const { return path_; }
    /// Why no folder could be used (names the folder and where it came from); empty when IsValid().
    const std::string& Error() const { return error_; }

private:
    DataDirectory(std::filesystem::path path, std::string error);

    std::filesystem::path path_;
    std::string error_;
};

}  // namespace Tamberlo::Engine
