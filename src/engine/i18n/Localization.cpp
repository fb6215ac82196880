/*
 * Loads term tables per language, looks terms up with a fallback language behind the current one,
 * and fills numbered placeholders in texts. LoadTable checks a JSON file through JsonReader and
 * hands the accepted terms to SetTable, which also enables the language; SetCurrentLanguage
 * accepts only a language that has a table, so loading comes first. Translate reads those tables
 * and remembers its warnings in warned_, which SetTable clears. Formatting is separate and static:
 * values become Arguments, and FormatList puts them into the text.
 */
#include "engine/i18n/Localization.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/data/JsonDocument.h"
#include "engine/data/JsonReader.h"

namespace Tamberlo::Engine {

namespace {

constexpr std::string_view kLogPrefix = "[Localization] ";

// Works in the type given because the shortest form depends on it: the float 0.1 gives "0.1", but
// widened to double first it would give "0.10000000149011612".
template <class F>
std::string ShortestOf(F value) {
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";
    // Fixed notation: a count such as 1e+06 would read badly in a sentence.
    char buffer[400];
    // Without a precision, to_chars writes just enough digits to read back as the same value.
    // Fixed notation can be long, over 300 characters for the largest doubles, hence the roomy
    // buffer.
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed);
    if (result.ec != std::errc())
        return std::to_string(value);
    std::string text(buffer, result.ptr);
    // Negative zero is written with its sign, which would look odd in a sentence.
    if (text == "-0")
        text = "0";
    return text;
}

// Width counts digits, not the sign: 7 at width 3 gives "007", -5 at width 2 gives "-05", and 123
// at width 2 stays "123".
std::string Padded(const Localization::Argument& argument, std::size_t width) {
    // Rounding to a whole number is only defined inside long long's range (and its negation one
    // step inside); anything else is written as it is.
    constexpr double kLimit = 9.0e18;
    const double number = argument.number;
    // Written as a negated "less than" so that NaN, for which every comparison is false, also
    // takes this way out.
    if (!(std::fabs(number) < kLimit))
        return argument.text;
    // Halves round away from zero: 2.5 becomes 3 and -2.5 becomes -3.
    const long long whole = std::llround(number);
    std::string digits = std::to_string(whole < 0 ? -whole : whole);
    if (digits.size() < width)
        digits.insert(0, width - digits.size(), '0');
    return whole < 0 ? "-" + digits : digits;
}

// The empty pad is excluded by hand, since all_of is true for an empty range.
bool AllZeros(std::string_view pad) {
    return !pad.empty() && std::all_of(pad.begin(), pad.end(), [](char c) { return c == '0'; });
}

}  // namespace

Localization& Localization::Of(Runtime& runtime) {
    if (auto* existing = runtime.GetSystem<Localization>())
        return *existing;
    return runtime.AddSystem<Localization>();
}

std::vector<std::string> Localization::LoadTable(std::string_view languageCode,
                                                 const std::filesystem::path& file) {
    const JsonDocument document = JsonDocument::Load(file);
    // Returning before SetTable is what leaves an earlier table of the language in place.
    if (!document.IsValid())
        return document.Problems();

    JsonReader reader(document);
    const JsonNode root = reader.Root();
    if (!reader.ExpectObject(root, "a translation table"))
        return reader.TakeProblems();

    Table terms;
    for (const auto& [term, value] : root->items()) {
        // Built by hand from the iteration, with the same path Field would give, so problems point
        // at this term's value.
        const JsonNode node{&value, root.path / term};
        const auto text = reader.As<std::string>(node, "the text of term \"" + term + "\"");
        if (!text)
            continue;
        // An empty text is left out of the table, so Translate falls back for it instead of
        // showing a blank.
        if (text->empty()) {
            reader.Report(node, "the text of term \"" + term + "\" is empty");
            continue;
        }
        terms.emplace(term, *text);
    }
    // Reached even when some or all terms were skipped, so the language is enabled with whatever
    // was accepted.
    SetTable(languageCode, std::move(terms));
    return reader.TakeProblems();
}

std::vector<std::string> Localization::LoadFolder(const std::filesystem::path& folder,
                                                  std::span<const std::string_view> languageCodes) {
    std::vector<std::string> problems;
    // A file that fails adds its problems and the next code is still tried. The order of the codes
    // also sets the order in which new languages are enabled.
    for (const std::string_view code : languageCodes) {
        std::vector<std::string> found = LoadTable(code, folder / (std::string(code) + ".json"));
        problems.insert(problems.end(), std::make_move_iterator(found.begin()),
                        std::make_move_iterator(found.end()));
    }
    return problems;
}

void Localization::SetTable(std::string_view languageCode, Table terms) {
    // The new table replaces the old one whole; terms found only in the old one are gone.
    tables_.insert_or_assign(std::string(languageCode), std::move(terms));
    // Loading a language again keeps its first place in the list and adds no duplicate.
    if (std::find(enabledLanguages_.begin(), enabledLanguages_.end(), languageCode) ==
        enabledLanguages_.end())
        enabledLanguages_.emplace_back(languageCode);
    // A term that was missing may be present now: let a later miss be reported afresh.
    warned_.clear();
}

const Localization::Table* Localization::TableOf(std::string_view languageCode) const {
    const auto it = tables_.find(languageCode);
    return it == tables_.end() ? nullptr : &it->second;
}

std::string Localization::Translate(std::string_view term) const {
    if (const Table* table = TableOf(currentLanguage_)) {
        if (const auto it = table->find(term); it != table->end())
            return it->second;
    }
    // When the fallback language is current, its table has just been searched, so the second
    // lookup is skipped.
    if (currentLanguage_ != kFallbackLanguage) {
        if (const Table* fallback = TableOf(kFallbackLanguage)) {
            if (const auto it = fallback->find(term); it != fallback->end()) {
                WarnOnce(currentLanguage_, term,
                         "Term \"" + std::string(term) + "\" is missing in \"" + currentLanguage_ +
                             "\"; showing the \"" + std::string(kFallbackLanguage) + "\" text");
                return it->second;
            }
        }
    }
    // Recorded under the fallback language, not the current one, so a term without text anywhere
    // is not warned about again after a language change.
    WarnOnce(kFallbackLanguage, term,
             "Term \"" + std::string(term) + "\" has no text; showing the term itself");
    return std::string(term);
}

bool Localization::HasTerm(std::string_view languageCode, std::string_view term) const {
    const Table* table = TableOf(languageCode);
    return table && table->find(term) != table->end();
}

std::vector<std::string> Localization::Terms(std::string_view languageCode) const {
    std::vector<std::string> terms;
    if (const Table* table = TableOf(languageCode)) {
        terms.reserve(table->size());
        for (const auto& entry : *table) terms.push_back(entry.first);
    }
    return terms;
}

bool Localization::SetCurrentLanguage(std::string_view languageCode) {
    // Having a table is the test, so even the fallback language is refused until its table is set.
    if (!TableOf(languageCode)) {
        Log::Warning(std::string(kLogPrefix) + "Language \"" + std::string(languageCode) +
                     "\" is not enabled; keeping \"" + currentLanguage_ + "\"");
        return false;
    }
    currentLanguage_ = std::string(languageCode);
    return true;
}

// Const because Translate is; warned_ is mutable for this reason.
void Localization::WarnOnce(std::string_view languageCode, std::string_view term,
                            std::string_view text) const {
    // The line break keeps the two parts apart, so that "a" with "bc" and "ab" with "c" do not
    // make the same key.
    std::string key = std::string(languageCode) + '\n' + std::string(term);
    if (!warned_.insert(std::move(key)).second)
        return;
    Log::Warning(std::string(kLogPrefix) + std::string(text));
}

// Scans the text once from left to right. With the argument 7, "{{0}} is {0:00}" becomes "{0} is
// 07".
std::string Localization::FormatList(std::string_view text, std::span<const Argument> args) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        // Doubled braces must be tested before a single "{", or "{{0}}" would be taken for a
        // placeholder.
        if ((c == '{' || c == '}') && i + 1 < text.size() && text[i + 1] == c) {
            out += c;
            i += 2;
            continue;
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        // A "{" that is never closed cannot start a placeholder, so the rest of the text is copied
        // as it is.
        const std::size_t close = text.find('}', i + 1);
        if (close == std::string_view::npos) {
            out.append(text.substr(i));
            break;
        }
        const std::string_view placeholder = text.substr(i, close - i + 1);
        const std::string_view inside = text.substr(i + 1, close - i - 1);
        const std::size_t colon = inside.find(':');
        const std::string_view indexText = inside.substr(0, colon);
        const std::string_view pad =
            colon == std::string_view::npos ? std::string_view() : inside.substr(colon + 1);

        std::size_t index = 0;
        const auto parsed = std::from_chars(indexText.data(), indexText.data() + indexText.size(), index);
        // The number must fill the whole index part: "{1a}", "{-1}", "{ 0}" and an index too large
        // for size_t all count as ordinary text.
        const bool isIndex = !indexText.empty() && parsed.ec == std::errc() &&
                             parsed.ptr == indexText.data() + indexText.size();
        if (!isIndex) {
            // Not a placeholder at all: braces in ordinary text are kept.
            out.append(placeholder);
            i = close + 1;
            continue;
        }
        if (index >= args.size()) {
            // Logged on each call; unlike Translate's warnings, this one is not remembered.
            Log::Warning(std::string(kLogPrefix) + "Format \"" + std::string(text) +
                         "\" has no argument for " + std::string(placeholder));
            out.append(placeholder);
        } else if (pad.empty()) {
            // Also covers "{0:}", whose pad is empty.
            out += args[index].text;
        } else if (AllZeros(pad) && args[index].numeric) {
            out += Padded(args[index], pad.size());
        } else {
            Log::Warning(std::string(kLogPrefix) + "Format \"" + std::string(text) + "\" cannot apply " +
                         std::string(placeholder) + " to \"" + args[index].text + "\"");
            out += args[index].text;
        }
        // Continues after the placeholder in the source text, so braces inside an inserted
        // argument are not expanded in turn.
        i = close + 1;
    }
    return out;
}

// The text is made from the float itself to keep it short; the widened number serves only for
// padding.
Localization::Argument Localization::MakeArgument(float value) {
    return Argument{ShortestDecimal(value), true, static_cast<double>(value)};
}

Localization::Argument Localization::MakeArgument(double value) {
    return Argument{ShortestOf(value), true, value};
}

// Marked as not numeric even when it holds digits, so "{0:00}" with the text "5" gives "5" and a
// warning.
Localization::Argument Localization::MakeArgument(std::string_view value) {
    return Argument{std::string(value), false, 0.0};
}

std::string Localization::ShortestDecimal(float value) {
    return ShortestOf(value);
}

}  // namespace Tamberlo::Engine
