/*
 * Checks the shipped translation tables against each other and against the game's source code.
 * Each fixture test installs the tables from the asset directory into a new runtime and queries
 * its Localization service. Two helpers carry the comparisons: one reduces a text to its set of
 * placeholders, the other is a small scanner that pulls the string literals out of Translate
 * calls. The scanner has its own test on a made-up source, because the check of the real sources
 * is only as good as what it finds.
 */
#include "content/hud/TranslationTables.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/Lang.h"
#include "engine/core/Runtime.h"
#include "engine/i18n/Localization.h"

namespace Tamberlo {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

const std::filesystem::path kAssetDir = TAMBERLO_ASSET_DIR;

// Reads the bytes unchanged. A file that cannot be opened yields an empty string and no error.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The placeholders a text carries ("{0}", "{1}"), as a set.
std::set<std::string> Placeholders(const std::string& text) {
    // Also accepts a format part, as in {0:00}, and keeps it in the match, so {0} and {0:00} count
    // as different. Static, so the pattern is compiled once.
    static const std::regex placeholder(R"(\{\d+(:[^}]*)?\})");
    std::set<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder); it != std::sregex_iterator();
         ++it)
        found.insert(it->str());
    return found;
}

// Every string literal inside the parentheses of each Translate( call of a source text.
std::vector<std::string> TranslatedLiterals(const std::string& source) {
    std::vector<std::string> terms;
    const std::string call = "Translate(";
    // Resuming one character after the last match also finds a Translate call nested in the
    // arguments of another.
    for (std::size_t at = source.find(call); at != std::string::npos; at = source.find(call, at + 1)) {
        // Starts at 1 because the search text already contains the opening parenthesis; the loop
        // ends when its partner closes.
        int depth = 1;
        for (std::size_t i = at + call.size(); i < source.size() && depth > 0; ++i) {
            const char c = source[i];
            if (c == '(')
                ++depth;
            if (c == ')')
                --depth;
            // Bounds the scan when the parentheses do not balance, so it cannot run on into later
            // statements or a block.
            if (c == ';' || c == '{')
                break;
            if (c != '"')
                continue;
            std::string literal;
            // Moves the outer index to the closing quote, so parentheses and semicolons inside a
            // literal never reach the checks above.
            for (++i; i < source.size() && source[i] != '"'; ++i) {
                // Drops the backslash and takes the next character as it stands, so an escaped
                // quote does not end the literal.
                if (source[i] == '\\' && i + 1 < source.size())
                    ++i;
                literal += source[i];
            }
            terms.push_back(literal);
        }
    }
    return terms;
}

class TranslationTablesTest : public ::testing::Test {
protected:
    // The problems are kept rather than asserted here; the first test looks at them.
    void SetUp() override { problems_ = TranslationTables::Install(runtime_, kAssetDir); }

    const Engine::Localization& localization() { return Engine::Localization::Of(runtime_); }

    Engine::Runtime runtime_;
    std::vector<std::string> problems_;
};

TEST_F(TranslationTablesTest, EveryLanguageLoadsAndEnglishIsCurrent) {
    EXPECT_THAT(problems_, IsEmpty());
    // ElementsAre compares the order as well as the contents.
    EXPECT_THAT(localization().enabledLanguages(), ElementsAre("en", "es", "fr", "de", "pt", "it"));
    EXPECT_EQ(localization().currentLanguage(), "en");
}

TEST_F(TranslationTablesTest, EveryLanguageHasTheEnglishTermsWithTheSamePlaceholders) {
    const std::vector<std::string> english = localization().Terms("en");
    ASSERT_FALSE(english.empty());
    Engine::Localization& service = Engine::Localization::Of(runtime_);
    for (std::int32_t i = 0; i < kLangCount; ++i) {
        const std::string code = ToString(static_cast<Lang>(i));
        SCOPED_TRACE(code);
        // Terms are compared as vectors, so a missing term, an extra one or a different order
        // fails.
        EXPECT_EQ(service.Terms(code), english);
        for (const std::string& term : english) {
            // Translate answers in the current language, so the test switches to English and back
            // for each term.
            ASSERT_TRUE(service.SetCurrentLanguage("en"));
            const std::set<std::string> expected = Placeholders(service.Translate(term));
            ASSERT_TRUE(service.SetCurrentLanguage(code));
            // Sets ignore order and repetition: a translation may put {1} before {0} but may not
            // lose either.
            EXPECT_EQ(Placeholders(service.Translate(term)), expected) << term;
        }
    }
}

TEST_F(TranslationTablesTest, TheFormatTermsCarryTheirArguments) {
    const std::set<std::string> one{"{0}"};
    const std::set<std::string> two{"{0}", "{1}"};
    const char* goals[] = {"complete_time", "collect_coins", "destroy_items", "perform_backflips",
                           "perform_frontflips"};
    const char* outcomes[] = {"collected", "destroyed", "backflips_completed", "frontflips_completed"};
    for (const char* term : goals) EXPECT_EQ(Placeholders(localization().Translate(term)), one) << term;
    for (const char* term : outcomes) EXPECT_EQ(Placeholders(localization().Translate(term)), two) << term;
}

TEST_F(TranslationTablesTest, EveryTermTheCodeTranslatesIsInTheEnglishTable) {
    // The sources must lie beside the asset directory. A trailing slash on that path would make
    // parent_path return the directory itself, and the next line would stop the test.
    const std::filesystem::path sourceDir = kAssetDir.parent_path() / "src";
    ASSERT_TRUE(std::filesystem::is_directory(sourceDir)) << sourceDir;
    std::set<std::string> used;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(sourceDir)) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h"))
            continue;
        for (const std::string& term : TranslatedLiterals(ReadFile(entry.path()))) {
            used.insert(term);
            EXPECT_TRUE(localization().HasTerm("en", term)) << "\"" << term << "\" in " << entry.path();
        }
    }
    // The task sentences and outcomes are translated in code, so the scan must have found them.
    for (const char* term : {"first_level", "collect_gold_trophy", "on_time", "too_late", "busted"})
        EXPECT_TRUE(used.count(term)) << term;
}

// The lines cover a plain call, a conditional with two literals followed by one outside the call,
// a function definition whose body holds a literal, and a call nested in Format.
TEST(TranslatedLiteralsTest, FindsEveryLiteralOfACallAndNothingElse) {
    const std::string source =
        "a = loc.Translate(\"one\");\n"
        "b = loc.Translate(passed ? \"two\" : \"three\"), \"not a term\";\n"
        "std::string Translate(std::string_view term) const { return \"body\"; }\n"
        "c = Format(loc.Translate(\"four\"), x, \"arg\");\n";
    EXPECT_THAT(TranslatedLiterals(source), ElementsAre("one", "two", "three", "four"));
}

}  // namespace
}  // namespace Tamberlo
