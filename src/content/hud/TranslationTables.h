#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace Tamberlo::Engine {
class Runtime;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

/// Loads the game's translation tables, assetDir/i18n/<code>.json for each language of Lang
/// ("en", "es", "fr", "de", "pt", "it"), into the runtime's localization service. English stays the
/// current language.
class TranslationTables {
public:
    /// Folder of the tables below the asset folder.
    static constexpr const char* kFolder = "i18n";

    /// Loads every table; returns the problems ("file:line:column: message"). A language whose table
    /// is missing or unreadable is not enabled, and its texts fall back to English.
    static std::vector<std::string> Install(Engine::Runtime& runtime, const std::filesystem::path& assetDir);
};

}  // namespace Tamberlo
