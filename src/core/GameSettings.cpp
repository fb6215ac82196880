/*
 * Keeps settings and player progress in static fields, many of them mirrored in PersistManager.
 * Init methods fill the fields from storage, and setters such as SetVehicleIndex update the field
 * and write it through; the current level, episode and game type live in memory only. Coins, ad
 * views and episode locks have no field here and go to storage on each call. Star counts and
 * vehicle locks are integer lists stored as comma-separated text, loaded on first use and repaired
 * from defaults where entries cannot be read.
 */
#include "core/GameSettings.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <numeric>
#include <stdexcept>

#include "core/PersistManager.h"
#include "engine/core/ArgumentOutOfRangeError.h"
#include "engine/core/Log.h"

namespace Tamberlo {

bool GameSettings::CELEBRATE_NEW_EPISODE = false;
std::string GameSettings::SCENE_SPLASH = "SplashScene";
// Both audio flags stay false until InitMusicAndSound has run; there, a missing stored value reads
// as true.
bool GameSettings::_musicEnabled = false;
bool GameSettings::_soundEnabled = false;
std::string GameSettings::COLLIDER_TAG_COIN = "Coin";
bool GameSettings::SHOW_MENU_BONUSES_POPUP = false;
bool GameSettings::FIRST_BONUS = false;
bool GameSettings::SECOND_BONUS = false;
bool GameSettings::SHOW_START_GAME_POPUP = true;
int GameSettings::_currentLevelNum = 4;
GameEpisode GameSettings::_currentEpisode = GameEpisode::E01;
GameType GameSettings::_gameType = GameType::LEVELS;
int GameSettings::vehicleTransportableSetIndex = 0;
int GameSettings::vehicleSetIndex = 0;
int GameSettings::vehicleSelectedIndex = 0;
int GameSettings::selectedEpisodeIndex = 0;
int GameSettings::UNLOCKED_LEVELS_NUM_E01 = 1;
int GameSettings::UNLOCKED_LEVELS_NUM_E02 = 0;
int GameSettings::UNLOCKED_LEVELS_NUM_E03 = 0;
int GameSettings::UNLOCKED_LEVELS_NUM_E04 = 0;
// Empty until loaded; afterwards the outer index is the episode's enum value and the inner index
// is the level number minus one.
std::vector<std::vector<int>> GameSettings::starsList;
// One flag per vehicle, 1 for locked and 0 for unlocked; an empty list means it has not been
// loaded yet.
std::vector<int> GameSettings::lockedVehicles;
float GameSettings::MAIN_CAMERA_HEIGHT = 0.0f;
float GameSettings::MAIN_CAMERA_WIDTH = 0.0f;
glm::vec3 GameSettings::MAIN_CAMERA_POSITION{0.0f, 0.0f, 0.0f};
float GameSettings::BOOST_TANK_BONUS_REFILL = 0.2f;

namespace {

// Counts E01 to E04 without UNDEFINED, so valid episode indices run from 0 to 3.
constexpr int kEpisodeCount = 4;

std::vector<int> DefaultStars() {
    return std::vector<int>(GameSettings::DEFAULT_LIST_LENGTH, 0);
}

std::vector<int> DefaultLockedVehicles() {
    std::vector<int> list(GameSettings::DEFAULT_LIST_LENGTH, 1);
    // Vehicle 0 starts unlocked, so a new profile has one vehicle available.
    list[0] = 0;
    return list;
}

std::optional<int> ParseDecimal(std::string_view part) {
    std::int32_t value = 0;
    const char* first = part.data();
    const char* last = part.data() + part.size();
    const auto [end, error] = std::from_chars(first, last, value);
    // The whole part must be a number that fits 32 bits: "12" and "-3" are accepted, while "",
    // "12x", " 12" and "+5" give nothing.
    if (part.empty() || error != std::errc() || end != last)
        return std::nullopt;
    return value;
}

int SaturatingAdd(int a, int b) {
    // Adding in 64 bits cannot overflow, so the sum can be compared with the int limits; the
    // largest int plus 1 stays the largest int.
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    if (sum > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

bool IsPlayableEpisode(GameEpisode episode) {
    return episode == GameEpisode::E01 || episode == GameEpisode::E02 || episode == GameEpisode::E03 ||
           episode == GameEpisode::E04;
}

}  // namespace

// Repeats the initial values of the definitions above, so a changed default must be changed in
// both places. Only memory is reset; stored values stay and come back with the next Init call.
void GameSettings::ResetToInitialValues() {
    CELEBRATE_NEW_EPISODE = false;
    SCENE_SPLASH = "SplashScene";
    _musicEnabled = false;
    _soundEnabled = false;
    COLLIDER_TAG_COIN = "Coin";
    SHOW_MENU_BONUSES_POPUP = false;
    FIRST_BONUS = false;
    SECOND_BONUS = false;
    SHOW_START_GAME_POPUP = true;
    _currentLevelNum = 4;
    _currentEpisode = GameEpisode::E01;
    _gameType = GameType::LEVELS;
    vehicleTransportableSetIndex = 0;
    vehicleSetIndex = 0;
    vehicleSelectedIndex = 0;
    selectedEpisodeIndex = 0;
    UNLOCKED_LEVELS_NUM_E01 = 1;
    UNLOCKED_LEVELS_NUM_E02 = 0;
    UNLOCKED_LEVELS_NUM_E03 = 0;
    UNLOCKED_LEVELS_NUM_E04 = 0;
    // Emptying both lists makes the next access load them from storage again.
    starsList.clear();
    lockedVehicles.clear();
    MAIN_CAMERA_HEIGHT = 0.0f;
    MAIN_CAMERA_WIDTH = 0.0f;
    MAIN_CAMERA_POSITION = glm::vec3(0.0f, 0.0f, 0.0f);
    BOOST_TANK_BONUS_REFILL = 0.2f;
}

void GameSettings::InitMusicAndSound() {
    _musicEnabled = PersistManager::GetBoolParam(KEY_MUSIC_ENABLED, true);
    _soundEnabled = PersistManager::GetBoolParam(KEY_SOUND_ENABLED, true);
}

bool GameSettings::MusicEnabled() {
    return _musicEnabled;
}

void GameSettings::SetMusicEnabled(bool value) {
    _musicEnabled = value;
    PersistManager::SaveBoolParam(KEY_MUSIC_ENABLED, value);
}

bool GameSettings::SoundEnabled() {
    return _soundEnabled;
}

void GameSettings::SetSoundEnabled(bool value) {
    _soundEnabled = value;
    PersistManager::SaveBoolParam(KEY_SOUND_ENABLED, value);
}

// Matching is case-sensitive and has no failure result: "e01" or an empty name gives UNDEFINED,
// where ParseGameEpisode would return nothing for them.
GameEpisode GameSettings::GetEpisodeByEpisodeName(std::string_view name) {
    if (name == "E01")
        return GameEpisode::E01;
    if (name == "E02")
        return GameEpisode::E02;
    if (name == "E03")
        return GameEpisode::E03;
    if (name == "E04")
        return GameEpisode::E04;
    return GameEpisode::UNDEFINED;
}

void GameSettings::InitGeneralSet() {
    // IsEpisodeLocked treats a missing entry as locked, so without this write the first episode
    // would read as locked on a new profile.
    UnlockEpisode(1);
    const int stored = PersistManager::GetIntParam(KEY_SELECTED_EPISODE_INDEX, 0);
    // A stored 4 or -1 falls back to 0 in memory only; the stored value stays until
    // SetSelectedEpisodeIndex overwrites it.
    if (stored < 0 || stored >= kEpisodeCount) {
        Engine::Log::Warning("GameSettings: stored \"" + std::string(KEY_SELECTED_EPISODE_INDEX) +
                             "\" holds " + std::to_string(stored) +
                             ", which is no episode; episode E01 is selected instead");
        selectedEpisodeIndex = 0;
        return;
    }
    selectedEpisodeIndex = stored;
}

void GameSettings::InitVehicleSet() {
    vehicleSetIndex = PersistManager::GetIntParam(KEY_VEHICLE_SET_INDEX, 0);
    vehicleTransportableSetIndex = PersistManager::GetIntParam(KEY_VEHICLE_TRANSPORTABLE_SET_INDEX, 0);
}

void GameSettings::InitUnlockedLevelsNum() {
    // With nothing stored, E01 has one level open and the other episodes have none.
    UNLOCKED_LEVELS_NUM_E01 = PersistManager::GetIntParam(EpisodeKey(KEY_UNLOCKED_EPISODE_LEVELS, 1), 1);
    UNLOCKED_LEVELS_NUM_E02 = PersistManager::GetIntParam(EpisodeKey(KEY_UNLOCKED_EPISODE_LEVELS, 2), 0);
    UNLOCKED_LEVELS_NUM_E03 = PersistManager::GetIntParam(EpisodeKey(KEY_UNLOCKED_EPISODE_LEVELS, 3), 0);
    UNLOCKED_LEVELS_NUM_E04 = PersistManager::GetIntParam(EpisodeKey(KEY_UNLOCKED_EPISODE_LEVELS, 4), 0);
}

int GameSettings::GetVehicleSetIndex() {
    return vehicleSetIndex;
}

void GameSettings::SetVehicleIndex(int index) {
    vehicleSetIndex = index;
    PersistManager::SaveIntParam(KEY_VEHICLE_SET_INDEX, index);
}

int GameSettings::GetVehicleTransportableSetIndex() {
    return vehicleTransportableSetIndex;
}

void GameSettings::SetVehicleTransportableIndex(int index) {
    vehicleTransportableSetIndex = index;
    PersistManager::SaveIntParam(KEY_VEHICLE_TRANSPORTABLE_SET_INDEX, index);
}

void GameSettings::SetCurrentLevel(int levelNum) {
    _currentLevelNum = levelNum;
}

int GameSettings::GetCurrentLevelNum() {
    return _currentLevelNum;
}

void GameSettings::SetCurrentEpisode(GameEpisode episode) {
    _currentEpisode = episode;
}

GameEpisode GameSettings::GetCurrentEpisode() {
    return _currentEpisode;
}

int GameSettings::GetCurrentEpisodeNum() {
    // The number is one above the enum value, so E03 with value 2 gives 3; UNDEFINED gives 0.
    switch (_currentEpisode) {
        case GameEpisode::E01:
            return 1;
        case GameEpisode::E02:
            return 2;
        case GameEpisode::E03:
            return 3;
        case GameEpisode::E04:
            return 4;
        default:
            return 0;
    }
}

int GameSettings::GetSelectedEpisodeIndex() {
    return selectedEpisodeIndex;
}

void GameSettings::SetSelectedEpisodeIndex(GameEpisode episode) {
    // Rejecting UNDEFINED here keeps its value 4 out of storage, where InitGeneralSet would
    // discard it.
    if (!IsPlayableEpisode(episode))
        throw Engine::ArgumentOutOfRangeError("episode");
    selectedEpisodeIndex = static_cast<int>(episode);
    PersistManager::SaveIntParam(KEY_SELECTED_EPISODE_INDEX, selectedEpisodeIndex);
}

void GameSettings::SetGameType(GameType type) {
    _gameType = type;
}

GameType GameSettings::GetGameType() {
    return _gameType;
}

void GameSettings::InitEpisodeStarsList() {
    // The lists are built aside and moved in at the end, so an exception while loading leaves
    // starsList unchanged.
    std::vector<std::vector<int>> lists;
    for (int n = 1; n <= kEpisodeCount; ++n)
        lists.push_back(LoadIntList(EpisodeKey(KEY_EPISODE_STARS_ACHIEVED, n), DefaultStars()));
    starsList = std::move(lists);
}

int GameSettings::GetEpisodeStarsSum(int episodeNum) {
    if (episodeNum < 1 || episodeNum > kEpisodeCount)
        throw Engine::ArgumentOutOfRangeError("episodeNum");
    // The range check leaves just the four playable episodes, for which the pointer is not null;
    // episodeNum 2 becomes value 1, which is E02.
    const std::vector<int>& list = *GetEpisodeStarsList(static_cast<GameEpisode>(episodeNum - 1));
    return std::accumulate(list.begin(), list.end(), 0);
}

// The returned pointer refers into starsList, so it is invalid after InitEpisodeStarsList or
// ResetToInitialValues replaces or clears the lists. UNDEFINED gives null, while a value outside
// the enumeration throws.
std::vector<int>* GameSettings::GetEpisodeStarsList(GameEpisode episode) {
    if (episode == GameEpisode::UNDEFINED)
        return nullptr;
    if (!IsPlayableEpisode(episode))
        throw Engine::ArgumentOutOfRangeError("episode");
    // Any size other than four means the lists are not loaded yet; all four episodes are then read
    // together.
    if (starsList.size() != kEpisodeCount)
        InitEpisodeStarsList();
    return &starsList[static_cast<std::size_t>(episode)];
}

int GameSettings::GetLevelStars(GameEpisode episode, int levelNum) {
    const std::vector<int>* list = GetEpisodeStarsList(episode);
    // UNDEFINED has no star count to return, so it throws here, whereas SaveLevelStars ignores it.
    if (list == nullptr)
        throw Engine::ArgumentOutOfRangeError("episode");
    if (levelNum < 1 || levelNum > static_cast<int>(list->size()))
        throw Engine::ArgumentOutOfRangeError("levelNum");
    return (*list)[static_cast<std::size_t>(levelNum - 1)];
}

void GameSettings::SaveLevelStars(GameEpisode episode, int levelNum, int starsNum) {
    std::vector<int>* list = GetEpisodeStarsList(episode);
    if (list == nullptr)
        return;
    if (levelNum < 1 || levelNum > static_cast<int>(list->size()))
        throw Engine::ArgumentOutOfRangeError("levelNum");
    // A reference, so the assignment below changes the cached list that is then serialized.
    int& entry = (*list)[static_cast<std::size_t>(levelNum - 1)];
    // Keeps the best result: with 3 stars recorded, a replay worth 2 changes nothing and skips the
    // write.
    if (entry >= starsNum)
        return;
    entry = starsNum;
    // Starts at 1 for E01, the one playable episode not tested below. The numbers must agree with
    // those InitEpisodeStarsList uses, or saved stars would load into another episode.
    int keyNumber = 1;
    if (episode == GameEpisode::E02)
        keyNumber = 2;
    if (episode == GameEpisode::E03)
        keyNumber = 3;
    if (episode == GameEpisode::E04)
        keyNumber = 4;
    PersistManager::SaveStringParam(EpisodeKey(KEY_EPISODE_STARS_ACHIEVED, keyNumber),
                                    SerializeIntList(*list));
}

bool GameSettings::IsEpisodeLocked(int episodeIndex) {
    // The number is appended to the key as given. InitGeneralSet passes 1, so this numbering
    // differs from selectedEpisodeIndex, which starts at 0.
    return PersistManager::GetBoolParam(EpisodeKey(KEY_EPISODE_LOCKED, episodeIndex), true);
}

void GameSettings::UnlockEpisode(int episodeIndex) {
    PersistManager::SaveBoolParam(EpisodeKey(KEY_EPISODE_LOCKED, episodeIndex), false);
}

void GameSettings::InitLockedVehicles() {
    lockedVehicles = LoadIntList(KEY_LOCKED_VEHICLES, DefaultLockedVehicles());
}

bool GameSettings::IsVehicleLocked(int vehicleIndex) {
    if (lockedVehicles.empty())
        InitLockedVehicles();
    // An unknown index counts as locked instead of throwing, unlike in UnlockVehicle.
    if (vehicleIndex < 0 || vehicleIndex >= static_cast<int>(lockedVehicles.size()))
        return true;
    // Only the exact value 1 locks a vehicle; any other stored number reads as unlocked.
    return lockedVehicles[static_cast<std::size_t>(vehicleIndex)] == 1;
}

void GameSettings::UnlockVehicle(int selectedVehicleIndex) {
    if (lockedVehicles.empty())
        InitLockedVehicles();
    if (selectedVehicleIndex < 0 || selectedVehicleIndex >= static_cast<int>(lockedVehicles.size())) {
        throw Engine::ArgumentOutOfRangeError("selectedVehicleIndex");
    }
    lockedVehicles[static_cast<std::size_t>(selectedVehicleIndex)] = 0;
    // All flags share one stored string, so a single unlock rewrites the whole list.
    PersistManager::SaveStringParam(KEY_LOCKED_VEHICLES, SerializeIntList(lockedVehicles));
}

int GameSettings::GetCoins() {
    return PersistManager::GetIntParam(KEY_COINS_AMOUNT, DEFAULT_COINS_AMOUNT);
}

// Adds to the balance instead of replacing it: with 100 coins stored, passing -30 stores 70. Sums
// beyond the int range stop at its limit.
void GameSettings::SetCoins(int _coinsAmount) {
    PersistManager::SaveIntParam(KEY_COINS_AMOUNT, SaturatingAdd(GetCoins(), _coinsAmount));
}

std::string GameSettings::SerializeIntList(const std::vector<int>& list) {
    std::string text;
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Commas go between entries only, as {3,0,2} gives "3,0,2"; a trailing comma would be
        // parsed as one more, unreadable entry.
        if (i > 0)
            text += ',';
        text += std::to_string(list[i]);
    }
    return text;
}

// Bad entries are reported rather than thrown, and each keeps its place as 0 so later positions do
// not shift: "3,x,2" gives values {3,0,2} and unreadable {1}.
GameSettings::IntListReading GameSettings::TryDeserializeIntList(std::string_view text) {
    IntListReading reading;
    // Empty text is an empty list; the loop would instead see one empty part and report it as
    // unreadable.
    if (text.empty())
        return reading;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        const std::string_view part =
            text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        const std::optional<int> value = ParseDecimal(part);
        // Must come before the push_back, while the size still equals the index of this entry.
        if (!value)
            reading.unreadable.push_back(static_cast<int>(reading.values.size()));
        reading.values.push_back(value.value_or(0));
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
    return reading;
}

std::vector<int> GameSettings::DeserializeIntList(std::string_view text) {
    IntListReading reading = TryDeserializeIntList(text);
    if (!reading.unreadable.empty()) {
        throw std::invalid_argument("not a list of comma-separated whole numbers: \"" + std::string(text) +
                                    "\"");
    }
    // The explicit move is needed because returning a member of a local object would otherwise
    // copy it.
    return std::move(reading.values);
}

std::vector<int> GameSettings::LoadIntList(std::string_view key, const std::vector<int>& defaults) {
    // Defaults are passed as text, so a missing key goes through the same parsing as a stored
    // list.
    const std::string text = PersistManager::GetStringParam(key, SerializeIntList(defaults));
    IntListReading reading = TryDeserializeIntList(text);
    // Only a shorter list needs padding; extra entries beyond the defaults are kept.
    const bool tooShort = reading.values.size() < defaults.size();
    if (reading.unreadable.empty() && !tooShort)
        return std::move(reading.values);

    std::vector<int> values = std::move(reading.values);
    for (int index : reading.unreadable) {
        const auto i = static_cast<std::size_t>(index);
        // With defaults {0,1,1} and text "0,x", index 1 takes its default 1 and the loop below
        // adds the missing third entry, giving {0,1,1}. Unreadable entries past the end of the
        // defaults take the last default, so the defaults must not be empty.
        values[i] = i < defaults.size() ? defaults[i] : defaults.back();
    }
    while (values.size() < defaults.size()) values.push_back(defaults[values.size()]);
    // The repaired list is returned but not written back, so the warning repeats on each load
    // until a save replaces the stored text.
    Engine::Log::Warning(
        "GameSettings: stored list \"" + std::string(key) + "\" holds \"" + text +
        "\", which is not a list of at least " + std::to_string(defaults.size()) +
        " comma-separated whole numbers; its unreadable and missing entries read as their defaults");
    return values;
}

int GameSettings::GetViewAdCount() {
    return PersistManager::GetIntParam(KEY_AD_VIEW_COUNT, 0);
}

void GameSettings::IncrementAdViewCount() {
    // The count stops at the largest int instead of wrapping to a negative number.
    PersistManager::SaveIntParam(KEY_AD_VIEW_COUNT, SaturatingAdd(GetViewAdCount(), 1));
}

std::string GameSettings::EpisodeKey(std::string_view key, int episodeNum) {
    // Joins without a separator, so number 3 simply puts "3" after the base key; changing this
    // format would orphan entries already stored.
    return std::string(key) + std::to_string(episodeNum);
}

}  // namespace Tamberlo
