/*
 * Runs ContentValidator over asset folders and compares the problems it returns with the exact
 * lines expected. Most tests start from a small valid world on disk, damage one episode file or
 * translation table, and validate the folder again. The places in the expected lines are computed
 * from the text just written, so a case names a line and a snippet instead of a column. The last
 * test takes its damaged files and expected lines from a data folder. Nearly all comparisons cover
 * the whole list, so an extra, lost or reordered problem fails too.
 */
#include "devtools/ContentValidator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/LevelCatalogueLoader.h"
#include "devtools/ValidationFixture.h"

namespace Tamberlo {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Testing::ValidationFixture;

// A counting task that is valid by itself: its thresholds 3, 4 and 5 rise. Cases use it where the
// fault lies elsewhere, or twice to make a duplicate.
const char* const kCoinTask =
    "{\"taskType\": \"TASK_COLLECT_COINS\", \"minimalValueToAchieve\": 3, \"starOneThreshold\": 3, "
    "\"starTwoThreshold\": 4, \"starThreeThreshold\": 5}";

// Builds one level on a single line without a trailing comma; EpisodeWith adds the comma where the
// array needs one. Keeping a level on one line is what lets a case give its place as level number
// plus one.
std::string LevelWith(int levelNum, const std::string& tasks,
                      const std::string& tiles = ValidationFixture::Route("E02")) {
    return "{\"levelNum\": " + std::to_string(levelNum) +
           ", \"vehicleStartPosition\": [0, 1, 0], \"tasks\": [" + tasks + "], \"tileChain\": " + tiles + "}";
}

// The valid E02 fixture with some level lines replaced (an empty replacement drops the level).
std::string EpisodeWith(const std::map<int, std::string>& replaced) {
    std::istringstream lines(ValidationFixture::ValidEpisode("E02"));
    std::string text;
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        const auto it = replaced.find(number - 1);
        if (it == replaced.end()) {
            text += line + "\n";
        } else if (!it->second.empty()) {
            text += it->second + (number - 1 < 20 ? ",\n" : "\n");
        }
    }
    return text;
}

// The order matters to the reader of the expected lists: a term missing everywhere is reported in
// this same order, English first.
const char* const kLanguages[] = {"en", "es", "fr", "de", "pt", "it"};

// Each test gets its own folder_, so damage done by one test is not seen by another. Within a test
// the folder persists, and loops over cases must overwrite or restore what they changed.
class ContentValidatorTest : public ::testing::Test {
protected:
    std::string TableFile(const std::string& code) const {
        return (folder_.AssetDir() / "i18n" / (code + ".json")).string();
    }

    // Parsing throws on malformed JSON, so this is for tables that are still intact; a test that
    // breaks a table writes the text directly.
    nlohmann::json ReadTable(const std::string& code) const {
        std::ifstream in(TableFile(code));
        return nlohmann::json::parse(in);
    }

    // Replaces the whole file. The stream closes when the function returns, so the text is on disk
    // before the validator opens it, and binary mode keeps the line breaks as given.
    void WriteTable(const std::string& code, const std::string& text) const {
        std::ofstream out(TableFile(code), std::ios::binary | std::ios::trunc);
        out << text;
    }

    // "file:line:column" of the first occurrence of needle on a line of the E02 file as written.
    std::string At(const std::string& text, int lineNumber, const std::string& needle,
                   std::size_t skip = 0) const {
        std::istringstream lines(text);
        std::string line;
        // Reading lineNumber times leaves the wanted line in the variable, since lines count from
        // 1.
        for (int i = 0; i < lineNumber; ++i) std::getline(lines, line);
        std::size_t column = line.find(needle);
        // Each further search starts one past the last hit, or it would find the same place again.
        // With skip 1, the needle "TASK_COLLECT_COINS" lands on the second task of the level.
        for (std::size_t k = 0; k < skip; ++k) column = line.find(needle, column + 1);
        // A needle that is not on the line is a mistake in the case itself. The check reports it
        // by name, as the column would otherwise wrap round to 0 and show up only as a puzzling
        // mismatch.
        EXPECT_NE(column, std::string::npos) << needle;
        // find counts from 0 and the validator's columns count from 1.
        return folder_.File("E02") + ":" + std::to_string(lineNumber) + ":" + std::to_string(column + 1);
    }

    ValidationFixture folder_;
};

// Reads the real asset folder and not the fixture, so a mistake in the game's own levels or
// translations fails here.
TEST(ContentValidatorShippedTest, TheShippedContentHasNoProblems) {
    EXPECT_THAT(ContentValidator::Validate(LevelCatalogueLoader::DefaultAssetDir()), IsEmpty());
}

// The baseline for the tests below: they compare complete lists, which works only if the undamaged
// world adds no problems of its own.
TEST_F(ContentValidatorTest, AValidFixtureHasNoProblems) {
    EXPECT_THAT(ContentValidator::Validate(folder_.AssetDir()), IsEmpty());
}

TEST_F(ContentValidatorTest, EachCatalogueFaultIsReportedAtItsPlace) {
    const std::string coinTask = kCoinTask;
    struct Case {
        const char* name;
        // Keyed by level number; an empty string removes that level.
        std::map<int, std::string> replaced;
        // (line, needle, occurrence to skip, message); the expected place is found in the written text.
        std::vector<std::tuple<int, std::string, std::size_t, std::string>> expected;
    };
    const std::vector<Case> cases = {
        {"a missing level", {{7, ""}}, {{1, "[", 0, "level 7 is missing"}}},
        {"a duplicate level",
         {{8, ValidationFixture::LevelLine("E02", 7)}},
         {{9, "7", 0, "duplicate level 7 (first at line 8); the lookup finds only the first"},
          {1, "[", 0, "level 8 is missing"}}},
        {"falling thresholds",
         {{3, LevelWith(3,
                        "{\"taskType\": \"TASK_DESTROY\", \"minimalValueToAchieve\": 1, "
                        "\"starOneThreshold\": 1, \"starTwoThreshold\": 3, "
                        "\"starThreeThreshold\": 2}")}},
         {{4, "2}", 0,
           "star thresholds must not fall: starTwoThreshold 3 is above starThreeThreshold 2"}}},
        {"first above second",
         {{3, LevelWith(3,
                        "{\"taskType\": \"TASK_DESTROY\", \"minimalValueToAchieve\": 1, "
                        "\"starOneThreshold\": 3, \"starTwoThreshold\": 2, "
                        "\"starThreeThreshold\": 3}")}},
         {{4, "2, \"starThree", 0,
           "star thresholds must not fall: starOneThreshold 3 is above starTwoThreshold 2"}}},
        {"a negative threshold",
         {{3, LevelWith(3,
                        "{\"taskType\": \"TASK_EVO_BACKFLIP\", \"minimalValueToAchieve\": 1, "
                        "\"starOneThreshold\": -1, \"starTwoThreshold\": 2, "
                        "\"starThreeThreshold\": 2}")}},
         {{4, "-1", 0, "field \"starOneThreshold\" must not be negative, found -1"}}},
        {"a time limit without a target",
         {{3, LevelWith(3, "{\"taskType\": \"TASK_TIME_LIMIT\"}")}},
         {{4, "{\"taskType\": \"TASK_TIME", 0,
           "a TASK_TIME_LIMIT task needs a minimalValueToAchieve above 0"}}},
        {"two tasks of one kind",
         {{2, LevelWith(2, coinTask + ", " + coinTask)}},
         {{3, "\"TASK_COLLECT_COINS\"", 1,
           "second TASK_COLLECT_COINS task in this level: only the later one is tallied and judged"}}},
        {"more than three tasks",
         {{2, LevelWith(2, coinTask + ", {\"taskType\": \"TASK_EMPTY\"}, {\"taskType\": "
                                      "\"TASK_SECURE_DELIVERY\"}, {\"taskType\": \"TASK_POLICE_CHASE\"}")}},
         {{3, "[{", 0, "a level has at most 3 tasks, found 4"}}},
        {"a cup task without a cup",
         {{5, LevelWith(5,
                        "{\"taskType\": \"TASK_COLLECT_EPISODE_ITEM\", \"minimalValueToAchieve\": 1, "
                        "\"starOneThreshold\": 1, \"starTwoThreshold\": 1, "
                        "\"starThreeThreshold\": 1}")}},
         {{6, "{\"taskType\"", 0,
           "a TASK_COLLECT_EPISODE_ITEM task needs a collectItemType of CUP_BRONZE, CUP_SILVER or CUP_GOLD"},
          {1, "[", 0, "episode E02 offers no CUP_BRONZE"}}},
        {"a cup on another kind of task",
         {{2, LevelWith(2, "{\"taskType\": \"TASK_EMPTY\", \"collectItemType\": \"CUP_SILVER\"}")}},
         {{3, "\"CUP_SILVER\"", 0,
           "only a TASK_COLLECT_EPISODE_ITEM task names a cup; this TASK_EMPTY task has CUP_SILVER"}}},
        {"a cup tier offered twice",
         {{15, ValidationFixture::LevelLine("E02", 15, "CUP_BRONZE")}},
         {{16, "\"CUP_BRONZE\"", 0, "episode E02 offers CUP_BRONZE more than once (first at line 6)"},
          {1, "[", 0, "episode E02 offers no CUP_GOLD"}}},
        {"two cups on one level",
         {{10, ""},
          {5, LevelWith(5,
                        "{\"taskType\": \"TASK_COLLECT_EPISODE_ITEM\", \"minimalValueToAchieve\": 1, "
                        "\"collectItemType\": \"CUP_BRONZE\"}, {\"taskType\": \"TASK_COLLECT_EPISODE_ITEM\", "
                        "\"minimalValueToAchieve\": 1, \"collectItemType\": \"CUP_SILVER\"}",
                        ValidationFixture::Route("E02", "\"customObjects\": [{\"prefabName\": \"CupBronze\"}, "
                                                        "{\"prefabName\": \"CupSilver\"}]"))}},
         {{6, "\"TASK_COLLECT_EPISODE_ITEM\"", 1,
           "second TASK_COLLECT_EPISODE_ITEM task in this level: only the later one is tallied and judged"},
          {6, "\"CUP_SILVER\"", 0, "CUP_SILVER is offered on level 5 beside CUP_BRONZE; each cup needs a level of its own"},
          {1, "[", 0, "level 10 is missing"}}},
        {"a tile out of order",
         {{2,
           LevelWith(2, "{\"taskType\": \"TASK_EMPTY\"}",
                     "[{\"tileOrder\": 0, \"tileName\": \"E02_L01_Flat\"}, {\"tileOrder\": 2, \"tileName\": "
                     "\"E02_L01_Finish\"}]")}},
         {{3, "2, \"tileName\": \"E02_L01_Finish\"", 0, "tile at position 1 has tileOrder 2; the route expects 1"}}},
        {"an empty route",
         {{2, LevelWith(2, "{\"taskType\": \"TASK_EMPTY\"}", "[]")}},
         {{3, "[]", 0, "a level needs at least one tile"}}},
        {"a set named twice",
         {{2, LevelWith(2, "{\"taskType\": \"TASK_EMPTY\"}",
                        "[{\"tileOrder\": 0, \"tileName\": \"E02_L01_Kicker\", \"sets\": [{\"name\": \"Kicker\", "
                        "\"shown\": true}, {\"name\": \"Kicker\", \"shown\": false}]}]")}},
         {{3, "\"Kicker\"", 1, "duplicate set \"Kicker\" in this tile"}}},
        {"a zero rotation",
         {{2, LevelWith(2, coinTask,
                        "[{\"tileOrder\": 0, \"tileName\": \"E02_L01_Flat\", \"customObjects\": [{\"prefabName\": "
                        "\"Crate\", \"customLocalRotation\": [0, 0, 0, 0]}]}]")}},
         {{3, "[0, 0, 0, 0]", 0, "a rotation must not be the zero quaternion"}}},
        {"a raw number out of step",
         {{2, "{\"levelNum\": 2, \"rawLevelNum\": 2, \"vehicleStartPosition\": [0, 1, 0], \"tasks\": [" + coinTask +
                  "], \"tileChain\": " + ValidationFixture::Route("E02") + "}"}},
         {{3, "2, \"vehicle", 0, "rawLevelNum 2 should be 22, level 2 of E02 counted across the episodes"}}},
        {"a raw number in step",
         {{2, "{\"levelNum\": 2, \"rawLevelNum\": 22, \"vehicleStartPosition\": [0, 1, 0], \"tasks\": [" + coinTask +
                  "], \"tileChain\": " + ValidationFixture::Route("E02") + "}"}},
         {}},
        {"time thresholds that fall as they should",
         {{3, LevelWith(3, "{\"taskType\": \"TASK_TIME_LIMIT\", \"minimalValueToAchieve\": 60, "
                           "\"starOneThreshold\": 60, \"starTwoThreshold\": 50, \"starThreeThreshold\": 40}")}},
         {}},
        {"time thresholds that rise",
         {{3, LevelWith(3, "{\"taskType\": \"TASK_TIME_LIMIT\", \"minimalValueToAchieve\": 60, "
                           "\"starOneThreshold\": 40, \"starTwoThreshold\": 50, \"starThreeThreshold\": 30}")}},
         {{4, "50, \"starThree", 0,
           "a time limit's thresholds must not rise: starOneThreshold 40 is below starTwoThreshold 50"}}},
        {"a time threshold beyond the limit",
         {{3, LevelWith(3, "{\"taskType\": \"TASK_TIME_LIMIT\", \"minimalValueToAchieve\": 60, "
                           "\"starOneThreshold\": 90}")}},
         {{4, "90", 0, "a time limit's starOneThreshold 90 allows more than the limit 60"}}},
        {"a loader fault passes through",
         {{2, LevelWith(2, "{\"taskType\": \"TASK_FLY\"}")}},
         {{3, "\"TASK_FLY\"", 0, "field \"taskType\" names no LevelTaskType: \"TASK_FLY\""}}},
    };
    for (const Case& c : cases) {
        const std::string text = EpisodeWith(c.replaced);
        // Overwrites the file of the case before, so faults do not pile up from one case to the
        // next.
        folder_.Write("E02", text);
        std::vector<std::string> expected;
        // Places are looked up in the text just written, so rewording a level line moves the
        // expected column with it.
        for (const auto& [line, needle, skip, message] : c.expected)
            expected.push_back(At(text, line, needle, skip) + ": " + message);
        EXPECT_EQ(ContentValidator::Validate(folder_.AssetDir()), expected) << c.name;
    }
}

// Works on parsed tables rather than text: a case changes them in memory, all six are written
// back, and the validator reads the files. These problems name a file and a term but no line or
// column.
TEST_F(ContentValidatorTest, EachTranslationFaultIsReportedWithItsFileAndTerm) {
    using Tables = std::map<std::string, nlohmann::json>;
    struct Case {
        const char* name;
        std::function<void(Tables&)> change;
        std::vector<std::pair<std::string, std::string>> expected;  // (language, "term \"key\": message")
    };
    // Placeholders are compared with the English text of the same term, so both a lost {0} and an
    // added {1} count as faults. Doubled braces are literal text: "{0} Münzen {{1}}" has only the
    // placeholder {0}. A misspelt term gives two problems, one for the name that is gone and one
    // for the name English does not know.
    const std::vector<Case> cases = {
        {"a missing term",
         [](Tables& t) { t["de"].erase("collected"); },
         {{"de", "term \"collected\": missing; English reads \"Coins collected: {0} of {1}\""}}},
        {"a differing placeholder",
         [](Tables& t) { t["fr"]["collect_coins"] = "Ramassez {1} pièces"; },
         {{"fr", "term \"collect_coins\": placeholders {1} do not match the English {0}"}}},
        {"an extra placeholder",
         [](Tables& t) { t["it"]["destroy_items"] = "Distruggi {0} oggetti in {1} secondi"; },
         {{"it", "term \"destroy_items\": placeholders {0} {1} do not match the English {0}"}}},
        {"a lost placeholder",
         [](Tables& t) { t["pt"]["backflips_completed"] = "Mortais para trás: {1}"; },
         {{"pt", "term \"backflips_completed\": placeholders {1} do not match the English {0} {1}"}}},
        {"no placeholder left",
         [](Tables& t) { t["es"]["complete_time"] = "Llega a tiempo"; },
         {{"es", "term \"complete_time\": placeholders (none) do not match the English {0}"}}},
        {"escaped braces are not placeholders",
         [](Tables& t) { t["de"]["collect_coins"] = "Sammle {0} Münzen {{1}}"; },
         {}},
        {"a misspelt term",
         [](Tables& t) {
             // The text must be copied before the old term is erased; afterwards the lookup would
             // only create a null entry.
             t["es"]["colected"] = t["es"]["collected"];
             t["es"].erase("collected");
         },
         {{"es", "term \"collected\": missing; English reads \"Coins collected: {0} of {1}\""},
          {"es", "term \"colected\": not in the English table: misspelt here, or missing there"}}},
        {"a term the game asks for, missing everywhere",
         [](Tables& t) {
             // The loop binds by reference, so the term leaves the real tables and not copies.
             // With English lacking it as well there is nothing to compare with, and the fault is
             // found from the terms the game uses.
             for (auto& [code, table] : t) table.erase("play_on");
         },
         {{"en", "term \"play_on\": used by the game but missing"},
          {"es", "term \"play_on\": used by the game but missing"},
          {"fr", "term \"play_on\": used by the game but missing"},
          {"de", "term \"play_on\": used by the game but missing"},
          {"pt", "term \"play_on\": used by the game but missing"},
          {"it", "term \"play_on\": used by the game but missing"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tables tables;
        // Reads the tables afresh for each case, which relies on the restore at the end of the
        // loop body.
        for (const char* code : kLanguages) tables[code] = ReadTable(code);
        c.change(tables);
        for (const auto& [code, table] : tables) WriteTable(code, table.dump(2));
        std::vector<std::string> expected;
        for (const auto& [code, message] : c.expected) expected.push_back(TableFile(code) + ": " + message);
        EXPECT_EQ(ContentValidator::Validate(folder_.AssetDir()), expected);
        // Puts the shipped tables back over all six files, since every one was rewritten;
        // otherwise this case's fault would also be reported in the next.
        for (const char* code : kLanguages)
            std::filesystem::copy_file(LevelCatalogueLoader::DefaultAssetDir() / "i18n" / (std::string(code) + ".json"),
                                       TableFile(code), std::filesystem::copy_options::overwrite_existing);
    }
}

// Mixes faults that stop a table from being read with faults inside readable ones, to show that
// one broken file does not hide problems in the others.
TEST_F(ContentValidatorTest, AnUnreadableTableIsReportedAndTheOthersStillCompared) {
    WriteTable("fr", "{\"ok\": \"OK\",");
    std::filesystem::remove(TableFile("pt"));
    nlohmann::json german = ReadTable("de");
    // An empty text is reported twice: once when the table is read, and again in the comparison,
    // where the term counts as missing.
    german["ok"] = "";
    WriteTable("de", german.dump(2));
    nlohmann::json italian = ReadTable("it");
    // English has {0} and {1} here, so dropping {1} is a mismatch.
    italian["collected"] = "Monete: {0}";
    WriteTable("it", italian.dump(2));

    const auto problems = ContentValidator::Validate(folder_.AssetDir());
    // The checks below index up to 4, so the test must stop here if the list is shorter. Five is
    // also the full count: the unreadable French and Portuguese tables add no missing terms.
    ASSERT_EQ(problems.size(), 5u) << ::testing::PrintToString(problems);
    // Only the start is compared, leaving the column and the parser's wording open.
    EXPECT_THAT(problems[0], ::testing::StartsWith(TableFile("fr") + ":1:"));
    EXPECT_THAT(problems[1], ::testing::StartsWith(TableFile("de") + ":"));
    EXPECT_THAT(problems[1], ::testing::HasSubstr("the text of term \"ok\" is empty"));
    EXPECT_EQ(problems[2], TableFile("pt") + ": cannot open the file");
    // Reading problems come first for all tables, and the comparisons follow, which is why German
    // appears again after Portuguese.
    EXPECT_EQ(problems[3], TableFile("de") + ": term \"ok\": missing; English reads \"OK\"");
    EXPECT_EQ(problems[4], TableFile("it") + ": term \"collected\": placeholders {0} do not match the English {0} {1}");
}

TEST_F(ContentValidatorTest, UnreadableFilesAreReportedAndTheRestStillChecked) {
    folder_.Write("E01", "{\"episode\": \"E01\", \"levels\": [");
    std::filesystem::remove(folder_.File("E04"));
    std::string e03 = ValidationFixture::ValidEpisode("E03");
    e03.replace(e03.find("\"levelNum\": 20"), 14, "\"levelNum\": 19");
    folder_.Write("E03", e03);
    const auto problems = ContentValidator::Validate(folder_.AssetDir());
    // The list must match in full and in this order: by episode, with E02 adding nothing because
    // it was left valid.
    EXPECT_THAT(
        problems,
        ElementsAre(folder_.File("E01") + ":1:31: unexpected end of input, expected a value",
                    folder_.File("E03") +
                        ":21:14: duplicate level 19 (first at line 20); the lookup finds only the first",
                    folder_.File("E03") + ":1:30: level 20 is missing",
                    folder_.File("E04") + ": cannot open the file"));
}

// Every episode file under tests/data/bad/routes/ takes the place of E02 in the small consistent world;
// the validator must report exactly the lines that folder's expected.txt gives for the file (its own name
// standing for the path it was copied to), and every file must have some.
TEST(ContentValidatorRouteFilesTest, EveryBadRouteFileIsReportedExactlyAsExpected) {
    namespace fs = std::filesystem;
    // The test data lies beside the asset folder, so the path climbs one level from it.
    const fs::path folder = LevelCatalogueLoader::DefaultAssetDir().parent_path() / "tests" / "data" / "bad" / "routes";
    std::map<std::string, std::vector<std::string>> expected;
    std::ifstream in(folder / "expected.txt");
    ASSERT_TRUE(in.good()) << "cannot read " << (folder / "expected.txt");
    for (std::string line; std::getline(in, line);) {
        // Blank lines and lines that start with # are notes in the expected list.
        if (line.empty() || line[0] == '#')
            continue;
        const std::size_t end = line.find(".json");
        ASSERT_NE(end, std::string::npos) << "no file named in: " << line;
        // The key is everything up to and including ".json", which is 5 characters long, so lines
        // for one file gather under its label in the order written. The key must read "routes/"
        // plus the file name to be found below.
        expected[line.substr(0, end + 5)].push_back(line);
    }
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".json")
            files.push_back(entry.path());
    // Directory order is unspecified; sorting makes the failures come out in the same order on
    // each run.
    std::sort(files.begin(), files.end());
    // Without this an empty folder would pass, as the loop below would check nothing.
    ASSERT_FALSE(files.empty());
    for (const fs::path& file : files) {
        const std::string label = "routes/" + file.filename().string();
        SCOPED_TRACE(label);
        // A new world for each file, so no earlier file's faults can leak into its list.
        ValidationFixture fixture;
        fs::copy_file(file, fixture.File("E02"), fs::copy_options::overwrite_existing);
        std::vector<std::string> problems = ContentValidator::Validate(fixture.AssetDir());
        for (std::string& problem : problems)
            if (problem.rfind(fixture.File("E02"), 0) == 0)
                problem.replace(0, fixture.File("E02").size(), label);
        // Looks the label up with find, because operator[] would add an empty entry that the last
        // loop would then report as naming an absent file.
        const auto it = expected.find(label);
        const std::vector<std::string> wanted = it == expected.end() ? std::vector<std::string>{} : it->second;
        // A bad file without expected lines fails even if the validator reports nothing, so a new
        // file cannot be added without stating its faults.
        EXPECT_FALSE(wanted.empty()) << "expected.txt says nothing of " << label;
        std::string listing;
        for (const std::string& line : problems) listing += line + "\n";
        EXPECT_EQ(problems, wanted) << "the validator reported:\n" << listing;
        // Labels that were used are removed; what remains after the loop names files that do not
        // exist, such as one renamed or deleted without its lines being updated.
        if (it != expected.end())
            expected.erase(it);
    }
    for (const auto& [label, lines] : expected) ADD_FAILURE() << "expected.txt names " << label << ", which is not there";
}

}  // namespace
}  // namespace Tamberlo
