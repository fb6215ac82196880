/*
 * Settles which folder holds the player's data and hands it back as a value that carries either a
 * usable path or an error text. Resolve works in stages: it picks one source, turns it into a
 * normalised absolute path, then creates the folder if it is missing. A source that was picked and
 * then fails is reported with its origin, and no later source is tried in its place.
 */
#include "engine/prefs/DataDirectory.h"

#include <SDL.h>

#include <cstdlib>
#include <system_error>

namespace Tamberlo::Engine {

namespace fs = std::filesystem;

DataDirectory::DataDirectory(fs::path path, std::string error)
    : path_(std::move(path)), error_(std::move(error)) {}

DataDirectory DataDirectory::Resolve(std::optional<std::string_view> explicitDir) {
    std::string chosen;
    std::string origin;
    if (explicitDir.has_value()) {
        // An empty argument is an error here, whereas an empty environment variable falls through
        // to SDL's folder.
        if (explicitDir->empty())
            return DataDirectory({}, "The data folder given with --data-dir is empty");
        chosen = std::string(*explicitDir);
        origin = "--data-dir";
    } else if (const char* fromEnvironment = std::getenv(kEnvironmentVariable);
               fromEnvironment != nullptr && *fromEnvironment != '\0') {
        chosen = fromEnvironment;
        origin = kEnvironmentVariable;
    } else {
        char* prefPath = SDL_GetPrefPath("Tamberlo", "Tamberlo");
        if (prefPath == nullptr) {
            return DataDirectory({},
                                 std::string("Could not find the per-user data folder: ") + SDL_GetError());
        }
        chosen = prefPath;
        SDL_free(prefPath);
        origin = "the per-user data folder";
    }

    std::error_code ec;
    fs::path path = fs::absolute(chosen, ec);
    if (ec) {
        return DataDirectory(
            {}, "Could not use the data folder '" + chosen + "' (from " + origin + "): " + ec.message());
    }
    path = path.lexically_normal();
    // A trailing slash leaves an empty last component, so "/data/saves/" becomes "/data/saves".
    // The root "/" has no relative part and stays as it is.
    if (path.filename().empty() && path.has_relative_path())
        path = path.parent_path();
    const std::string where = "the data folder '" + path.string() + "' (from " + origin + ")";

    const fs::file_status status = fs::status(path, ec);
    if (fs::exists(status) && !fs::is_directory(status)) {
        return DataDirectory({}, "Could not use " + where + ": it exists and is not a folder");
    }
    // A status that could not be read also lands here, so that create_directories supplies the
    // reason.
    if (!fs::exists(status)) {
        fs::create_directories(path, ec);
        if (ec)
            return DataDirectory({}, "Could not create " + where + ": " + ec.message());
    }
    if (!fs::is_directory(path, ec)) {
        return DataDirectory({}, "Could not use " + where + ": it is not a folder");
    }
    return DataDirectory(std::move(path), {});
}

}  // namespace Tamberlo::Engine
