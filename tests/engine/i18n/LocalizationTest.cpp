/*
 * Checks translation lookup, placeholder formatting and the loading of JSON tables from disk.
 * Lookup tests work on tables set in memory and count captured warnings, since a miss still
 * returns usable text and the log shows how often it was reported. Formatting tests run static
 * functions over tables of cases and need no language. Loading tests write real files into a
 * temporary folder, then compare the returned problem list with the languages and terms that ended
 * up enabled.
 */
#include "engine/i18n/Localization.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace Tamberlo::Engine {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// Owns a unique temporary directory for one scope, so tests that write the same language code do
// not see each other's files.
class TableFolder {
public:
    TableFolder() {
        // mkdtemp overwrites the six trailing X characters in place, so the pattern has to be a
        // writable string rather than a literal or a temporary path.
        std::string pattern = (std::filesystem::temp_directory_path() / "tamberlo-i18n-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        // By now the string holds the name of the directory that was really created, not the
        // pattern.
        root_ = pattern;
    }
    ~TableFolder() {
        // The error_code overload keeps a failed removal from throwing a filesystem error out of
        // the destructor, which would end the whole test run.
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    // A copy would share the same directory, and whichever object died first would delete it under
    // the other.
    TableFolder(const TableFolder&) = delete;
    TableFolder& operator=(const TableFolder&) = delete;

    const std::filesystem::path& path() const { return root_; }
    // Truncates an existing file, so a second call with the same code replaces the table. The
    // stream is closed as the function returns, which means the text is on disk before the caller
    // passes the path to a loader.
    std::filesystem::path Write(const std::string& code, const std::string& text) const {
        const std::filesystem::path file = root_ / (code + ".json");
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << text;
        return file;
    }

private:
    std::filesystem::path root_;
};

class LocalizationTest : public ::testing::Test {
protected:
    // "es" lacks "coins" and "bye" on purpose: looking those up while Spanish is current has to go
    // on to the English table.
    void SetUp() override {
        localization_.SetTable("en", {{"hello", "Hello"}, {"coins", "Collect {0} coins"}, {"bye", "Bye"}});
        localization_.SetTable("es", {{"hello", "Hola"}});
    }

    // Declared before the service, so it is constructed first and destroyed last and capture
    // covers the service's whole life.
    LogCapture log_;
    Localization localization_;
};

// Three rounds make nine lookups, of which six miss the Spanish table, yet only two warnings may
// result. The service therefore has to remember which terms it has reported.
TEST_F(LocalizationTest, FallsBackToEnglishThenToTheTermWarningOncePerTerm) {
    ASSERT_TRUE(localization_.SetCurrentLanguage("es"));

    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(localization_.Translate("hello"), "Hola");
        EXPECT_EQ(localization_.Translate("bye"), "Bye");
        EXPECT_EQ(localization_.Translate("no_such_term"), "no_such_term");
    }

    const std::vector<std::string> warnings = log_.Texts(LogLevel::Warning);
    // A fatal check, because the lines below index both entries. Their order follows the first
    // miss of each term: "bye" is asked for before "no_such_term".
    ASSERT_THAT(warnings, SizeIs(2));
    EXPECT_THAT(warnings[0], HasSubstr("\"bye\""));
    EXPECT_THAT(warnings[0], HasSubstr("\"es\""));
    EXPECT_THAT(warnings[1], HasSubstr("\"no_such_term\""));

    // The same missing term asked for in English is still the one warning already given.
    ASSERT_TRUE(localization_.SetCurrentLanguage("en"));
    EXPECT_EQ(localization_.Translate("no_such_term"), "no_such_term");
    EXPECT_EQ(log_.Count(LogLevel::Warning), 2);
}

TEST_F(LocalizationTest, EnglishIsCurrentUntilAnotherEnabledLanguageIsSet) {
    EXPECT_EQ(localization_.currentLanguage(), "en");
    EXPECT_THAT(localization_.enabledLanguages(), ElementsAre("en", "es"));
    EXPECT_EQ(localization_.Translate("hello"), "Hello");

    // No table was set for "fr", so the switch is refused with a warning and the current language
    // stays in force.
    EXPECT_FALSE(localization_.SetCurrentLanguage("fr"));
    EXPECT_EQ(localization_.currentLanguage(), "en");
    EXPECT_TRUE(log_.Contains(LogLevel::Warning, "\"fr\""));
}

// Setting a table replaces the old one and forgets earlier misses. The first lookup warns, the
// second finds the term, and after the empty table the same term misses again and warns again,
// giving 2. If misses were remembered across tables the count would stop at 1.
TEST_F(LocalizationTest, ANewTableReportsAFreshMissAgain) {
    EXPECT_EQ(localization_.Translate("later"), "later");
    localization_.SetTable("en", {{"later", "Later"}});
    EXPECT_EQ(localization_.Translate("later"), "Later");
    localization_.SetTable("en", {});
    EXPECT_EQ(localization_.Translate("later"), "later");
    EXPECT_EQ(log_.Count(LogLevel::Warning), 2);
}

TEST(LocalizationServiceTest, EachRuntimeKeepsItsOwnService) {
    Runtime first;
    Runtime second;
    Localization& a = Localization::Of(first);
    a.SetTable("en", {{"x", "X"}});
    // Addresses are compared because the service is handed out by reference: the same runtime must
    // yield the same object, and a table set there must not show up in the other runtime.
    EXPECT_EQ(&Localization::Of(first), &a);
    EXPECT_NE(&Localization::Of(second), &a);
    EXPECT_THAT(Localization::Of(second).enabledLanguages(), IsEmpty());
}

TEST(LocalizationFormatTest, ReplacesPlaceholdersByTheirArguments) {
    struct Case {
        std::string text;
        std::vector<Localization::Argument> args;
        std::string expected;
    };
    // These helpers fix the argument type of each case, since whole floats, ints and text take
    // different formatting paths but may print alike.
    const auto f = [](float v) { return Localization::MakeArgument(v); };
    const auto i = [](int v) { return Localization::MakeArgument(v); };
    const auto s = [](const char* v) { return Localization::MakeArgument(v); };
    // Zeros after the colon give a minimum number of digits: 1 with "00" becomes "01", while 100
    // keeps all three. The sign is not counted, so -5 becomes "-05". Infinities and NaN ignore the
    // padding. Doubled braces turn into single ones without substitution, and a brace that starts
    // no numbered placeholder stays as written.
    const Case cases[] = {
        {"Collect {0} coins", {f(5.0f)}, "Collect 5 coins"},
        {"{0} of {1}", {f(7.0f), f(10.0f)}, "7 of 10"},
        {"{1} before {0}", {i(1), i(2)}, "2 before 1"},
        {"{0}{0}", {s("ab")}, "abab"},
        {"half: {0}", {f(0.5f)}, "half: 0.5"},
        {"{0:00}:{1:00}", {f(1.0f), f(1.0f)}, "01:01"},
        {"{0:00}:{1:00}", {f(100.0f), f(0.0f)}, "100:00"},
        {"{0:000}", {i(7)}, "007"},
        {"{0:00}", {i(-5)}, "-05"},
        {"{0:00}", {f(std::numeric_limits<float>::infinity())}, "Infinity"},
        {"{0:00}", {f(-std::numeric_limits<float>::infinity())}, "-Infinity"},
        {"{0:00}", {f(std::numeric_limits<float>::quiet_NaN())}, "NaN"},
        {"{0:00}", {f(1.0e30f)}, Localization::Format("{0}", 1.0e30f)},
        {"{{0}} stays", {i(1)}, "{0} stays"},
        {"a }} b", {}, "a } b"},
        {"{name} and {0}", {i(3)}, "{name} and 3"},
        {"open { brace", {}, "open { brace"},
        {"no placeholders", {i(1)}, "no placeholders"},
    };
    LogCapture log;
    for (const Case& c : cases) EXPECT_EQ(Localization::FormatList(c.text, c.args), c.expected) << c.text;
    // Unused arguments, named braces and a lone brace count as ordinary text, so none of the cases
    // may warn.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

// Formatting never fails outright here: a placeholder without an argument stays in the text, and
// an unsuitable pattern falls back to the plain value. "2.5" looks right even though "0.0" is not
// accepted, so the warning count is what reveals it.
TEST(LocalizationFormatTest, AMissingArgumentOrAPadOnTextIsKeptVisibleAndWarned) {
    LogCapture log;
    EXPECT_EQ(Localization::Format("{0} of {1}", 7), "7 of {1}");
    EXPECT_EQ(Localization::Format("{0:00}", "ab"), "ab");
    EXPECT_EQ(Localization::Format("{0:0.0}", 2.5f), "2.5");
    EXPECT_EQ(log.Count(LogLevel::Warning), 3);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "{1}"));
}

// The shortest digits that identify the float are wanted: 0.1f widened to double would print as
// 0.10000000149. Large whole values get no exponent, and negative zero loses its sign.
TEST(LocalizationFormatTest, FloatsAreWrittenInTheirShortestDecimalForm) {
    struct Case {
        float value;
        const char* expected;
    };
    const Case cases[] = {
        {3.0f, "3"},  {0.1f, "0.1"},     {12.5f, "12.5"}, {10000000.0f, "10000000"},
        {-0.0f, "0"}, {-2.25f, "-2.25"},
    };
    for (const Case& c : cases) EXPECT_EQ(Localization::ShortestDecimal(c.value), c.expected) << c.expected;
}

TEST(LocalizationLoadTest, LoadsAFolderOfTablesAndEnablesEachLanguage) {
    TableFolder folder;
    folder.Write("en", R"({"hello": "Hello", "bye": "Bye"})");
    folder.Write("fr", R"({"hello": "Bonjour"})");
    Localization localization;
    const std::string_view codes[] = {"en", "fr"};

    EXPECT_THAT(localization.LoadFolder(folder.path(), codes), IsEmpty());

    EXPECT_THAT(localization.enabledLanguages(), ElementsAre("en", "fr"));
    ASSERT_TRUE(localization.SetCurrentLanguage("fr"));
    EXPECT_EQ(localization.Translate("hello"), "Bonjour");
    // The file lists "hello" first, so this also pins that terms come back sorted.
    EXPECT_THAT(localization.Terms("en"), ElementsAre("bye", "hello"));
}

// Two kinds of failure are told apart. A file that cannot be parsed as an object of unique terms
// enables nothing, while a single bad value is skipped and the remaining terms still load.
TEST(LocalizationLoadTest, BadTablesAreReportedWithTheirPlace) {
    struct Case {
        const char* name;
        std::string text;
        std::string where;    // ":line:column:" of the problem
        std::string message;  // part of the message
        bool enabled;         // the language is enabled afterwards
        std::vector<std::string> terms;
    };
    // Columns count from 1 and point at the value: in the line holding "b": 5, two spaces, the
    // quoted key, the colon and a space fill columns 1 to 7, so the 5 is at 3:8.
    const Case cases[] = {
        {"syntax error", "{\n  \"a\": \"A\",\n  \"b\" \"B\"\n}", ":3:", "", false, {}},
        {"trailing comma", "{\"a\": \"A\",}", ":1:", "", false, {}},
        {"duplicate term", "{\n\"a\": \"A\",\n\"a\": \"B\"\n}", ":3:", "", false, {}},
        {"not an object", "[\"a\"]", ":1:1:", "must be an object", false, {}},
        {"number text", "{\n  \"a\": \"A\",\n  \"b\": 5\n}", ":3:8:", "\"b\"", true, {"a"}},
        {"empty text", "{\n  \"a\": \"\",\n  \"b\": \"B\"\n}", ":2:8:", "empty", true, {"b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TableFolder folder;
        const std::filesystem::path file = folder.Write("de", c.text);
        Localization localization;

        const std::vector<std::string> problems = localization.LoadTable("de", file);

        ASSERT_THAT(problems, SizeIs(1));
        EXPECT_THAT(problems[0], HasSubstr(file.string() + c.where));
        EXPECT_THAT(problems[0], HasSubstr(c.message));
        EXPECT_EQ(!localization.enabledLanguages().empty(), c.enabled);
        EXPECT_EQ(localization.Terms("de"), c.terms);
    }
}

TEST(LocalizationLoadTest, AnUnreadableTableKeepsTheLanguageAsItWas) {
    TableFolder folder;
    const std::filesystem::path file = folder.Write("it", R"({"hello": "Ciao"})");
    Localization localization;
    ASSERT_THAT(localization.LoadTable("it", file), IsEmpty());

    // Overwrites the same path with JSON that breaks off after a comma. The reload has to fail
    // before it touches the table loaded above, so "hello" is still there at the end.
    folder.Write("it", R"({"hello": "Ciao",)");
    EXPECT_THAT(localization.LoadTable("it", file), SizeIs(1));
    // A file that does not exist is returned as a problem naming the path, not thrown, and it does
    // not enable "pt".
    const std::vector<std::string> missing = localization.LoadTable("pt", folder.path() / "pt.json");
    ASSERT_THAT(missing, SizeIs(1));
    EXPECT_THAT(missing[0], HasSubstr("pt.json"));

    EXPECT_THAT(localization.enabledLanguages(), ElementsAre("it"));
    EXPECT_TRUE(localization.HasTerm("it", "hello"));
}

}  // namespace
}  // namespace Tamberlo::Engine
