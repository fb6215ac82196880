/*
 * Checks how levels are stored and looked up per episode, and how tiles are found by their order
 * number. Lookups return the first match or null, and adding a level to an unknown episode throws.
 * Null entries in a level list matter: lookup steps over them, while adding stops its search
 * there.
 */
#include "core/GameLevelsData.h"

#include <gtest/gtest.h>

#include "engine/core/ArgumentOutOfRangeError.h"

namespace Tamberlo {
namespace {

// The raw number serves as a marker that tells which of several entries with the same level number
// was returned.
std::unique_ptr<GameLevelData> Level(int levelNum, int rawLevelNum = 0) {
    auto level = std::make_unique<GameLevelData>();
    level->levelNum = levelNum;
    level->rawLevelNum = rawLevelNum;
    return level;
}

TEST(GameLevelsDataTest, LookupFindsTheFirstMatchingLevelOfTheEpisode) {
    GameLevelsData data;
    data.levelsE02.push_back(Level(3, 100));
    data.levelsE02.push_back(nullptr);
    data.levelsE02.push_back(Level(7, 200));
    data.levelsE02.push_back(Level(7, 201));
    data.levelsE04.push_back(Level(7, 400));

    ASSERT_NE(data.GetGameLevelData(GameEpisode::E02, 7), nullptr);
    // The match lies behind a null entry and before a second level 7, so 200 shows that the gap
    // was skipped and the first match won.
    EXPECT_EQ(data.GetGameLevelData(GameEpisode::E02, 7)->rawLevelNum, 200);
    EXPECT_EQ(data.GetLevelData(GameEpisode::E02, 7), data.GetGameLevelData(GameEpisode::E02, 7));
    EXPECT_EQ(data.GetGameLevelData(GameEpisode::E04, 7)->rawLevelNum, 400);
    EXPECT_EQ(data.GetGameLevelData(GameEpisode::E02, 4), nullptr);
    EXPECT_EQ(data.GetGameLevelData(GameEpisode::E01, 7), nullptr);
    EXPECT_EQ(data.GetGameLevelData(GameEpisode::UNDEFINED, 7), nullptr);
}

TEST(GameLevelsDataTest, ListsAreFoundByEpisodeOnly) {
    GameLevelsData data;
    EXPECT_EQ(data.GetListByEpisode(GameEpisode::E01), &data.levelsE01);
    EXPECT_EQ(data.GetListByEpisode(GameEpisode::E03), &data.levelsE03);
    EXPECT_EQ(data.GetListByEpisode(GameEpisode::UNDEFINED), nullptr);
    // A number outside the enum gives null, just like UNDEFINED.
    EXPECT_EQ(data.GetListByEpisode(static_cast<GameEpisode>(9)), nullptr);
    const GameLevelsData& constant = data;
    EXPECT_EQ(constant.GetListByEpisode(GameEpisode::E04), &data.levelsE04);
}

TEST(GameLevelsDataTest, AddLevelDataReplacesTheFirstMatchBeforeAGapElseAppends) {
    GameLevelsData data;
    data.levelsE01.push_back(Level(1, 10));
    data.levelsE01.push_back(Level(2, 20));
    data.levelsE01.push_back(nullptr);
    data.levelsE01.push_back(Level(3, 30));

    data.AddLevelData(GameEpisode::E01, Level(2, 21));
    // Level 3 exists, but behind the null entry, so the search does not reach it and the new level
    // is appended. The old one stays at index 3 and the list grows from 4 to 5.
    data.AddLevelData(GameEpisode::E01, Level(3, 31));

    ASSERT_EQ(data.levelsE01.size(), 5u);
    EXPECT_EQ(data.levelsE01[1]->rawLevelNum, 21);
    EXPECT_EQ(data.levelsE01[3]->rawLevelNum, 30);
    EXPECT_EQ(data.levelsE01[4]->rawLevelNum, 31);
    // Unlike the lookups, which answer null, adding has nowhere to put the level and throws.
    EXPECT_THROW(data.AddLevelData(GameEpisode::UNDEFINED, Level(1)), Engine::ArgumentOutOfRangeError);
}

TEST(GameLevelDataTest, TileLookupByOrderFindsTheFirstMatch) {
    GameLevelData level;
    EXPECT_EQ(level.zoomInValue, 1.2f);
    EXPECT_EQ(level.zoomOutValue, 1.5f);
    // Two tiles share order 1, so the lookup has to return "b", the earlier one. The order is a
    // stored field, not the position in the list.
    for (const auto& [order, name] : std::vector<std::pair<int, const char*>>{{0, "a"}, {1, "b"}, {1, "c"}}) {
        GameTileData tile;
        tile.tileOrder = order;
        tile.tileName = name;
        level.tileChainList.push_back(tile);
    }
    ASSERT_NE(level.GetTileDataByOrder(1), nullptr);
    EXPECT_EQ(level.GetTileDataByOrder(1)->tileName, "b");
    EXPECT_EQ(level.GetTileDataByOrder(0)->tileName, "a");
    EXPECT_EQ(level.GetTileDataByOrder(2), nullptr);
    EXPECT_EQ(level.GetTileDataByOrder(-1), nullptr);
}

}  // namespace
}  // namespace Tamberlo
