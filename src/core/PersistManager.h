#pragma once

#include <string>
#include <string_view>

#include "engine/prefs/PlayerPrefs.h"

namespace Tamberlo {

/// The game's thin door to the preference store. Booleans are stored as the integers 1 and 0.
class PersistManager {
public:
    PersistManager() = delete;

    /// Installs the store every call goes to (not owned; null uninstalls it).
    static void SetStore(Engine::PlayerPrefs* store);
    /// The installed store, or null.
    static Engine::PlayerPrefs* Store();

    /// Writes 1 for true, 0 for false.
    static void SaveBoolParam(std::string_view key, bool value);
    /// True only when the stored integer is 1; defaultValue when the key is absent.
    static bool GetBoolParam(std::string_view key, bool defaultValue);
    /// Writes an integer.
    static void SaveIntParam(std::string_view key, int value);
    /// The stored integer, or defaultValue when the key is absent.
    static int GetIntParam(std::string_view key, int defaultValue);
    /// Writes a string.
    static void SaveStringParam(std::string_view key, std::string_view value);
    /// The stored string, or defaultValue when the key is absent.
    static std::string GetStringParam(std::string_view key, std::string_view defaultValue);

private:
    // Every operation needs a store; a missing one is a wiring fault, reported as std::logic_error
    // rather than reading defaults that would then be written back over the player's progress.
    static Engine::PlayerPrefs& RequireStore();
};

}  // namespace Tamberlo
