#pragma once

#include <string>
#include <string_view>

namespace Tamberlo::Engine {
class Runtime;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

/// The language the player chose by hand (the settings popup, "--lang"), kept in the preference
/// store. A stored choice wins over the device's language at every start; clearing it lets the
/// device decide again.
class LanguageChoice {
public:
    /// Not instantiated: everything is static.
    LanguageChoice() = delete;

    /// Preference key of the chosen language code (a string; absent or empty: no choice).
    static constexpr std::string_view kPreferenceKey = "Language";
    /// Term each translation table gives its own language's name under ("Español" in es.json).
    static constexpr std::string_view kLanguageNameTerm = "language_name";
    /// Term of the caption beside the language button.
    static constexpr std::string_view kLanguageCaptionTerm = "language";

    /// The stored code; empty when none is stored or no preference store is installed.
    static std::string Stored();
    /// Makes code, an enabled language of the runtime's localization service, current and stores it.
    /// A language that is not enabled logs an error, changes nothing and returns false.
    static bool Choose(Engine::Runtime& runtime, std::string_view code);
    /// Chooses the enabled language after the current one (in the service's order, wrapping
    /// round) and returns its code; the current code when no other language is enabled.
    static std::string ChooseNext(Engine::Runtime& runtime);
    /// Forgets the stored choice; the current language stays until the next start.
    static void Clear();
};

}  // namespace Tamberlo
