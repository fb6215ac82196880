/*
 * Tests the static game settings against an in-memory store: which keys are written, what is read
 * when a key is missing or damaged, and how arguments outside the range are refused. GameSettings
 * keeps copies in static fields, the Init calls fill them from the store, and the setters update
 * both. The fixture therefore resets the fields and swaps the store around each test. Many tests
 * compare the complete store contents, so an unexpected write fails as well as a missing one.
 */
#include "core/GameSettings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <stdexcept>

#include "core/PersistManager.h"
#include "engine/core/ArgumentOutOfRangeError.h"
#include "engine/core/Log.h"
#include "engine/prefs/MemoryPlayerPrefs.h"

namespace Tamberlo {
namespace {

using Engine::LogLevel;
using ::testing::ElementsAre;

// Star lists and vehicle lock lists both have twenty entries by default.
std::vector<int> Twenty(int value) {
    return std::vector<int>(20, value);
}

// 1 means locked and 0 unlocked, so a new player owns just the first vehicle.
std::vector<int> DefaultLocks() {
    std::vector<int> list = Twenty(1);
    list[0] = 0;
    return list;
}

// GameSettings is static, so without the reset before and after each test, values would leak from
// one test into the next.
class GameSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The settings hold a plain pointer to this store. TearDown clears it before the member is
        // destroyed.
        PersistManager::SetStore(&store_);
        GameSettings::ResetToInitialValues();
    }
    void TearDown() override {
        GameSettings::ResetToInitialValues();
        PersistManager::SetStore(nullptr);
    }

    Engine::MemoryPlayerPrefs store_;
    // Captures log output so that tests can count warnings and check their text.
    Engine::LogCapture log_;
};

TEST_F(GameSettingsTest, FirstRunReadsDefaultsAndWritesOnlyTheFirstEpisodeUnlock) {
    GameSettings::InitMusicAndSound();
    GameSettings::InitGeneralSet();
    GameSettings::InitVehicleSet();
    GameSettings::InitEpisodeStarsList();
    GameSettings::InitLockedVehicles();
    GameSettings::InitUnlockedLevelsNum();

    EXPECT_TRUE(GameSettings::MusicEnabled());
    EXPECT_TRUE(GameSettings::SoundEnabled());
    EXPECT_EQ(GameSettings::GetSelectedEpisodeIndex(), 0);
    EXPECT_EQ(GameSettings::GetVehicleSetIndex(), 0);
    EXPECT_EQ(GameSettings::GetVehicleTransportableSetIndex(), 0);
    ASSERT_EQ(GameSettings::starsList.size(), 4u);
    // All four episodes get a full list of zeros although the store holds nothing for them.
    for (const auto& list : GameSettings::starsList) EXPECT_EQ(list, Twenty(0));
    EXPECT_EQ(GameSettings::lockedVehicles, DefaultLocks());
    EXPECT_EQ(GameSettings::GetCoins(), 500);
    EXPECT_EQ(GameSettings::GetViewAdCount(), 0);
    // Episode 1 is open because its key was written as 0. The others have no key, and a missing
    // key counts as locked.
    EXPECT_FALSE(GameSettings::IsEpisodeLocked(1));
    EXPECT_TRUE(GameSettings::IsEpisodeLocked(2));
    EXPECT_TRUE(GameSettings::IsEpisodeLocked(4));
    EXPECT_EQ(GameSettings::UNLOCKED_LEVELS_NUM_E01, 1);
    EXPECT_EQ(GameSettings::UNLOCKED_LEVELS_NUM_E02, 0);
    EXPECT_EQ(GameSettings::UNLOCKED_LEVELS_NUM_E04, 0);

    // Everything else came from defaults in memory, so this is the one key a first run leaves
    // behind.
    EXPECT_EQ(store_.Ints(), (Engine::MemoryPlayerPrefs::IntMap{{"_episode_locked_1", 0}}));
    EXPECT_TRUE(store_.Strings().empty());
    EXPECT_EQ(log_.Count(LogLevel::Warning), 0);
}

TEST_F(GameSettingsTest, EachIntegerWriterStoresExactlyItsKey) {
    struct Case {
        const char* name;
        std::function<void()> write;
        const char* key;
        int stored;
    };
    // Coins start from the default of 500, so -300 stores 200 and 25 stores 525. Selecting E03
    // stores the zero-based 2, while unlocking episode 3 uses the one-based number in its key.
    const Case cases[] = {
        {"music off", [] { GameSettings::SetMusicEnabled(false); }, "_music_enabled_", 0},
        {"sound on", [] { GameSettings::SetSoundEnabled(true); }, "_sound_enabled_", 1},
        {"select E03", [] { GameSettings::SetSelectedEpisodeIndex(GameEpisode::E03); },
         "_KEY_SELECTED_EPISODE_INDEX_", 2},
        {"vehicle", [] { GameSettings::SetVehicleIndex(5); }, "_vehicle_set_index_", 5},
        {"delivery vehicle", [] { GameSettings::SetVehicleTransportableIndex(2); },
         "_vehicle_transportable_set_index_", 2},
        {"unlock episode 3", [] { GameSettings::UnlockEpisode(3); }, "_episode_locked_3", 0},
        {"promo start", [] { GameSettings::IncrementAdViewCount(); }, "_AD_VIEW_COUNT_", 1},
        {"spend 300", [] { GameSettings::SetCoins(-300); }, "_KEY_COINS_AMOUNT_", 200},
        {"earn 25", [] { GameSettings::SetCoins(25); }, "_KEY_COINS_AMOUNT_", 525},
    };
    for (const Case& c : cases) {
        // Each case needs an empty store. Without this, earning 25 after spending 300 would store
        // 225 instead of 525.
        store_.DeleteAll();
        c.write();
        EXPECT_EQ(store_.Ints(), (Engine::MemoryPlayerPrefs::IntMap{{c.key, c.stored}})) << c.name;
        EXPECT_TRUE(store_.Strings().empty()) << c.name;
    }
}

TEST_F(GameSettingsTest, SettersKeepTheCopyTheGameReads) {
    GameSettings::SetMusicEnabled(false);
    GameSettings::SetVehicleIndex(4);
    GameSettings::SetVehicleTransportableIndex(6);
    GameSettings::SetSelectedEpisodeIndex(GameEpisode::E04);
    EXPECT_FALSE(GameSettings::MusicEnabled());
    EXPECT_EQ(GameSettings::vehicleSetIndex, 4);
    EXPECT_EQ(GameSettings::vehicleTransportableSetIndex, 6);
    EXPECT_EQ(GameSettings::selectedEpisodeIndex, 3);

    // Clears the static copies but not the store, so the Init calls below have to read back what
    // the setters wrote.
    GameSettings::ResetToInitialValues();
    GameSettings::InitMusicAndSound();
    GameSettings::InitVehicleSet();
    GameSettings::InitGeneralSet();
    // A missing key would load as true, so false here proves that the setting was stored.
    EXPECT_FALSE(GameSettings::MusicEnabled());
    EXPECT_EQ(GameSettings::GetVehicleSetIndex(), 4);
    EXPECT_EQ(GameSettings::GetVehicleTransportableSetIndex(), 6);
    EXPECT_EQ(GameSettings::GetSelectedEpisodeIndex(), 3);
}

TEST_F(GameSettingsTest, CoinsAddTheSignedAmountWithoutClampingAtZero) {
    store_.SetInt("_KEY_COINS_AMOUNT_", 500);
    GameSettings::SetCoins(-300);
    EXPECT_EQ(GameSettings::GetCoins(), 200);
    // 200 - 250 gives -50: spending more than the balance is not refused here, so callers have to
    // check the price first.
    GameSettings::SetCoins(-250);
    EXPECT_EQ(GameSettings::GetCoins(), -50);
}

TEST_F(GameSettingsTest, CountersStopAtThe32BitLimitsInsteadOfWrapping) {
    store_.SetInt("_KEY_COINS_AMOUNT_", std::numeric_limits<int>::max() - 10);
    // Ten below the maximum plus 100 would overflow, so the sum stops at the maximum. The lower
    // limit works the same way.
    GameSettings::SetCoins(100);
    EXPECT_EQ(GameSettings::GetCoins(), std::numeric_limits<int>::max());
    store_.SetInt("_KEY_COINS_AMOUNT_", std::numeric_limits<int>::min() + 10);
    GameSettings::SetCoins(-100);
    EXPECT_EQ(GameSettings::GetCoins(), std::numeric_limits<int>::min());
    store_.SetInt("_AD_VIEW_COUNT_", std::numeric_limits<int>::max());
    GameSettings::IncrementAdViewCount();
    EXPECT_EQ(GameSettings::GetViewAdCount(), std::numeric_limits<int>::max());
}

// Stored flags are true for exactly 1, so 2 reads as false. For an episode lock that means
// unlocked.
TEST_F(GameSettingsTest, StoredBoolHoldingTwoReadsFalse) {
    store_.SetInt("_music_enabled_", 2);
    store_.SetInt("_sound_enabled_", 1);
    store_.SetInt("_episode_locked_2", 2);
    GameSettings::InitMusicAndSound();
    EXPECT_FALSE(GameSettings::MusicEnabled());
    EXPECT_TRUE(GameSettings::SoundEnabled());
    EXPECT_FALSE(GameSettings::IsEpisodeLocked(2));
}

TEST_F(GameSettingsTest, SaveLevelStarsOnlyEverRaisesTheBest) {
    struct Case {
        const char* name;
        int storedEntry;
        int saved;
        bool writes;
    };
    const Case cases[] = {
        {"lower than stored", 3, 2, false},
        {"equal to stored", 2, 2, false},
        {"higher than stored", 1, 2, true},
        {"first stars", 0, 3, true},
    };
    for (const Case& c : cases) {
        std::vector<int> stored = Twenty(0);
        // Level numbers start at 1, so level 7 lives at index 6.
        stored[6] = c.storedEntry;
        const std::string before = GameSettings::SerializeIntList(stored);
        store_.SetString("_episode_stars_achieved_2", before);
        // Reloads the static list, which otherwise would still hold the stars of the previous
        // case.
        GameSettings::InitEpisodeStarsList();

        GameSettings::SaveLevelStars(GameEpisode::E02, 7, c.saved);

        std::vector<int> expected = stored;
        if (c.writes)
            expected[6] = c.saved;
        // The stored text, the single level and the whole list must agree, so memory and store
        // cannot drift apart unnoticed.
        EXPECT_EQ(store_.GetString("_episode_stars_achieved_2", ""), GameSettings::SerializeIntList(expected))
            << c.name;
        EXPECT_EQ(GameSettings::GetLevelStars(GameEpisode::E02, 7), expected[6]) << c.name;
        EXPECT_EQ(*GameSettings::GetEpisodeStarsList(GameEpisode::E02), expected) << c.name;
    }
    EXPECT_EQ(store_.GetString("_episode_stars_achieved_2", ""), "0,0,0,0,0,0,3,0,0,0,0,0,0,0,0,0,0,0,0,0");
    // Saving stars for one episode leaves the keys of the others alone.
    EXPECT_FALSE(store_.HasKey("_episode_stars_achieved_1"));
}

TEST_F(GameSettingsTest, StarsCannotBeSavedForUndefinedOrOutsideTheList) {
    GameSettings::InitEpisodeStarsList();
    // Saving for UNDEFINED is quietly ignored, whereas reading its stars below throws.
    EXPECT_NO_THROW(GameSettings::SaveLevelStars(GameEpisode::UNDEFINED, 1, 3));
    EXPECT_THROW(GameSettings::SaveLevelStars(GameEpisode::E01, 0, 3), Engine::ArgumentOutOfRangeError);
    // The list has twenty entries, so levels 1 to 20 are valid and both 0 and 21 are refused.
    EXPECT_THROW(GameSettings::SaveLevelStars(GameEpisode::E01, 21, 3), Engine::ArgumentOutOfRangeError);
    EXPECT_THROW(GameSettings::GetLevelStars(GameEpisode::E01, 21), Engine::ArgumentOutOfRangeError);
    EXPECT_THROW(GameSettings::GetLevelStars(GameEpisode::UNDEFINED, 1), Engine::ArgumentOutOfRangeError);
    // The checks come before the write, so a refused call leaves no trace in the store.
    EXPECT_TRUE(store_.IsEmpty());
}

TEST_F(GameSettingsTest, StarsAreLoadedOnFirstUseWhenNotYetLoaded) {
    store_.SetString("_episode_stars_achieved_3", "3,2,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,3");
    // No Init call precedes this. The empty static list makes the getter load it first, and level
    // 2 reads the second entry.
    EXPECT_EQ(GameSettings::GetLevelStars(GameEpisode::E03, 2), 2);
    // 3 + 2 + 1 at the start plus 3 at the end makes 9.
    EXPECT_EQ(GameSettings::GetEpisodeStarsSum(3), 9);
}

// An episode goes by its zero-based enum value, its one-based number and its name. E03 is value 2
// for the selection key and list index, and number 3 for star keys and sums.
TEST_F(GameSettingsTest, TheThreeEpisodeNumberingsMeetAsTabled) {
    struct Case {
        GameEpisode episode;
        int value;
        int number;
        const char* name;
    };
    const Case cases[] = {
        {GameEpisode::E01, 0, 1, "E01"},
        {GameEpisode::E02, 1, 2, "E02"},
        {GameEpisode::E03, 2, 3, "E03"},
        {GameEpisode::E04, 3, 4, "E04"},
    };
    GameSettings::InitEpisodeStarsList();
    for (const Case& c : cases) {
        // Empties the store but not the loaded star lists, so the sums below come from memory.
        store_.DeleteAll();
        GameSettings::SetCurrentEpisode(c.episode);
        EXPECT_EQ(GameSettings::GetCurrentEpisodeNum(), c.number) << c.name;
        GameSettings::SetSelectedEpisodeIndex(c.episode);
        EXPECT_EQ(store_.GetInt("_KEY_SELECTED_EPISODE_INDEX_", -1), c.value) << c.name;
        EXPECT_EQ(GameSettings::GetEpisodeStarsList(c.episode),
                  &GameSettings::starsList[static_cast<std::size_t>(c.value)])
            << c.name;
        // Saves as many stars as the episode's number in its last level. The rest of the list is
        // zero, so the sum equals the number.
        GameSettings::SaveLevelStars(c.episode, 20, c.number);
        EXPECT_TRUE(store_.HasKey(GameSettings::EpisodeKey("_episode_stars_achieved_", c.number))) << c.name;
        EXPECT_EQ(GameSettings::GetEpisodeStarsSum(c.number), c.number) << c.name;
        EXPECT_EQ(GameSettings::GetEpisodeByEpisodeName(c.name), c.episode) << c.name;
    }
    GameSettings::SetCurrentEpisode(GameEpisode::UNDEFINED);
    // Zero lies outside the one-based numbers and so marks that there is no current episode.
    EXPECT_EQ(GameSettings::GetCurrentEpisodeNum(), 0);
}

TEST_F(GameSettingsTest, EpisodeOutsideTheFourIsRejectedNamingEpisode) {
    const GameEpisode rejected[] = {GameEpisode::UNDEFINED, static_cast<GameEpisode>(7),
                                    static_cast<GameEpisode>(-1)};
    for (GameEpisode episode : rejected) {
        // Caught by hand instead of with EXPECT_THROW, because the argument name inside the error
        // is checked too.
        try {
            GameSettings::SetSelectedEpisodeIndex(episode);
            ADD_FAILURE() << "accepted " << ToString(episode);
        } catch (const Engine::ArgumentOutOfRangeError& error) {
            EXPECT_EQ(error.ArgumentName(), "episode");
        }
    }
    EXPECT_TRUE(store_.IsEmpty());
    // The refused selections changed nothing, so the default index is still read.
    EXPECT_EQ(GameSettings::GetSelectedEpisodeIndex(), 0);
    // UNDEFINED is a known value without a list and gives null; a number outside the enum throws.
    EXPECT_EQ(GameSettings::GetEpisodeStarsList(GameEpisode::UNDEFINED), nullptr);
    EXPECT_THROW(GameSettings::GetEpisodeStarsList(static_cast<GameEpisode>(5)),
                 Engine::ArgumentOutOfRangeError);
    // Sums take the one-based number, so 0 and 5 are just outside the valid range of 1 to 4.
    EXPECT_THROW(GameSettings::GetEpisodeStarsSum(0), Engine::ArgumentOutOfRangeError);
    EXPECT_THROW(GameSettings::GetEpisodeStarsSum(5), Engine::ArgumentOutOfRangeError);
}

TEST_F(GameSettingsTest, EpisodeNamesAreExactAndCaseSensitive) {
    // None of these is trimmed, case-folded or otherwise matched loosely, and a name that fails
    // gives UNDEFINED rather than an exception.
    const char* undefinedNames[] = {"e01", "E1", "", "E05", " E01", "E01 ", "YELLOWSTONE"};
    for (const char* name : undefinedNames)
        EXPECT_EQ(GameSettings::GetEpisodeByEpisodeName(name), GameEpisode::UNDEFINED) << name;
}

TEST_F(GameSettingsTest, StoredSelectionOutsideTheEpisodesFallsBackToTheFirst) {
    store_.SetInt("_KEY_SELECTED_EPISODE_INDEX_", 9);
    GameSettings::InitGeneralSet();
    EXPECT_EQ(GameSettings::GetSelectedEpisodeIndex(), 0);
    // The warning names both the key and the bad value, so the damaged entry can be traced from
    // the log.
    EXPECT_TRUE(log_.Contains(LogLevel::Warning, "\"_KEY_SELECTED_EPISODE_INDEX_\" holds 9"));
    // Reading falls back in memory only; the stored 9 stays until something writes the key.
    EXPECT_EQ(store_.GetInt("_KEY_SELECTED_EPISODE_INDEX_", 0), 9);
}

TEST_F(GameSettingsTest, VehicleLocksFollowTheListAndOutsideCountsAsLocked) {
    GameSettings::InitLockedVehicles();
    EXPECT_FALSE(GameSettings::IsVehicleLocked(0));
    EXPECT_TRUE(GameSettings::IsVehicleLocked(1));
    EXPECT_TRUE(GameSettings::IsVehicleLocked(19));
    // Positions outside the list count as locked instead of throwing, unlike unlocking them.
    EXPECT_TRUE(GameSettings::IsVehicleLocked(25));
    EXPECT_TRUE(GameSettings::IsVehicleLocked(-1));
}

TEST_F(GameSettingsTest, UnlockVehicleWritesTheWholeList) {
    GameSettings::InitLockedVehicles();
    GameSettings::UnlockVehicle(3);
    // The lock list is a single string, so unlocking one vehicle rewrites all twenty entries.
    // Index 3 is the fourth.
    EXPECT_EQ(store_.GetString("_locked_vehicles_", ""), "0,1,1,0,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1");
    EXPECT_FALSE(GameSettings::IsVehicleLocked(3));
}

TEST_F(GameSettingsTest, UnlockVehicleOutsideTheListWritesNothing) {
    GameSettings::InitLockedVehicles();
    EXPECT_THROW(GameSettings::UnlockVehicle(25), Engine::ArgumentOutOfRangeError);
    EXPECT_THROW(GameSettings::UnlockVehicle(-1), Engine::ArgumentOutOfRangeError);
    EXPECT_TRUE(store_.IsEmpty());
    // The bounds check comes before any change, so the list in memory is untouched as well.
    EXPECT_EQ(GameSettings::lockedVehicles, DefaultLocks());
}

TEST_F(GameSettingsTest, IntListFormatRoundTrips) {
    struct Case {
        std::vector<int> list;
        const char* text;
    };
    // The last case holds the largest and smallest 32-bit values, to show that neither end is lost
    // in text form.
    const Case cases[] = {
        {{}, ""}, {{0, 2, 3}, "0,2,3"}, {{-5}, "-5"}, {{2147483647, -2147483648}, "2147483647,-2147483648"}};
    for (const Case& c : cases) {
        EXPECT_EQ(GameSettings::SerializeIntList(c.list), c.text);
        EXPECT_EQ(GameSettings::DeserializeIntList(c.text), c.list) << c.text;
    }
}

TEST_F(GameSettingsTest, DeserializeRejectsAnyPartThatIsNotADecimalInteger) {
    // Empty parts, spaces, a plus sign, hex, fractions and a number one above the 32-bit maximum
    // all fail; the strict reader accepts the exact format that the writer produces.
    const char* bad[] = {"0,x,3", "1,", ",1", "1,,2", " 1", "1 ", "+1", "0x10", "2147483648", "1.5"};
    for (const char* text : bad)
        EXPECT_THROW(GameSettings::DeserializeIntList(text), std::invalid_argument) << text;
    // The lenient reader keeps going: parts it cannot read become 0 and their positions are
    // listed, here 1 and 2. The caller can then put a suitable default in those places.
    const auto reading = GameSettings::TryDeserializeIntList("1,,x,4");
    EXPECT_THAT(reading.values, ElementsAre(1, 0, 0, 4));
    EXPECT_THAT(reading.unreadable, ElementsAre(1, 2));
}

TEST_F(GameSettingsTest, UnreadableStoredListsReadAsTheirDefaultsUntilWritten) {
    // From "0,x,3": the unreadable second entry takes its default of 0, the 3 is kept, and the
    // list is filled up to twenty.
    std::vector<int> mendedStars = Twenty(0);
    mendedStars[2] = 3;
    std::vector<int> shortStars = Twenty(0);
    shortStars[0] = 1;
    shortStars[1] = 2;
    // From "0,0,abc": the second vehicle is unlocked as stored, and the unreadable third goes back
    // to its default of locked.
    std::vector<int> mendedLocks = DefaultLocks();
    mendedLocks[1] = 0;
    // A list longer than twenty keeps its extra entries. The unreadable one at index 22 counts as
    // locked, although the default list does not reach that far.
    std::vector<int> longLocks = DefaultLocks();
    longLocks.resize(25, 0);
    longLocks[22] = 1;
    struct Case {
        const char* key;
        const char* stored;
        std::vector<int> expected;
    };
    // Must outlive the table below, which keeps a pointer into its characters.
    const std::string longText = "0,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,0,0,bad,0,0";
    const Case cases[] = {
        {"_episode_stars_achieved_1", "0,x,3", {}},       {"_episode_stars_achieved_1", "", Twenty(0)},
        {"_episode_stars_achieved_1", "1,2", shortStars}, {"_locked_vehicles_", "0,0,abc", mendedLocks},
        {"_locked_vehicles_", "garbage", DefaultLocks()}, {"_locked_vehicles_", longText.c_str(), longLocks},
    };
    for (const Case& c : cases) {
        store_.DeleteAll();
        log_.Clear();
        store_.SetString(c.key, c.stored);
        const bool stars = std::string(c.key) == "_episode_stars_achieved_1";
        if (stars) {
            GameSettings::InitEpisodeStarsList();
        } else {
            GameSettings::InitLockedVehicles();
        }
        const std::vector<int>& loaded = stars ? GameSettings::starsList[0] : GameSettings::lockedVehicles;
        // An empty expectation in the table stands for the mended star list.
        const std::vector<int>& expected = c.expected.empty() ? mendedStars : c.expected;
        EXPECT_EQ(loaded, expected) << c.stored;
        // One warning per damaged list, however many entries were mended. The absent keys of the
        // other episodes add none. The assertion also protects the index into the texts below.
        ASSERT_EQ(log_.Count(LogLevel::Warning), 1) << c.stored;
        const std::string warning = log_.Texts(LogLevel::Warning)[0];
        EXPECT_THAT(warning, ::testing::HasSubstr(std::string("\"") + c.key + "\""));
        EXPECT_THAT(warning, ::testing::HasSubstr(std::string("\"") + c.stored + "\""));
        // Loading must not write the mended list back; the original text stays available until the
        // next save.
        EXPECT_EQ(store_.GetString(c.key, "absent"), c.stored) << "rewritten on read: " << c.stored;
    }
}

TEST_F(GameSettingsTest, AMendedListIsWrittenWholeByTheNextSave) {
    store_.SetString("_episode_stars_achieved_1", "0,x,3");
    GameSettings::InitEpisodeStarsList();
    GameSettings::SaveLevelStars(GameEpisode::E01, 1, 2);
    // Saving 2 stars for level 1 writes out the full mended list, so the unreadable "x" is now
    // stored as 0 and the missing entries as zeros.
    EXPECT_EQ(store_.GetString("_episode_stars_achieved_1", ""), "2,0,3,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0");
}

TEST_F(GameSettingsTest, ReadableListsLoadSilently) {
    store_.SetString("_episode_stars_achieved_4", "3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,1");
    GameSettings::InitEpisodeStarsList();
    // A 21st entry is kept and counted: twenty times 3 plus 1 makes 61. Extra length alone is no
    // reason for a warning.
    EXPECT_EQ(GameSettings::starsList[3].size(), 21u);
    EXPECT_EQ(GameSettings::GetEpisodeStarsSum(4), 61);
    EXPECT_EQ(log_.Count(LogLevel::Warning), 0);
}

// Each field is first set to something other than its initial value, so a field the reset forgets
// fails its check. A new static setting should be added to both halves.
TEST_F(GameSettingsTest, ResetRestoresEveryInitialValue) {
    GameSettings::CELEBRATE_NEW_EPISODE = true;
    GameSettings::SCENE_SPLASH = "x";
    GameSettings::COLLIDER_TAG_COIN = "x";
    GameSettings::SHOW_MENU_BONUSES_POPUP = true;
    GameSettings::FIRST_BONUS = true;
    GameSettings::SECOND_BONUS = true;
    GameSettings::SHOW_START_GAME_POPUP = false;
    // The field starts as false until loaded, although a missing key loads as true, so true is the
    // value that differs here.
    GameSettings::SetMusicEnabled(true);
    GameSettings::SetSoundEnabled(true);
    GameSettings::SetCurrentLevel(17);
    GameSettings::SetCurrentEpisode(GameEpisode::E03);
    GameSettings::SetGameType(GameType::ENDLESS);
    GameSettings::vehicleTransportableSetIndex = 3;
    GameSettings::vehicleSetIndex = 3;
    GameSettings::vehicleSelectedIndex = 3;
    GameSettings::selectedEpisodeIndex = 3;
    GameSettings::UNLOCKED_LEVELS_NUM_E01 = 20;
    GameSettings::UNLOCKED_LEVELS_NUM_E02 = 20;
    GameSettings::UNLOCKED_LEVELS_NUM_E03 = 20;
    GameSettings::UNLOCKED_LEVELS_NUM_E04 = 20;
    // Fills both lists so that finding them empty after the reset means something.
    GameSettings::InitEpisodeStarsList();
    GameSettings::InitLockedVehicles();
    GameSettings::MAIN_CAMERA_HEIGHT = 10.0f;
    GameSettings::MAIN_CAMERA_WIDTH = 17.0f;
    GameSettings::MAIN_CAMERA_POSITION = glm::vec3(1.0f, 2.0f, 3.0f);
    GameSettings::BOOST_TANK_BONUS_REFILL = 1.0f;

    GameSettings::ResetToInitialValues();

    EXPECT_FALSE(GameSettings::CELEBRATE_NEW_EPISODE);
    EXPECT_EQ(GameSettings::SCENE_SPLASH, "SplashScene");
    EXPECT_EQ(GameSettings::COLLIDER_TAG_COIN, "Coin");
    EXPECT_FALSE(GameSettings::SHOW_MENU_BONUSES_POPUP);
    EXPECT_FALSE(GameSettings::FIRST_BONUS);
    EXPECT_FALSE(GameSettings::SECOND_BONUS);
    EXPECT_TRUE(GameSettings::SHOW_START_GAME_POPUP);
    EXPECT_FALSE(GameSettings::MusicEnabled());
    EXPECT_FALSE(GameSettings::SoundEnabled());
    EXPECT_EQ(GameSettings::GetCurrentLevelNum(), 4);
    EXPECT_EQ(GameSettings::GetCurrentEpisode(), GameEpisode::E01);
    EXPECT_EQ(GameSettings::GetGameType(), GameType::LEVELS);
    EXPECT_EQ(GameSettings::vehicleTransportableSetIndex, 0);
    EXPECT_EQ(GameSettings::vehicleSetIndex, 0);
    EXPECT_EQ(GameSettings::vehicleSelectedIndex, 0);
    EXPECT_EQ(GameSettings::selectedEpisodeIndex, 0);
    EXPECT_EQ(GameSettings::UNLOCKED_LEVELS_NUM_E01, 1);
    EXPECT_EQ(GameSettings::UNLOCKED_LEVELS_NUM_E02, 0);
    EXPECT_EQ(GameSettings::UNLOCKED_LEVELS_NUM_E03, 0);
    EXPECT_EQ(GameSettings::UNLOCKED_LEVELS_NUM_E04, 0);
    // An empty list marks the stars as not loaded, and the getters rely on that to load them on
    // first use.
    EXPECT_TRUE(GameSettings::starsList.empty());
    EXPECT_TRUE(GameSettings::lockedVehicles.empty());
    EXPECT_EQ(GameSettings::MAIN_CAMERA_HEIGHT, 0.0f);
    EXPECT_EQ(GameSettings::MAIN_CAMERA_WIDTH, 0.0f);
    EXPECT_EQ(GameSettings::MAIN_CAMERA_POSITION, glm::vec3(0.0f));
    EXPECT_EQ(GameSettings::BOOST_TANK_BONUS_REFILL, 0.2f);
}

TEST_F(GameSettingsTest, UnlockedLevelCountsComeFromTheirKeys) {
    // The key spelling is part of the saved data and has to match exactly; the number at its end
    // is the one-based episode.
    store_.SetInt("_unlocked_episode_leveles_1", 20);
    store_.SetInt("_unlocked_episode_leveles_3", 7);
    GameSettings::InitUnlockedLevelsNum();
    EXPECT_EQ(GameSettings::UNLOCKED_LEVELS_NUM_E01, 20);
    // Without a stored count this episode has no open levels; on a first run only E01 starts with
    // one.
    EXPECT_EQ(GameSettings::UNLOCKED_LEVELS_NUM_E02, 0);
    EXPECT_EQ(GameSettings::UNLOCKED_LEVELS_NUM_E03, 7);
    EXPECT_EQ(GameSettings::UNLOCKED_LEVELS_NUM_E04, 0);
}

}  // namespace
}  // namespace Tamberlo
