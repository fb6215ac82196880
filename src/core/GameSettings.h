#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "core/GameEpisode.h"
#include "core/GameType.h"

namespace Tamberlo {

/// Settings and progress shared by every scene: the choices that pass from the menu to the game scene,
/// a few run-time values, and copies of the player's progress kept in the preference store
/// (through PersistManager). Setters write the copy and the store together.
class GameSettings {
public:
    GameSettings() = delete;

    /// Outcome of reading a stored integer list entry by entry.
    struct IntListReading {
        std::vector<int> values;      ///< one entry per comma-separated part; 0 where a part is unreadable
        std::vector<int> unreadable;  ///< positions of the parts that are not decimal 32-bit integers
    };

    /// Store key of the coin total.
    static constexpr std::string_view KEY_COINS_AMOUNT = "_KEY_COINS_AMOUNT_";
    /// Store key of the music switch.
    static constexpr std::string_view KEY_MUSIC_ENABLED = "_music_enabled_";
    /// Store key of the sound-effects switch.
    static constexpr std::string_view KEY_SOUND_ENABLED = "_sound_enabled_";
    /// Store key of the episode last selected in the menu (a GameEpisode value).
    static constexpr std::string_view KEY_SELECTED_EPISODE_INDEX = "_KEY_SELECTED_EPISODE_INDEX_";
    /// Store key prefix of an episode's lock, followed by the episode number.
    static constexpr std::string_view KEY_EPISODE_LOCKED = "_episode_locked_";
    /// Store key of the vehicle for levels without a delivery task.
    static constexpr std::string_view KEY_VEHICLE_SET_INDEX = "_vehicle_set_index_";
    /// Store key of the vehicle for levels with a delivery task.
    static constexpr std::string_view KEY_VEHICLE_TRANSPORTABLE_SET_INDEX =
        "_vehicle_transportable_set_index_";
    /// Store key prefix of an episode's star list, followed by the episode number.
    static constexpr std::string_view KEY_EPISODE_STARS_ACHIEVED = "_episode_stars_achieved_";
    /// Store key of the vehicle lock list.
    static constexpr std::string_view KEY_LOCKED_VEHICLES = "_locked_vehicles_";
    /// Store key of the number of promo starts.
    static constexpr std::string_view KEY_AD_VIEW_COUNT = "_AD_VIEW_COUNT_";
    /// Store key prefix of an episode's highest unlocked level, followed by the episode number.
    static constexpr std::string_view KEY_UNLOCKED_EPISODE_LEVELS = "_unlocked_episode_leveles_";
    /// Store key prefix of an episode's highest cup tier won, followed by the episode number.
    static constexpr std::string_view KEY_EPISODE_CUPS_ACHIEVED = "_episode_cups_achieved_";
    /// Coins of a first run.
    static constexpr int DEFAULT_COINS_AMOUNT = 500;
    /// Entries of a star list and of the vehicle lock list as created from their defaults.
    static constexpr int DEFAULT_LIST_LENGTH = 20;

    static bool CELEBRATE_NEW_EPISODE;  ///< a won level 20 unlocked the next episode; the menu celebrates and
                                        ///< clears it
    static std::string SCENE_SPLASH;    ///< name of a splash scene; nothing reads it
    static std::string COLLIDER_TAG_COIN;     ///< tag of coin colliders
    static bool SHOW_MENU_BONUSES_POPUP;      ///< the menu shows the bonuses popup at its next start
    static bool FIRST_BONUS;                  ///< first bonus choice of the bonuses popup
    static bool SECOND_BONUS;                 ///< second bonus choice of the bonuses popup
    static bool SHOW_START_GAME_POPUP;        ///< the next level starts with the start popup
    static int vehicleTransportableSetIndex;  ///< copy of "_vehicle_transportable_set_index_"
    static int vehicleSetIndex;               ///< copy of "_vehicle_set_index_"
    static int vehicleSelectedIndex;          ///< vehicle at the front of the carousel; not stored
    static int selectedEpisodeIndex;     ///< copy of "_KEY_SELECTED_EPISODE_INDEX_" (a GameEpisode value)
    static int UNLOCKED_LEVELS_NUM_E01;  ///< highest unlocked level of episode 1
    static int UNLOCKED_LEVELS_NUM_E02;  ///< highest unlocked level of episode 2
    static int UNLOCKED_LEVELS_NUM_E03;  ///< highest unlocked level of episode 3
    static int UNLOCKED_LEVELS_NUM_E04;  ///< highest unlocked level of episode 4
    static std::vector<std::vector<int>>
        starsList;                           ///< best stars per level, one list per episode (index 0 is E01)
    static std::vector<int> lockedVehicles;  ///< per vehicle index: 1 locked, 0 owned
    static float MAIN_CAMERA_HEIGHT;         ///< visible height of the game camera, world units
    static float MAIN_CAMERA_WIDTH;          ///< visible width of the game camera, world units
    static glm::vec3 MAIN_CAMERA_POSITION;   ///< world position of the game camera
    static float BOOST_TANK_BONUS_REFILL;    ///< boost-tank refill per flip, fraction of a full tank

    /// Restores every static field to its initial value; the store is left alone.
    static void ResetToInitialValues();

    /// Loads the music and sound switches from the store (default on).
    static void InitMusicAndSound();
    /// The music switch.
    static bool MusicEnabled();
    /// Sets and stores the music switch.
    static void SetMusicEnabled(bool value);
    /// The sound-effects switch.
    static bool SoundEnabled();
    /// Sets and stores the sound-effects switch.
    static void SetSoundEnabled(bool value);

    /// "E01".."E04" to their episode (exact, case-sensitive); any other text is UNDEFINED.
    static GameEpisode GetEpisodeByEpisodeName(std::string_view name);
    /// Unlocks episode 1 in the store and loads the selected episode.
    static void InitGeneralSet();
    /// Loads both vehicle choices from the store.
    static void InitVehicleSet();
    /// Loads UNLOCKED_LEVELS_NUM_E01..E04 from the store (defaults 1, 0, 0, 0).
    static void InitUnlockedLevelsNum();

    /// Vehicle index for levels without a delivery task.
    static int GetVehicleSetIndex();
    /// Sets and stores the vehicle index for levels without a delivery task.
    static void SetVehicleIndex(int index);
    /// Vehicle index for levels with a delivery task.
    static int GetVehicleTransportableSetIndex();
    /// Sets and stores the vehicle index for levels with a delivery task.
    static void SetVehicleTransportableIndex(int index);

    /// Sets the level to play, 1-based; not stored.
    static void SetCurrentLevel(int levelNum);
    /// The level to play, 1-based.
    static int GetCurrentLevelNum();
    /// Sets the episode to play; not stored.
    static void SetCurrentEpisode(GameEpisode episode);
    /// The episode to play.
    static GameEpisode GetCurrentEpisode();
    /// Episode number (1 to 4) of the episode to play; 0 for UNDEFINED.
    static int GetCurrentEpisodeNum();
    /// The episode last selected in the menu, as a GameEpisode value.
    static int GetSelectedEpisodeIndex();
    /// Sets and stores the selected episode; throws ArgumentOutOfRangeError("episode") unless E01..E04.
    static void SetSelectedEpisodeIndex(GameEpisode episode);
    /// Sets the kind of game; not stored.
    static void SetGameType(GameType type);
    /// The kind of game.
    static GameType GetGameType();

    /// Loads the star lists of the four episodes from the store.
    static void InitEpisodeStarsList();
    /// Sum of the stars of episode number episodeNum (1 to 4); throws ArgumentOutOfRangeError("episodeNum")
    /// otherwise.
    static int GetEpisodeStarsSum(int episodeNum);
    /// The star list of E01..E04 (loaded first if needed); null for UNDEFINED; throws
    /// ArgumentOutOfRangeError("episode") otherwise.
    static std::vector<int>* GetEpisodeStarsList(GameEpisode episode);
    /// Best stars of a level (1-based); throws ArgumentOutOfRangeError for UNDEFINED ("episode") or a level
    /// outside the list ("levelNum").
    static int GetLevelStars(GameEpisode episode, int levelNum);
    /// Raises a level's best stars to starsNum and stores the list; never lowers them. Nothing happens for
    /// UNDEFINED; a level outside the list throws ArgumentOutOfRangeError("levelNum").
    static void SaveLevelStars(GameEpisode episode, int levelNum, int starsNum);

    /// True unless episode number episodeIndex (1 to 4) is unlocked in the store.
    static bool IsEpisodeLocked(int episodeIndex);
    /// Stores episode number episodeIndex (1 to 4) as unlocked.
    static void UnlockEpisode(int episodeIndex);

    /// Loads the vehicle lock list from the store.
    static void InitLockedVehicles();
    /// True when the vehicle's entry is 1 or the index lies outside the list.
    static bool IsVehicleLocked(int vehicleIndex);
    /// Marks the vehicle owned and stores the whole list; throws
    /// ArgumentOutOfRangeError("selectedVehicleIndex") for an index outside the list, writing nothing.
    static void UnlockVehicle(int selectedVehicleIndex);

    /// The stored coin total (500 when absent).
    static int GetCoins();
    /// Adds a signed amount to the stored coin total (not clamped at 0; held within 32 bits).
    static void SetCoins(int _coinsAmount);

    /// Decimal values joined by single commas ("0,2,3"); the empty list is "".
    static std::string SerializeIntList(const std::vector<int>& list);
    /// Splits at every comma and parses each part as a decimal 32-bit integer; "" is the empty list.
    /// Throws std::invalid_argument when a part is not such a number.
    static std::vector<int> DeserializeIntList(std::string_view text);
    /// As DeserializeIntList, but never throws: unreadable parts read 0 and are listed by position.
    static IntListReading TryDeserializeIntList(std::string_view text);

    /// Number of promo starts so far.
    static int GetViewAdCount();
    /// Counts one more promo start in the store.
    static void IncrementAdViewCount();

    /// A store key followed by an episode number in decimal ("_episode_locked_" and 2 give
    /// "_episode_locked_2").
    static std::string EpisodeKey(std::string_view key, int episodeNum);

private:
    static bool _musicEnabled;
    static bool _soundEnabled;
    static int _currentLevelNum;
    static GameEpisode _currentEpisode;
    static GameType _gameType;

    // A stored list that does not read as decimal integers keeps the game going on its defaults
    // rather than on zeros or a crash; it is left in the store until the game writes the key anyway.
    static std::vector<int> LoadIntList(std::string_view key, const std::vector<int>& defaults);
};

}  // namespace Tamberlo
