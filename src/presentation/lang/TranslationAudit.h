#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Tamberlo {

/// Compares the translation tables of a folder with the English one, which every other table
/// follows: each language must have every English term, no term English lacks, and the same
/// placeholders ("{0}", "{1:00}") in each text, since a lost placeholder drops a number from the
/// screen and an extra one shows as written.
class TranslationAudit {
public:
    /// Not instantiated: everything is static.
    TranslationAudit() = delete;

    /// The problems of folder/<code>.json for each code (English, "en", among them), each
    /// "file: term \"key\": message", after the problems of reading the files
    /// ("file:line:column: message"). requiredTerms are terms the game asks for, reported in every
    /// table that lacks them even when English lacks them too. Empty when all is well.
    static std::vector<std::string> Check(const std::filesystem::path& folder,
                                          std::span<const std::string_view> languageCodes,
                                          std::span<const std::string_view> requiredTerms);

    /// The distinct placeholders of a text, sorted, in the syntax of Localization::Format ("{{" and
    /// "}}" are braces, not placeholders; braces around anything but a number are plain text).
    static std::vector<std::string> Placeholders(std::string_view text);
};

}  // namespace Tamberlo
