/*
 * Loads every requested translation table and reports where each departs from the English one.
 * Check first loads all files through one localization service, copying each readable table, and
 * only then compares, so English may stand anywhere in the list of codes. A file that fails to
 * load contributes its reading problems and is left out of the comparison. Placeholders extracts
 * the numbered fields of a text, and Check compares those lists between a translation and its
 * English text.
 */
#include "presentation/lang/TranslationAudit.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <set>

#include "engine/i18n/Localization.h"

namespace Tamberlo {

namespace {

using Table = std::map<std::string, std::string, std::less<>>;

constexpr std::string_view kEnglish = Engine::Localization::kFallbackLanguage;

// Returns a copy of the table, or nothing when the language did not become enabled. Problems found
// while reading are appended to problems in both cases.
std::optional<Table> LoadTable(Engine::Localization& tables, std::string_view code,
                               const std::filesystem::path& file, std::vector<std::string>& problems) {
    std::vector<std::string> found = tables.LoadTable(code, file);
    problems.insert(problems.end(), found.begin(), found.end());
    // A file that cannot be read or parsed leaves its language disabled.
    const auto& enabled = tables.enabledLanguages();
    if (std::find(enabled.begin(), enabled.end(), code) == enabled.end())
        return std::nullopt;
    Table table;
    // Translate takes no language, so the one being copied has to be current first.
    tables.SetCurrentLanguage(code);
    for (const std::string& term : tables.Terms(code)) table.emplace(term, tables.Translate(term));
    return table;
}

std::string Joined(const std::vector<std::string>& placeholders) {
    if (placeholders.empty())
        return "(none)";
    std::string text;
    for (const std::string& p : placeholders) text += (text.empty() ? "" : " ") + p;
    return text;
}

// Numbers sort as numbers, so "{2}" comes before "{10}".
bool PlaceholderLess(const std::string& a, const std::string& b) {
    // Starts behind the opening brace and stops at the first character that is not a digit, so
    // "{12:00}" gives 12.
    const auto index = [](const std::string& p) {
        std::size_t i = 1;
        std::size_t value = 0;
        while (i < p.size() && std::isdigit(static_cast<unsigned char>(p[i]))) value = value * 10 + (p[i++] - '0');
        return value;
    };
    const std::size_t ia = index(a);
    const std::size_t ib = index(b);
    // Equal numbers fall back to text order, which keeps "{1}" and "{1:00}" in a fixed order; ':'
    // sorts before '}', so "{1:00}" comes first.
    return ia != ib ? ia < ib : a < b;
}

}  // namespace

std::vector<std::string> TranslationAudit::Placeholders(std::string_view text) {
    std::set<std::string> found;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        // A doubled brace is skipped as a pair: in "{{0}}" the scan jumps over "{{", passes the 0
        // and jumps over "}}", finding nothing.
        if ((c == '{' || c == '}') && i + 1 < text.size() && text[i + 1] == c) {
            i += 2;
            continue;
        }
        if (c != '{') {
            ++i;
            continue;
        }
        const std::size_t close = text.find('}', i + 1);
        // With no closing brace left, no further placeholder can be complete.
        if (close == std::string_view::npos)
            break;
        const std::string_view inside = text.substr(i + 1, close - i - 1);
        // Only the part before a colon must be a number: "{1:00}" is tested as "1", and "{name}"
        // is rejected.
        const std::string_view index = inside.substr(0, inside.find(':'));
        const bool isIndex = !index.empty() && std::all_of(index.begin(), index.end(), [](char d) {
            return std::isdigit(static_cast<unsigned char>(d)) != 0;
        });
        // The format is kept with the number, so "{1}" and "{1:00}" count as different
        // placeholders. The set drops repeats.
        if (isIndex)
            found.emplace(text.substr(i, close - i + 1));
        i = close + 1;
    }
    std::vector<std::string> sorted(found.begin(), found.end());
    // The set's text order would put "{10}" before "{2}".
    std::sort(sorted.begin(), sorted.end(), PlaceholderLess);
    return sorted;
}

std::vector<std::string> TranslationAudit::Check(const std::filesystem::path& folder,
                                                 std::span<const std::string_view> languageCodes,
                                                 std::span<const std::string_view> requiredTerms) {
    std::vector<std::string> problems;
    Engine::Localization tables;
    std::vector<std::pair<std::string, std::optional<Table>>> loaded;
    for (const std::string_view code : languageCodes) {
        const std::filesystem::path file = folder / (std::string(code) + ".json");
        loaded.emplace_back(file.string(), LoadTable(tables, code, file, problems));
    }
    const auto english = std::find_if(loaded.begin(), loaded.end(), [&](const auto& entry) {
        return std::filesystem::path(entry.first).stem() == kEnglish;
    });
    // Null when English was not requested or did not load; the tables are then checked against
    // requiredTerms alone. It points into loaded, which must not grow from here on.
    const Table* reference = english != loaded.end() && english->second ? &*english->second : nullptr;

    for (const auto& [file, table] : loaded) {
        if (!table)
            continue;
        const auto report = [&, &file = file](const std::string& term, const std::string& message) {
            problems.push_back(file + ": term \"" + term + "\": " + message);
        };
        // The union of both sources, so a term that is required and also English is reported once
        // per table.
        std::set<std::string, std::less<>> expected(requiredTerms.begin(), requiredTerms.end());
        if (reference)
            for (const auto& entry : *reference) expected.insert(entry.first);

        for (const std::string& term : expected) {
            if (table->contains(term))
                continue;
            // The default iterator is a mere filler: reference is tested before it could be
            // compared.
            const auto inEnglish = reference ? reference->find(term) : Table::const_iterator();
            if (reference && inEnglish != reference->end())
                report(term, "missing; English reads \"" + inEnglish->second + "\"");
            else
                report(term, "used by the game but missing");
        }
        // Compared by address, so English is checked for required terms but not against itself.
        if (!reference || &*table == reference)
            continue;
        for (const auto& [term, text] : *table) {
            const auto inEnglish = reference->find(term);
            if (inEnglish == reference->end()) {
                // A required term that English lacks has already been reported for the English
                // table.
                if (!expected.contains(term))
                    report(term, "not in the English table: misspelt here, or missing there");
                continue;
            }
            const std::vector<std::string> wanted = Placeholders(inEnglish->second);
            const std::vector<std::string> written = Placeholders(text);
            // Both lists are sorted and free of repeats, so "{1} of {0}" matches "{0}: {1}", while
            // "{0}" against "{0:00}" does not.
            if (wanted != written)
                report(term, "placeholders " + Joined(written) + " do not match the English " + Joined(wanted));
        }
    }
    return problems;
}

}  // namespace Tamberlo
