/*
 * Runs RouteContentCheck over temporary asset folders with planted faults and compares the whole
 * list of problems, wording and order included, with the expected one. A table of cases supplies a
 * replacement for level 2 of E02, an edit to another data file, or both. The JSON builders keep
 * that level on one line, and it is slotted into the fixture's episode text before the check runs.
 * Expected positions are worked out from the files on disk, so they must be computed after the
 * last edit. Two further tests cover the order relative to the loader's problems and the call
 * through ContentValidator.
 */
#include "devtools/RouteContentCheck.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>
#include <tuple>

#include "devtools/ContentValidator.h"
#include "devtools/ValidationFixture.h"

namespace Tamberlo {
namespace {

using ::testing::IsEmpty;
using Testing::ValidationFixture;

// "file:line:column" of the nth occurrence of needle in text.
std::string Locate(const std::string& file, const std::string& text, const std::string& needle, int nth = 0) {
    // nth counts from 0, and each further search starts one character after the last hit, so
    // overlapping hits count as well.
    std::size_t at = text.find(needle);
    for (int k = 0; k < nth && at != std::string::npos; ++k) at = text.find(needle, at + 1);
    // A missing needle fails the test without ending it. The early return below keeps npos from
    // being used as the bound of the scan, which would read past the end of the text.
    EXPECT_NE(at, std::string::npos) << needle;
    if (at == std::string::npos)
        return file + ":?:?";
    // Line and column both start at 1, and the column counts bytes. In "ab\ncd" the needle "d"
    // sits at offset 4 and its line starts at offset 3, which gives 2:2.
    int line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < at; ++i)
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    return file + ":" + std::to_string(line) + ":" + std::to_string(at - lineStart + 1);
}

// One level as a single line without a line break. EpisodeWithLevelTwo replaces exactly one line,
// so a break in here would shift the levels after it. tasks is the inside of the task array, while
// chain brings its own brackets.
std::string Level(int levelNum, const std::string& tasks, const std::string& chain) {
    return "{\"levelNum\": " + std::to_string(levelNum) + ", \"vehicleStartPosition\": [0, 1, 0], \"tasks\": [" +
           tasks + "], \"tileChain\": " + chain + "}";
}

// The target also serves as all three star thresholds. The order of the members matters: the text
// target, then ", \"starOne" occurs once per task, so a needle such as "8, \"starOne" lands on the
// value of minimalValueToAchieve and not on a threshold.
std::string Task(const std::string& type, int target) {
    return "{\"taskType\": \"" + type + "\", \"minimalValueToAchieve\": " + std::to_string(target) +
           ", \"starOneThreshold\": " + std::to_string(target) + ", \"starTwoThreshold\": " +
           std::to_string(target) + ", \"starThreeThreshold\": " + std::to_string(target) + "}";
}

// extra is a JSON member list without a leading comma; the comma is added here when the list is
// not empty.
std::string Entry(int order, const std::string& name, const std::string& extra = "") {
    return "{\"tileOrder\": " + std::to_string(order) + ", \"tileName\": \"" + name + "\"" +
           (extra.empty() ? "" : ", " + extra) + "}";
}

// The E02 fixture file with level 2 (line 3) replaced.
std::string EpisodeWithLevelTwo(const std::string& level) {
    std::istringstream lines(ValidationFixture::ValidEpisode("E02"));
    std::string text;
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) text += (number == 3 ? level + "," : line) + "\n";
    return text;
}

// Names the file a problem is expected in. Levels stands for the E02 episode file, the one episode
// the cases change.
enum class Where { Levels, Tiles, Vehicles, Spawn };

// One expected problem. The reported position is the start of the nth needle, counted from 0, and
// message is the text after that position. A needle should begin exactly at the JSON value the
// check points to.
struct Expected {
    Where where;
    std::string needle;
    int nth;
    std::string message;
};

// One row of the table. An empty expected list means that the check must report nothing at all,
// which guards against false alarms at the limits.
struct Case {
    const char* name;
    std::string levelTwo;                                 // empty: the fixture's own
    std::function<void(const ValidationFixture&)> change;  // further edits, may be empty
    std::vector<Expected> expected;
};

// Member list for a route entry that overrides the Kicker tile's own "shown": true. It takes the
// ramp and the coin pattern off the route together.
const std::string kKickerHidden = "\"sets\": [{\"name\": \"Kicker\", \"shown\": false}]";

// Each faulty level is built so that nothing but the named fault is reported. The heights that do
// not meet show this: Start ends at 0 and the Hill entry claims 1 to 3, which still rises 2 as the
// tile does, and the next entry runs from 3 to 3. The gap of 1 is therefore the single problem.
std::vector<Case> Cases() {
    const std::string start = Entry(0, "E02_L01_Start", "\"startYPosition\": 1, \"endYPosition\": 0");
    const std::string finish = Entry(3, "E02_L01_Finish");
    // The entries are joined in the order Start, flat, kicker, Finish with Start as 0 and Finish
    // as 3, so the two passed in should carry the orders 1 and 2.
    auto route = [&](const std::string& flat, const std::string& kicker) {
        return "[" + start + ", " + flat + ", " + kicker + ", " + finish + "]";
    };
    // Coins on this route: 5 from the row on Flat, plus the smaller of the Kicker's two patterns,
    // 3 or 2 coins, because only that many are certain. A target of 7 passes and 8 does not; with
    // the Kicker's set hidden, 5 remain. E01_L01_Flat exists in the shared tile file, yet E02 may
    // not use it, since its route list names E02 tiles.
    const std::string flat = Entry(1, "E02_L01_Flat");
    const std::string kicker = Entry(2, "E02_L01_Kicker");
    const std::string hiddenKicker = Entry(2, "E02_L01_Kicker", kKickerHidden);
    // A coin task that the plain route can meet, used where the fault under test lies elsewhere.
    const std::string coins5 = Task("TASK_COLLECT_COINS", 5);
    // Limits are tested from both sides. The route holds 3 breakables, so a destroy target of 4
    // passes with one more crate and fails without it or with a coin in its place. One kicker
    // allows 2 flips, so 2 passes and 3 fails. Needles take the first hit in the file, and level 1
    // comes before level 2: the run-out case needs nth 1 because level 1 also names
    // E02_L01_Finish.
    return {
        {"the fixture as it is", "", nullptr, {}},
        {"a tile the spawn data lacks",
         Level(2, coins5, route(Entry(1, "E02_L01_Loop"), kicker)),
         nullptr,
         {{Where::Levels, "\"E02_L01_Loop\"", 0,
           "tile \"E02_L01_Loop\" is not a route tile of E02 (tileRoutesLayer01 in spawn.json)"}}},
        {"another episode's tile",
         Level(2, coins5, route(Entry(1, "E01_L01_Flat"), kicker)),
         nullptr,
         {{Where::Levels, "\"E01_L01_Flat\"", 0,
           "tile \"E01_L01_Flat\" is not a route tile of E02 (tileRoutesLayer01 in spawn.json)"}}},
        {"a set the tile does not have",
         Level(2, coins5, route(Entry(1, "E02_L01_Flat", "\"sets\": [{\"name\": \"Ramp\", \"shown\": true}]"), kicker)),
         nullptr,
         {{Where::Levels, "\"Ramp\"", 0, "tile \"E02_L01_Flat\" has no set \"Ramp\""}}},
        {"a custom object that is no common template",
         Level(2, coins5,
               route(Entry(1, "E02_L01_Flat", "\"customObjects\": [{\"prefabName\": \"Barrel\"}]"), kicker)),
         nullptr,
         {{Where::Levels, "\"Barrel\"", 0, "no common template is named \"Barrel\" (commonPrefabs in spawn.json)"}}},
        {"heights that do not meet",
         Level(2, coins5,
               "[" + start + ", " + Entry(1, "E02_L01_Hill", "\"startYPosition\": 1, \"endYPosition\": 3") + ", " +
                   Entry(2, "E02_L01_Flat", "\"startYPosition\": 3, \"endYPosition\": 3") + "]"),
         nullptr,
         {{Where::Levels, "1, \"endYPosition\": 3", 0,
           "startYPosition 1 does not meet the endYPosition 0 of the tile before"}}},
        {"an entry that does not rise as its tile",
         Level(2, coins5,
               "[" + start + ", " + Entry(1, "E02_L01_Hill", "\"startYPosition\": 0, \"endYPosition\": 0") + ", " +
                   Entry(2, "E02_L01_Flat") + "]"),
         nullptr,
         {{Where::Levels, "0}, {\"tileOrder\": 2", 0, "this entry rises 0 but tile \"E02_L01_Hill\" rises 2"}}},
        {"a cup task without its cup on the route",
         Level(2, coins5 + ", {\"taskType\": \"TASK_COLLECT_EPISODE_ITEM\", \"minimalValueToAchieve\": 1, "
                           "\"collectItemType\": \"CUP_SILVER\"}",
               route(flat, kicker)),
         nullptr,
         {{Where::Levels, "\"CUP_SILVER\"", 0, "the route holds no CUP_SILVER"}}},
        {"a cup of another tier on the route",
         Level(2, "{\"taskType\": \"TASK_COLLECT_EPISODE_ITEM\", \"minimalValueToAchieve\": 1, "
                  "\"collectItemType\": \"CUP_SILVER\"}",
               route(Entry(1, "E02_L01_Flat", "\"customObjects\": [{\"prefabName\": \"CupGold\"}]"), kicker)),
         nullptr,
         {{Where::Levels, "\"CUP_SILVER\"", 0, "the route holds no CUP_SILVER"},
          {Where::Levels, "[{\"taskType\": \"TASK_COLLECT_EPISODE", 0,
           "the route holds a CUP_GOLD but no task asks for it"}}},
        {"a destroy target within the breakables",
         Level(2, Task("TASK_DESTROY", 4),
               route(Entry(1, "E02_L01_Flat", "\"customObjects\": [{\"prefabName\": \"Crate\"}]"), kicker)),
         nullptr,
         {}},
        {"a destroy target above the breakables",
         Level(2, Task("TASK_DESTROY", 4), route(flat, kicker)),
         nullptr,
         {{Where::Levels, "4, \"starOne", 0, "a destroy target of 4 but the route holds 3 breakable objects"}}},
        {"coins that are not breakables",
         Level(2, Task("TASK_DESTROY", 4),
               route(Entry(1, "E02_L01_Flat", "\"customObjects\": [{\"prefabName\": \"Coin\"}]"), kicker)),
         nullptr,
         {{Where::Levels, "4, \"starOne", 0, "a destroy target of 4 but the route holds 3 breakable objects"}}},
        {"a coin target of all the coins", Level(2, Task("TASK_COLLECT_COINS", 7), route(flat, kicker)), nullptr, {}},
        {"a coin target above the coins",
         Level(2, Task("TASK_COLLECT_COINS", 8), route(flat, kicker)),
         nullptr,
         {{Where::Levels, "8, \"starOne", 0, "a coin target of 8 but the route holds 7 coins"}}},
        {"coins of a hidden set do not count",
         Level(2, Task("TASK_COLLECT_COINS", 7), route(flat, hiddenKicker)),
         nullptr,
         {{Where::Levels, "7, \"starOne", 0, "a coin target of 7 but the route holds 5 coins"}}},
        {"two flips on one kicker", Level(2, Task("TASK_EVO_BACKFLIP", 2), route(flat, kicker)), nullptr, {}},
        {"three flips on one kicker",
         Level(2, Task("TASK_EVO_FRONTFLIP", 3), route(flat, kicker)),
         nullptr,
         {{Where::Levels, "3, \"starOne", 0, "a flip target of 3 but the route has 1 jumps (at most 2 flips a jump)"}}},
        {"a flip with the kicker hidden",
         Level(2, Task("TASK_EVO_BACKFLIP", 1), route(flat, hiddenKicker)),
         nullptr,
         {{Where::Levels, "1, \"starOne", 0, "a flip target of 1 but the route has 0 jumps (at most 2 flips a jump)"}}},
        {"a hill is no jump",
         Level(2, Task("TASK_EVO_BACKFLIP", 1),
               "[" + start + ", " + Entry(1, "E02_L01_Hill", "\"startYPosition\": 0, \"endYPosition\": 2") + "]"),
         nullptr,
         {{Where::Levels, "1, \"starOne", 0, "a flip target of 1 but the route has 0 jumps (at most 2 flips a jump)"}}},
        {"a run-out tile before the end of the route",
         Level(2, coins5, "[" + start + ", " + flat + ", " + Entry(2, "E02_L01_Finish") + ", " + kicker + "]"),
         nullptr,
         {{Where::Levels, "\"E02_L01_Finish\"", 1,
           "tile \"E02_L01_Finish\" runs on past its end (runOut) but is not the last tile of the route"}}},
        {"a delivery with no transportable vehicle",
         Level(2, "{\"taskType\": \"TASK_SECURE_DELIVERY\"}", route(flat, kicker)),
         [](const ValidationFixture& f) {
             std::string text = ValidationFixture::ReadText(f.VehicleFile());
             // Searching from the start again ends the loop, since a replaced "true" no longer
             // matches. 23 is the length of the text searched for. All vehicles have to change,
             // because a single transportable one would satisfy the task.
             for (std::size_t at = text.find("\"isTransportable\": true"); at != std::string::npos;
                  at = text.find("\"isTransportable\": true"))
                 text.replace(at, 23, "\"isTransportable\": false");
             ValidationFixture::WriteText(f.VehicleFile(), text);
         },
         {{Where::Levels, "\"TASK_SECURE_DELIVERY\"", 0,
           "a secure delivery, but no vehicle of the spawn data is transportable"}}},
        {"a delivery with a transportable vehicle",
         Level(2, "{\"taskType\": \"TASK_SECURE_DELIVERY\"}", route(flat, kicker)),
         nullptr,
         {}},
        {"a sprite the manifest lacks",
         "",
         [](const ValidationFixture& f) {
             std::string text = ValidationFixture::ReadText(f.TileFile());
             // The length covers the name with its quotes. Should the text not be found, replace
             // throws std::out_of_range, so an edit that misses cannot pass unnoticed.
             text.replace(text.find("\"e01_pine\""), 10, "\"e01_pinee\"");
             ValidationFixture::WriteText(f.TileFile(), text);
         },
         {{Where::Tiles, "\"e01_pinee\"", 0, "sprite \"e01_pinee\" is not in the sprite manifest"}}},
        {"a common template nobody registers",
         "",
         [](const ValidationFixture& f) {
             std::string text = ValidationFixture::ReadText(f.SpawnFile());
             // Only the spawn data is changed. The tile file still places "Objects/Crate", which
             // stays registered, so one problem is expected and not two.
             text.replace(text.find("\"Objects/Crate\""), 15, "\"Objects/Crates\"");
             ValidationFixture::WriteText(f.SpawnFile(), text);
         },
         {{Where::Spawn, "\"Objects/Crates\"", 0, "no template is registered at \"Objects/Crates\""}}},
        {"a tile placing a template nobody registers",
         "",
         [](const ValidationFixture& f) {
             std::string text = ValidationFixture::ReadText(f.TileFile());
             text.replace(text.find("\"Objects/Sign\""), 14, "\"Objects/Sigh\"");
             ValidationFixture::WriteText(f.TileFile(), text);
         },
         {{Where::Tiles, "\"Objects/Sigh\"", 0, "no template is registered at \"Objects/Sigh\""}}},
        {"a shop vehicle without its art",
         "",
         [](const ValidationFixture& f) {
             const std::string manifest = (f.AssetDir() / "sprites" / "sprites.json").string();
             std::string text = ValidationFixture::ReadText(manifest);
             // The 12 characters include the comma and the space after the number, so the rest of
             // the object stays valid JSON while the layout loses its index. The problem is then
             // expected at the vehicle, not in the manifest.
             text.erase(text.find("\"index\": 0, "), 12);
             ValidationFixture::WriteText(manifest, text);
         },
         {{Where::Vehicles, "{\n      \"vehicleName\"", 0,
           "vehicle 0 has no art layout of that index in the sprite manifest"}}},
        {"a vehicle far too fast",
         "",
         [](const ValidationFixture& f) {
             std::string text = ValidationFixture::ReadText(f.VehicleFile());
             // Replaces the first vehicle's number from the end of the key up to the next comma,
             // whatever its length. The other vehicles keep their speeds, so exactly one is out of
             // range.
             const std::size_t at = text.find("\"maxFrontSpeed\": ") + 17;
             text.replace(at, text.find(',', at) - at, "99999");
             ValidationFixture::WriteText(f.VehicleFile(), text);
         },
         {{Where::Vehicles, "99999", 0,
           "field \"maxFrontSpeed\" 99999 is outside 1000 to 3000, the range the speed rating is made for"}}},
        {"a vehicle priced beyond reach",
         "",
         [](const ValidationFixture& f) {
             std::string text = ValidationFixture::ReadText(f.VehicleFile());
             // The same replacement for the price: 16 is the length of the key with its quotes,
             // colon and space, and the old number ends at the next comma.
             const std::size_t at = text.find("\"vehiclePrice\": ") + 16;
             text.replace(at, text.find(',', at) - at, "2000000");
             ValidationFixture::WriteText(f.VehicleFile(), text);
         },
         {{Where::Vehicles, "2000000", 0, "field \"vehiclePrice\" 2000000 is above 1000000 coins"}}},
    };
}

TEST(ValidationRouteCheckTest, EachRouteFaultIsReportedAtItsPlace) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so that no edit leaks into the next one.
        ValidationFixture fixture;
        if (!c.levelTwo.empty())
            fixture.Write("E02", EpisodeWithLevelTwo(c.levelTwo));
        // Runs after the episode has been written; an empty function tests as false and is
        // skipped.
        if (c.change)
            c.change(fixture);
        std::vector<std::string> expected;
        for (const Expected& e : c.expected) {
            const std::string file = e.where == Where::Levels     ? fixture.File("E02")
                                     : e.where == Where::Tiles    ? fixture.TileFile()
                                     : e.where == Where::Spawn    ? fixture.SpawnFile()
                                                                  : fixture.VehicleFile();
            // The file is read back from disk, so the needle is looked up in the text that the
            // check is about to read, edits included.
            expected.push_back(Locate(file, ValidationFixture::ReadText(file), e.needle, e.nth) + ": " + e.message);
        }
        std::vector<std::string> problems;
        RouteContentCheck::Run(fixture.AssetDir(), problems);
        // Compares the lists as wholes: an extra problem, a missing one or a different order fails
        // the case.
        EXPECT_EQ(problems, expected);
    }
}

TEST(ValidationRouteCheckTest, TheLoadersOwnProblemsComeFirst) {
    ValidationFixture fixture;
    std::string spawn = ValidationFixture::ReadText(fixture.SpawnFile());
    // One misspelt name in E02's route list has two effects: the list names a tile that does not
    // exist, and the real Hill is no longer a route tile.
    spawn.replace(spawn.find("\"E02_L01_Hill\""), 14, "\"E02_L01_Hilll\"");
    ValidationFixture::WriteText(fixture.SpawnFile(), spawn);
    // The route consists of that Hill alone. No third problem is expected for the coin target of
    // 5, although the route has no usable tile to hold coins.
    fixture.Write("E02", EpisodeWithLevelTwo(Level(2, Task("TASK_COLLECT_COINS", 5),
                                                   "[" + Entry(0, "E02_L01_Hill", "\"endYPosition\": 2") + "]")));
    std::vector<std::string> problems;
    RouteContentCheck::Run(fixture.AssetDir(), problems);
    const std::string levels = ValidationFixture::ReadText(fixture.File("E02"));
    EXPECT_EQ(problems,
              (std::vector<std::string>{
                  Locate(fixture.SpawnFile(), spawn, "\"E02_L01_Hilll\"") + ": unknown tile \"E02_L01_Hilll\"",
                  Locate(fixture.File("E02"), levels, "\"E02_L01_Hill\"") +
                      ": tile \"E02_L01_Hill\" is not a route tile of E02 (tileRoutesLayer01 in spawn.json)"}));
}

TEST(ValidationRouteCheckTest, TheValidatorRunsTheRouteChecks) {
    ValidationFixture fixture;
    // The untouched fixture must pass the full validation first; otherwise the comparison below
    // could fail for reasons that have nothing to do with the route.
    EXPECT_THAT(ContentValidator::Validate(fixture.AssetDir()), IsEmpty());
    // Only the target is out of reach here: the route is the fixture's own, with its 7 coins, so
    // the validator must return this one problem and no other.
    fixture.Write("E02", EpisodeWithLevelTwo(Level(2, Task("TASK_COLLECT_COINS", 50), ValidationFixture::Route("E02"))));
    const std::string levels = ValidationFixture::ReadText(fixture.File("E02"));
    EXPECT_EQ(ContentValidator::Validate(fixture.AssetDir()),
              std::vector<std::string>{Locate(fixture.File("E02"), levels, "50, \"starOne") +
                                       ": a coin target of 50 but the route holds 7 coins"});
}

}  // namespace
}  // namespace Tamberlo
