#pragma once

#include <concepts>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/System.h"

namespace Tamberlo::Engine {

class Runtime;

/// The translation service of one runtime: a table of terms (key → text) per language code, the
/// languages whose table loaded (the enabled ones), the current language, and `{0}`-style formats.
///
/// It is a runtime system rather than a static service so that every runtime (a test, the game)
/// keeps its own tables and warnings; behaviours reach it with `Localization::Of(runtime())`.
///
/// Translate looks the term up in the current language, then in English, then gives the term
/// itself. Each fallback logs one warning per language and term, so a missing text is reported
/// once however often the interface asks for it.
class Localization : public System {
public:
    /// The language every other language falls back to.
    static constexpr std::string_view kFallbackLanguage = "en";

    /// One value handed to Format: its text, and its number when it is one (for "{0:00}").
    struct Argument {
        std::string text;      ///< the value written plainly (floats in their shortest decimal form)
        bool numeric = false;  ///< the value is a number
        double number = 0.0;   ///< the value when numeric
    };

    /// The runtime's service, added empty (English current, no tables) on first use.
    static Localization& Of(Runtime& runtime);

    /// Reads the table of one language from a JSON file: one object whose members are terms with
    /// string texts. Returns the problems as "file:line:column: message" (empty when all is well).
    /// A file that cannot be read or parsed leaves the language as it was; members that are not
    /// strings, or empty texts, are reported and skipped while the others load.
    std::vector<std::string> LoadTable(std::string_view languageCode, const std::filesystem::path& file);
    /// Loads folder/<code>.json for each code in order; returns every problem.
    std::vector<std::string> LoadFolder(const std::filesystem::path& folder,
                                        std::span<const std::string_view> languageCodes);
    /// Sets a language's table from memory (replacing an earlier one) and enables the language.
    void SetTable(std::string_view languageCode, std::map<std::string, std::string, std::less<>> terms);

    /// The text of a term in the current language (fallbacks above).
    std::string Translate(std::string_view term) const;
    /// True when the language's table holds the term.
    bool HasTerm(std::string_view languageCode, std::string_view term) const;
    /// Every term of a language's table, sorted (empty for a language without a table).
    std::vector<std::string> Terms(std::string_view languageCode) const;

    /// The languages whose table is loaded, in the order they were loaded.
    const std::vector<std::string>& enabledLanguages() const { return enabledLanguages_; }
    /// The language Translate uses first ("en" until set).
    const std::string& currentLanguage() const { return currentLanguage_; }
    /// Makes an enabled language current; an unknown one logs a warning, keeps the current language
    /// and returns false.
    bool SetCurrentLanguage(std::string_view languageCode);

    /// Replaces "{n}" in text by the n-th argument (from 0) and "{n:00}" by a number rounded to a
    /// whole one and zero-padded to the count of zeros; "{{" and "}}" stand for braces. A placeholder
    /// without its argument stays as written, and a pad on a text gives the text plainly; both log a
    /// warning. Braces around anything but a number are ordinary text.
    template <class... Args>
    static std::string Format(std::string_view text, const Args&... args) {
        const Argument list[] = {MakeArgument(args)..., Argument{}};
        return FormatList(text, std::span<const Argument>(list, sizeof...(Args)));
    }
    /// Format with the arguments in a list.
    static std::string FormatList(std::string_view text, std::span<const Argument> args);

    /// An integer argument, in decimal.
    template <std::integral T>
    requires(!std::same_as<T, bool>) static Argument MakeArgument(T value) {
        return Argument{std::to_string(value), true, static_cast<double>(value)};
    }
    /// A float argument, in its shortest decimal form (3 for 3.0, 0.5 for 0.5).
    static Argument MakeArgument(float value);
    /// A double argument, in its shortest decimal form.
    static Argument MakeArgument(double value);
    /// A text argument, as it stands.
    static Argument MakeArgument(std::string_view value);
    /// A text argument, as it stands.
    static Argument MakeArgument(const std::string& value) { return MakeArgument(std::string_view(value)); }
    /// A text argument, as it stands.
    static Argument MakeArgument(const char* value) { return MakeArgument(std::string_view(value)); }

    /// The shortest decimal form of a float that reads back as the same float, without exponent.
    static std::string ShortestDecimal(float value);

private:
    using Table = std::map<std::string, std::string, std::less<>>;

    const Table* TableOf(std::string_view languageCode) const;
    void WarnOnce(std::string_view languageCode, std::string_view term, std::string_view text) const;

    std::map<std::string, Table, std::less<>> tables_;
    std::vector<std::string> enabledLanguages_;
    std::string currentLanguage_{kFallbackLanguage};
    mutable std::set<std::string, std::less<>> warned_;
};

}  // namespace Tamberlo::Engine
