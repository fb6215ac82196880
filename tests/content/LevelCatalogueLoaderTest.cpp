/*
 * Checks how episode JSON becomes level data, and which messages come out when the JSON is wrong.
 * Most tests pass literal text through LoadText, which parses it, runs LoadEpisode into a caller's
 * GameLevelsData and hands back the problem list; two call Load instead, on the shipped catalogue
 * and on a temporary folder. Problems are compared as whole strings in order, so file name, line,
 * column, wording and the sequence in which the loader reads fields are all part of the contract.
 * Loaded levels are checked beside the messages, because a faulty level can still be kept.
 */
#include "content/LevelCatalogueLoader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "content/LevelFixtureFolder.h"

namespace Tamberlo {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The loops below visit just these four, so a further episode would go unchecked until it is added
// here.
constexpr GameEpisode kEpisodes[] = {GameEpisode::E01, GameEpisode::E02, GameEpisode::E03, GameEpisode::E04};

// Loads one episode from memory: levels go into data, messages are returned. The caller owns data
// and must use a fresh one for each text if it wants to count what that text produced.
std::vector<std::string> LoadText(const std::string& text, GameLevelsData& data,
                                  GameEpisode episode = GameEpisode::E01) {
    std::vector<std::string> problems;
    // "E01.json" is just the label put in front of messages; nothing is opened from disk. It stays
    // the same when another episode is passed, so expected messages begin with E01.json.
    LevelCatalogueLoader::LoadEpisode(Engine::JsonDocument::Parse(text, "E01.json"), episode, data, problems);
    return problems;
}

// Guards the real content rather than the parser. Besides a clean load it pins design rules: 20
// levels per episode, 1 to 3 tasks and at least 3 tiles per level, one full set of cups per
// episode, and police chases in E03 and E04 alone. Editing the shipped files can break this test
// without any code change.
TEST(LevelCatalogueLoaderTest, TheShippedCatalogueLoadsEveryLevelWithoutProblems) {
    const LevelCatalogueLoader::Result result = LevelCatalogueLoader::Load();
    EXPECT_THAT(result.problems, IsEmpty());
    // A fatal check, since everything after it dereferences data.
    ASSERT_NE(result.data, nullptr);
    for (GameEpisode episode : kEpisodes) {
        ASSERT_EQ(result.data->GetListByEpisode(episode)->size(), 20u) << ToString(episode);
        // A set, so several levels may offer the same cup. The comparison after the loop still
        // fails if a cup is missing, or if a collect task yields another item type.
        std::set<EpisodeItemType> cups;
        bool chase = false;
        // Level numbers start at 1, so this looks up 1 to 20, not positions 0 to 19 in the list.
        for (int levelNum = 1; levelNum <= 20; ++levelNum) {
            const GameLevelData* level = result.data->GetGameLevelData(episode, levelNum);
            ASSERT_NE(level, nullptr) << ToString(episode) << " level " << levelNum;
            EXPECT_EQ(level->episode, episode);
            EXPECT_GE(level->levelTasks.levelTasks.size(), 1u);
            EXPECT_LE(level->levelTasks.levelTasks.size(), 3u);
            EXPECT_GE(level->tileChainList.size(), 3u);
            if (level->levelTasks.HasCollectEpisodeItemTask())
                cups.insert(level->levelTasks.GetEpisodeItemType());
            // Stays true once one level has a chase; a single chase level is enough for E03 and
            // E04, and a single one fails E01 or E02.
            chase = chase || level->levelTasks.HasPoliceChaseTask();
        }
        EXPECT_EQ(cups, (std::set<EpisodeItemType>{EpisodeItemType::CUP_BRONZE, EpisodeItemType::CUP_SILVER,
                                                   EpisodeItemType::CUP_GOLD}));
        EXPECT_EQ(chase, episode == GameEpisode::E03 || episode == GameEpisode::E04) << ToString(episode);
    }
    // The first level has exactly one task, of the empty type, which is how it meets the minimum
    // of one task checked above.
    const GameLevelData* tutorial = result.data->GetGameLevelData(GameEpisode::E01, 1);
    ASSERT_EQ(tutorial->levelTasks.levelTasks.size(), 1u);
    EXPECT_EQ(tutorial->levelTasks.levelTasks[0].taskType, LevelTaskType::TASK_EMPTY);
    EXPECT_TRUE(result.data->GetGameLevelData(GameEpisode::E01, 4)->levelTasks.HasSecureDeliveryTask());
}

// The first level sets nearly all fields to values unlike the defaults, so a field that is skipped
// shows up; the second gives just the required ones, to expose the defaults. Numbers 3 and 4 also
// show that a file need not begin at level 1.
TEST(LevelCatalogueLoaderTest, ReadsEveryFieldAndFillsDefaults) {
    // The two tasks name their type in both accepted ways: by enumerator name, and by number,
    // where 3 must come out as TASK_COLLECT_EPISODE_ITEM.
    const std::string text = R"({"episode": "E02", "levels": [
      {"levelNum": 3, "rawLevelNum": 23, "vehicleStartPosition": [1, 2.5, 0], "zoomInValue": 1.1, "zoomOutValue": 2,
       "tasks": [
         {"taskType": "TASK_EVO_FRONTFLIP", "minimalValueToAchieve": 2, "starOneThreshold": 2, "starTwoThreshold": 3, "starThreeThreshold": 4},
         {"taskType": 3, "minimalValueToAchieve": 1, "collectItemType": "CUP_GOLD"}
       ],
       "tileChain": [
         {"tileOrder": 0, "tileName": "E02_L01_Start", "startYPosition": -1, "endYPosition": 2,
          "sets": [{"name": "Ramp", "shown": true}, {"name": "Rocks", "shown": false}],
          "customObjects": [{"prefabName": "Crate", "customLocalPosition": [1, 2, 3], "customLocalScale": [2, 2, 1],
                             "customLocalRotation": [0, 0, 0.6, 0.8]},
                            {"prefabName": "Barrel"}]}
       ]},
      {"levelNum": 4, "vehicleStartPosition": [0, 0, 0], "tasks": [], "tileChain": []}
    ]})";
    GameLevelsData data;
    EXPECT_THAT(LoadText(text, data, GameEpisode::E02), IsEmpty());
    ASSERT_EQ(data.levelsE02.size(), 2u);
    // The episode argument picks the list that is filled; nothing may leak into the list of E01.
    EXPECT_TRUE(data.levelsE01.empty());

    const GameLevelData& level = *data.levelsE02[0];
    EXPECT_EQ(level.levelNum, 3);
    // 23 is given in the text and differs from levelNum, so it proves the field is read and not
    // filled from its default.
    EXPECT_EQ(level.rawLevelNum, 23);
    EXPECT_EQ(level.episode, GameEpisode::E02);
    EXPECT_EQ(level.vehicleStartPosition, glm::vec3(1.0f, 2.5f, 0.0f));
    EXPECT_EQ(level.zoomInValue, 1.1f);
    EXPECT_EQ(level.zoomOutValue, 2.0f);
    ASSERT_EQ(level.levelTasks.levelTasks.size(), 2u);
    const LevelTask& flips = level.levelTasks.levelTasks[0];
    EXPECT_EQ(flips.taskType, LevelTaskType::TASK_EVO_FRONTFLIP);
    EXPECT_EQ(flips.minimalValueToAchieve, 2.0f);
    EXPECT_EQ(flips.starThreeThreshold, 4.0f);
    // This task has no collectItemType in the text, so NONE is the default; currentValue is
    // likewise not in the text and starts at 0.
    EXPECT_EQ(flips.collectItemType, EpisodeItemType::NONE);
    EXPECT_EQ(flips.currentValue, 0.0f);
    const LevelTask& cup = level.levelTasks.levelTasks[1];
    EXPECT_EQ(cup.taskType, LevelTaskType::TASK_COLLECT_EPISODE_ITEM);
    EXPECT_EQ(cup.collectItemType, EpisodeItemType::CUP_GOLD);
    EXPECT_EQ(cup.starOneThreshold, 0.0f);

    ASSERT_EQ(level.tileChainList.size(), 1u);
    const GameTileData& tile = level.tileChainList[0];
    EXPECT_EQ(tile.tileName, "E02_L01_Start");
    EXPECT_EQ(tile.startYPosition, -1.0f);
    EXPECT_EQ(tile.endYPosition, 2.0f);
    // Names and flags end up in two parallel lists: index 1 is "Rocks" in sets and false in
    // setValues. A hidden set is kept in both, since dropping it from one would shift the pairs.
    EXPECT_THAT(tile.sets, ElementsAre("Ramp", "Rocks"));
    EXPECT_THAT(tile.setValues, ElementsAre(true, false));
    ASSERT_EQ(tile.customObjects.size(), 2u);
    EXPECT_EQ(tile.customObjects[0].prefabName, "Crate");
    EXPECT_EQ(tile.customObjects[0].customLocalPosition, glm::vec3(1, 2, 3));
    EXPECT_EQ(tile.customObjects[0].customLocalScale, glm::vec3(2, 2, 1));
    // The JSON array is in x, y, z, w order, so [0, 0, 0.6, 0.8] puts 0.6 in z and 0.8 in w. It
    // has unit length (0.36 + 0.64 = 1).
    EXPECT_EQ(tile.customObjects[0].customLocalRotation.z, 0.6f);
    EXPECT_EQ(tile.customObjects[0].customLocalRotation.w, 0.8f);
    EXPECT_EQ(tile.customObjects[1].customLocalScale, glm::vec3(1.0f));
    // The "Barrel" object has no scale or rotation and gets scale 1 and no rotation. The glm
    // constructor takes w first, so this is the identity.
    EXPECT_EQ(tile.customObjects[1].customLocalRotation, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));

    const GameLevelData& plain = *data.levelsE02[1];
    // Without rawLevelNum the loader falls back to levelNum, here 4.
    EXPECT_EQ(plain.rawLevelNum, 4);
    EXPECT_EQ(plain.zoomInValue, 1.2f);
    EXPECT_EQ(plain.zoomOutValue, 1.5f);
}

TEST(LevelCatalogueLoaderTest, EachBadValueIsReportedWithItsPlace) {
    const std::string head = "{\"episode\": \"E01\", \"levels\": [\n";
    const std::string tail = "\n]}";
    // The tail of a level with its required fields except levelNum. Cases prepend an opening brace
    // and their own fields, which need a trailing comma.
    const std::string rest = "\"vehicleStartPosition\": [0,0,0], \"tasks\": [], \"tileChain\": []}";
    struct Case {
        const char* name;
        std::string level;
        std::vector<std::string> problems;
        // 0 where levelNum is missing or invalid, 1 in the other cases: a level with a usable
        // number is kept even though some other value was rejected.
        std::size_t levelsLoaded;
    };
    // Worked column: in {"levelNum": 21 the brace is column 1, the key fills 2 to 11, the colon is
    // 12, the space 13, and the value starts at 14. The last case shows that messages follow the
    // loader's reading order, not the text: column 64 (vehicleStartPosition) comes before column
    // 33 (zoomOutValue).
    const Case cases[] = {
        {"missing levelNum", "{" + rest, {"E01.json:2:1: missing field \"levelNum\""}, 0},
        {"levelNum above 20",
         "{\"levelNum\": 21, " + rest,
         {"E01.json:2:14: field \"levelNum\" is out of range: 21 (allowed 1 to 20)"},
         0},
        {"levelNum as text",
         "{\"levelNum\": \"1\", " + rest,
         {"E01.json:2:14: field \"levelNum\" must be a whole number, found \"1\""},
         0},
        {"unknown task type",
         "{\"levelNum\": 1, \"vehicleStartPosition\": [0,0,0], \"tasks\": [{\"taskType\": \"TASK_COINS\"}], "
         "\"tileChain\": []}",
         {"E01.json:2:73: field \"taskType\" names no LevelTaskType: \"TASK_COINS\""},
         1},
        {"unknown cup",
         "{\"levelNum\": 1, \"vehicleStartPosition\": [0,0,0], \"tasks\": [{\"taskType\": \"TASK_EMPTY\", "
         "\"collectItemType\": \"CUP_PLATINUM\"}], "
         "\"tileChain\": []}",
         {"E01.json:2:106: field \"collectItemType\" names no EpisodeItemType: \"CUP_PLATINUM\""},
         1},
        {"short start position",
         "{\"levelNum\": 1, \"vehicleStartPosition\": [0,0], \"tasks\": [], \"tileChain\": []}",
         {"E01.json:2:41: field \"vehicleStartPosition\" must be an array of 3 numbers, found an array"},
         1},
        {"zero zoom",
         "{\"levelNum\": 1, \"zoomInValue\": 0, " + rest,
         {"E01.json:2:32: field \"zoomInValue\" must be greater than 0"},
         1},
        {"misspelt field",
         "{\"levelNum\": 1, \"zoomInVlaue\": 1.3, " + rest,
         {"E01.json:2:17: unknown field \"zoomInVlaue\""},
         1},
        {"missing lists",
         "{\"levelNum\": 1, \"vehicleStartPosition\": [0,0,0]}",
         {"E01.json:2:1: missing field \"tasks\"", "E01.json:2:1: missing field \"tileChain\""},
         1},
        {"empty tile name",
         "{\"levelNum\": 1, \"vehicleStartPosition\": [0,0,0], \"tasks\": [], \"tileChain\": "
         "[{\"tileOrder\": 0, \"tileName\": \"\"}]}",
         {"E01.json:2:106: field \"tileName\" must not be empty"},
         1},
        {"set without its flag",
         "{\"levelNum\": 1, \"vehicleStartPosition\": [0,0,0], \"tasks\": [], \"tileChain\": "
         "[{\"tileOrder\": 0, \"tileName\": \"T\", \"sets\": "
         "[{\"name\": \"Ramp\"}]}]}",
         {"E01.json:2:120: missing field \"shown\""},
         1},
        {"negative tile order",
         "{\"levelNum\": 1, \"vehicleStartPosition\": [0,0,0], \"tasks\": [], \"tileChain\": "
         "[{\"tileOrder\": -1, \"tileName\": \"T\"}]}",
         {"E01.json:2:91: field \"tileOrder\" is out of range: -1 (allowed 0 to 2147483647)"},
         1},
        {"every fault of a level is collected",
         "{\"levelNum\": 0, \"zoomOutValue\": \"far\", \"vehicleStartPosition\": 5, \"tasks\": {}, "
         "\"tileChain\": []}",
         {"E01.json:2:14: field \"levelNum\" is out of range: 0 (allowed 1 to 20)",
          "E01.json:2:64: field \"vehicleStartPosition\" must be an array of 3 numbers, found the number 5",
          "E01.json:2:33: field \"zoomOutValue\" must be a number, found \"far\"",
          "E01.json:2:76: field \"tasks\" must be an array, found an object"},
         0},
    };
    for (const Case& c : cases) {
        // A new target per case, so the level count belongs to this case alone.
        GameLevelsData data;
        EXPECT_EQ(LoadText(head + c.level + tail, data), c.problems) << c.name;
        EXPECT_EQ(data.levelsE01.size(), c.levelsLoaded) << c.name;
    }
}

// Covers faults outside a level's fields. Here no level may be loaded, and a syntax error must
// arrive as an ordinary problem, since LoadText catches no exception.
TEST(LevelCatalogueLoaderTest, FileLevelFaultsAreReported) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> problems;
    };
    // The texts are complete files without the head and tail used above, so lines count from 1. In
    // the syntax error case the second line starts with a space, which puts the stray brace at
    // column 13.
    const Case cases[] = {
        {"wrong episode",
         "{\"episode\": \"E02\", \"levels\": []}",
         {"E01.json:1:13: field \"episode\" says E02, but this is the file of E01"}},
        {"no levels", "{\"episode\": \"E01\"}", {"E01.json:1:1: missing field \"levels\""}},
        {"a list at the top", "[]", {"E01.json:1:1: an episode file must be an object, found an array"}},
        {"a syntax error",
         "{\"episode\": \"E01\",\n \"levels\": [}",
         {"E01.json:2:13: unexpected '}', expected a value"}},
        {"a level that is no object",
         "{\"episode\": \"E01\", \"levels\": [7]}",
         {"E01.json:1:31: a level must be an object, found the number 7"}},
    };
    for (const Case& c : cases) {
        GameLevelsData data;
        EXPECT_EQ(LoadText(c.text, data), c.problems) << c.name;
        EXPECT_TRUE(data.levelsE01.empty()) << c.name;
    }
}

// Writes three of four files, so one missing episode gives one problem and an empty list while
// E04, after the gap, still gets its 20 levels.
TEST(LevelCatalogueLoaderTest, AMissingFileIsReportedAndTheOtherEpisodesStillLoad) {
    Testing::LevelFixtureFolder folder;
    folder.Write("E01", Testing::LevelFixtureFolder::ValidEpisode("E01"));
    folder.Write("E02", Testing::LevelFixtureFolder::ValidEpisode("E02"));
    folder.Write("E04", Testing::LevelFixtureFolder::ValidEpisode("E04"));
    const LevelCatalogueLoader::Result result = LevelCatalogueLoader::Load(folder.AssetDir());
    EXPECT_THAT(result.problems, ElementsAre(folder.File("E03") + ": cannot open the file"));
    EXPECT_EQ(result.data->levelsE01.size(), 20u);
    EXPECT_EQ(result.data->levelsE02.size(), 20u);
    EXPECT_TRUE(result.data->levelsE03.empty());
    EXPECT_EQ(result.data->levelsE04.size(), 20u);
    // Compares the loader's path rule with the fixture's own; the two must agree or the fixture
    // would write files where the loader does not look.
    EXPECT_EQ(LevelCatalogueLoader::EpisodeFile(folder.AssetDir(), GameEpisode::E03).string(),
              folder.File("E03"));
}

}  // namespace
}  // namespace Tamberlo
