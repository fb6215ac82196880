/*
 * Checks that level names parse into an episode and a level number and print back unchanged, and
 * that near misses give nothing.
 */
#include "devtools/LevelId.h"

#include <gtest/gtest.h>

namespace Tamberlo {
namespace {

TEST(LevelIdTest, ReadsEpisodeAndLevelAndWritesThemBack) {
    struct Case {
        const char* text;
        GameEpisode episode;
        int level;
    };
    const Case cases[] = {{"E01-01", GameEpisode::E01, 1}, {"E02-07", GameEpisode::E02, 7},
                          {"E04-20", GameEpisode::E04, 20}};
    for (const auto& c : cases) {
        const auto id = LevelId::Parse(c.text);
        ASSERT_TRUE(id) << c.text;
        EXPECT_EQ(id->episode, c.episode);
        EXPECT_EQ(id->levelNum, c.level);
        EXPECT_EQ(id->ToString(), c.text);
    }
}

TEST(LevelIdTest, RejectsEverythingElse) {
    // The limits lie right beside accepted names: E04-20 is read above, E05-01 and E01-21 are
    // refused, and a level needs two digits.
    for (const char* text : {"", "E01", "E01-5", "E01-00", "E01-21", "E05-01", "E00-01", "e01-05", "E01_05",
                             "E01-05 ", "UNDEFINED", "E01--5", "E01-0x"}) {
        EXPECT_FALSE(LevelId::Parse(text)) << text;
    }
}

}  // namespace
}  // namespace Tamberlo
