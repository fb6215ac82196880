/*
 * Checks that the enums convert to names and back without loss, that chosen values keep their
 * numbers, and that parsing is strict. One template helper walks each enum from 0 to its declared
 * count, so the enums must be numbered without gaps.
 */
#include "core/EnumNames.h"

#include <gtest/gtest.h>

#include "core/CollectableType.h"
#include "core/EpisodeItemType.h"
#include "core/EvolutionType.h"
#include "core/GameEndedStatus.h"
#include "core/GameEpisode.h"
#include "core/GameState.h"
#include "core/GameType.h"
#include "core/Lang.h"
#include "core/LevelTaskType.h"
#include "core/MenuScreenType.h"
#include "core/RouteGenerationMode.h"
#include "core/VehicleButtonType.h"

namespace Tamberlo {
namespace {

// Every value must survive the trip through its name, since content files and logs use the names.
template <class E>
void ExpectRoundTrip(std::int32_t count, std::optional<E> (*parse)(std::string_view)) {
    for (std::int32_t raw = 0; raw < count; ++raw) {
        const auto value = static_cast<E>(raw);
        const std::string name = ToString(value);
        // ToString falls back to the number for a value it does not know, so a name equal to the
        // number means the name is missing.
        EXPECT_NE(name, std::to_string(raw));
        // Stops this helper before an empty optional is dereferenced; the remaining enums are
        // still checked.
        ASSERT_TRUE(parse(name).has_value()) << name;
        EXPECT_EQ(static_cast<std::int32_t>(*parse(name)), raw) << name;
    }
    // One past the end and -1 must both fall back to digits. This also catches a value that was
    // added with a name while the count was left behind.
    EXPECT_EQ(ToString(static_cast<E>(count)), std::to_string(count));
    EXPECT_EQ(ToString(static_cast<E>(-1)), "-1");
}

TEST(EnumNamesTest, EveryValueRoundTripsThroughItsName) {
    ExpectRoundTrip<GameState>(kGameStateCount, &ParseGameState);
    ExpectRoundTrip<GameType>(kGameTypeCount, &ParseGameType);
    ExpectRoundTrip<GameEpisode>(kGameEpisodeCount, &ParseGameEpisode);
    ExpectRoundTrip<GameEndedStatus>(kGameEndedStatusCount, &ParseGameEndedStatus);
    ExpectRoundTrip<CollectableType>(kCollectableTypeCount, &ParseCollectableType);
    ExpectRoundTrip<EpisodeItemType>(kEpisodeItemTypeCount, &ParseEpisodeItemType);
    ExpectRoundTrip<EvolutionType>(kEvolutionTypeCount, &ParseEvolutionType);
    ExpectRoundTrip<LevelTaskType>(kLevelTaskTypeCount, &ParseLevelTaskType);
    ExpectRoundTrip<VehicleButtonType>(kVehicleButtonTypeCount, &ParseVehicleButtonType);
    ExpectRoundTrip<MenuScreenType>(kMenuScreenTypeCount, &ParseMenuScreenType);
    ExpectRoundTrip<RouteGenerationMode>(kRouteGenerationModeCount, &ParseRouteGenerationMode);
    ExpectRoundTrip<Lang>(kLangCount, &ParseLang);
}

TEST(EnumNamesTest, StoredNumbersMatchTheirNames) {
    // These numbers are persisted or written in content; changing one breaks saved progress.
    EXPECT_EQ(ParseGameEpisode("E04"), GameEpisode::E04);
    // The episodes count from 0, so E04 is 3 and UNDEFINED comes right after it.
    EXPECT_EQ(static_cast<int>(GameEpisode::UNDEFINED), 4);
    EXPECT_EQ(static_cast<int>(EpisodeItemType::CUP_GOLD), 3);
    EXPECT_EQ(static_cast<int>(LevelTaskType::TASK_POLICE_CHASE), 8);
    EXPECT_EQ(static_cast<int>(GameEndedStatus::FAILED_VEHICLE_BUSTED), 5);
    EXPECT_EQ(static_cast<int>(Lang::it), 5);
}

// Parsing neither trims nor folds case: a trailing space or a lower-case letter gives no value.
TEST(EnumNamesTest, ParseIsExactAndCaseSensitive) {
    EXPECT_FALSE(ParseGameEpisode("e01").has_value());
    EXPECT_FALSE(ParseLevelTaskType("TASK_EMPTY ").has_value());
    EXPECT_FALSE(ParseLevelTaskType("").has_value());
    EXPECT_FALSE(ParseLang("EN").has_value());
    EXPECT_EQ(ParseLang("pt"), Lang::pt);
}

}  // namespace
}  // namespace Tamberlo
