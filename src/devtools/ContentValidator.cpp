/*
 * Gathers faults in the authored content as a list of messages instead of stopping at the first.
 * For each episode, Validate loads the JSON, lets the catalogue loader add its messages, then has
 * an EpisodeChecker walk the same document for rules that span fields, tasks or levels. Loader and
 * checker append to one shared list. Route content and translations follow once the episodes are
 * done.
 */
#include "devtools/ContentValidator.h"

#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <set>

#include "content/LevelCatalogueLoader.h"
#include "content/hud/TranslationTables.h"
#include "content/menu/MenuTerms.h"
#include "core/EpisodeItemType.h"
#include "core/GameLevelsData.h"
#include "core/LevelTaskType.h"
#include "core/Lang.h"
#include "devtools/RouteContentCheck.h"
#include "engine/data/JsonDocument.h"
#include "presentation/lang/LanguageChoice.h"
#include "presentation/lang/TranslationAudit.h"

namespace Tamberlo {

namespace {

using nlohmann::json;
using Pointer = json::json_pointer;

constexpr int kLevelsPerEpisode = 20;
constexpr int kMaxTasksPerLevel = 3;
// The order matters: an episode's place here tells RunningLevelNumber how many episodes come
// before it.
constexpr GameEpisode kEpisodes[] = {GameEpisode::E01, GameEpisode::E02, GameEpisode::E03, GameEpisode::E04};
constexpr std::array<EpisodeItemType, 3> kCups = {EpisodeItemType::CUP_BRONZE, EpisodeItemType::CUP_SILVER,
                                                  EpisodeItemType::CUP_GOLD};

// The loader has already reported values of the wrong kind; these reads skip them quietly so that each
// fault is reported once.
const json* Member(const json& object, const char* key) {
    // Looking up a key only suits an object, so an array or a number gives null here, the same
    // answer as an absent key.
    if (!object.is_object())
        return nullptr;
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

std::optional<int> IntMember(const json& object, const char* key) {
    const json* value = Member(object, key);
    if (value == nullptr || !value->is_number_integer())
        return std::nullopt;
    // Read as 64 bits so that the range test sees the real number: 3000000000 is turned away
    // instead of wrapping to a negative int.
    const auto number = value->get<std::int64_t>();
    if (number < INT32_MIN || number > INT32_MAX)
        return std::nullopt;
    return static_cast<int>(number);
}

// Keeps two cases apart: an absent field reads as 0, while one of the wrong kind gives nothing.
// CheckValues therefore reports a missing target but stays silent on one written as text.
std::optional<double> NumberMember(const json& object, const char* key) {
    const json* value = Member(object, key);
    if (value == nullptr)
        return 0.0;
    if (!value->is_number())
        return std::nullopt;
    return value->get<double>();
}

// Accepts an enum by name or by number. The number must lie from 0 to count - 1 before the cast:
// with a count of 4, 3 is taken and 4 gives nothing. This relies on the values running from 0
// without gaps.
template <class E>
std::optional<E> EnumMember(const json& object, const char* key, std::optional<E> (*parse)(std::string_view),
                            int count) {
    const json* value = Member(object, key);
    if (value == nullptr)
        return std::nullopt;
    if (value->is_string())
        return parse(value->get<std::string>());
    if (value->is_number_integer()) {
        const auto number = value->get<std::int64_t>();
        if (number >= 0 && number < count)
            return static_cast<E>(number);
    }
    return std::nullopt;
}

// Kinds that need a target above 0. The time limit needs one too, but is tested apart because its
// star thresholds run the other way.
bool IsCountingTask(LevelTaskType type) {
    return type == LevelTaskType::TASK_COLLECT_COINS || type == LevelTaskType::TASK_COLLECT_EPISODE_ITEM ||
           type == LevelTaskType::TASK_DESTROY || type == LevelTaskType::TASK_EVO_BACKFLIP ||
           type == LevelTaskType::TASK_EVO_FRONTFLIP;
}

// Whole numbers below a billion print without a fraction, so 30.0 shows as 30, and others take
// their JSON form, such as 2.5. The size test also keeps the cast to long long in range.
std::string Number(double value) {
    if (value == std::floor(value) && std::fabs(value) < 1e9)
        return std::to_string(static_cast<long long>(value));
    return json(value).dump();
}

// Checks one parsed episode. It holds references to the document and the list, so both must
// outlive it. The cup maps fill during Run and are not cleared, so each episode needs a new
// checker.
class EpisodeChecker {
public:
    EpisodeChecker(const Engine::JsonDocument& document, GameEpisode episode,
                   std::vector<std::string>& problems)
        : document_(document), episode_(episode), problems_(problems) {}

    void Run() {
        const json& root = document_.Root();
        const json* levels = Member(root, "levels");
        // Leaving here also skips the closing reports, which would otherwise add 20 missing levels
        // and 3 missing cups to a single fault.
        if (levels == nullptr || !levels->is_array())
            return;
        const Pointer levelsPath = Pointer("/levels");
        std::map<int, int> firstLine;
        for (std::size_t i = 0; i < levels->size(); ++i) {
            const json& level = (*levels)[i];
            const Pointer path = levelsPath / i;
            // A number outside 1 to 20 takes no part in these checks, but the level's tasks and
            // tiles are still checked below.
            if (const auto levelNum = IntMember(level, "levelNum");
                levelNum && *levelNum >= 1 && *levelNum <= kLevelsPerEpisode) {
                const int line = document_.NearestPosition(path / "levelNum").line;
                // emplace keeps the first entry, so a third copy of a level is still reported
                // against the line of the first.
                const auto [it, inserted] = firstLine.emplace(*levelNum, line);
                if (!inserted) {
                    Report(path / "levelNum", "duplicate level " + std::to_string(*levelNum) +
                                                  " (first at line " + std::to_string(it->second) +
                                                  "); the lookup finds only the first");
                }
                const int running = RunningLevelNumber(*levelNum);
                // An absent rawLevelNum passes. Level 5 of E03 has two episodes before it, so its
                // raw number must be 2 * 20 + 5 = 45.
                if (const auto raw = IntMember(level, "rawLevelNum"); raw && *raw != running) {
                    Report(path / "rawLevelNum", "rawLevelNum " + std::to_string(*raw) + " should be " +
                                                     std::to_string(running) + ", level " +
                                                     std::to_string(*levelNum) + " of " + ToString(episode_) +
                                                     " counted across the episodes");
                }
            }
            // Must be set before CheckTasks, because CheckCup uses it to tie a cup to its level.
            // Without a readable number it is empty, and the check for two cups on one level is
            // left out.
            currentLevel_ = IntMember(level, "levelNum");
            CheckTasks(level, path);
            CheckTiles(level, path);
        }
        // Absences show only once the whole array has been read, so both closing loops must follow
        // the walk. They point at the array because a missing level has no place of its own.
        for (int levelNum = 1; levelNum <= kLevelsPerEpisode; ++levelNum) {
            if (!firstLine.contains(levelNum))
                Report(levelsPath, "level " + std::to_string(levelNum) + " is missing");
        }
        for (EpisodeItemType cup : kCups) {
            if (!cupLines_.contains(cup))
                Report(levelsPath, "episode " + ToString(episode_) + " offers no " + ToString(cup));
        }
    }

private:
    // Raw numbers run on across the episodes: E02's first level is 21.
    int RunningLevelNumber(int levelNum) const {
        // The search has no end test, so the episode must be in kEpisodes; Validate takes its
        // episodes from that array.
        int episodesBefore = 0;
        while (kEpisodes[episodesBefore] != episode_) ++episodesBefore;
        return episodesBefore * kLevelsPerEpisode + levelNum;
    }

    void Report(const Pointer& at, const std::string& message) {
        problems_.push_back(document_.Describe(at, message));
    }

    void CheckTasks(const json& level, const Pointer& levelPath) {
        const json* tasks = Member(level, "tasks");
        if (tasks == nullptr || !tasks->is_array())
            return;
        const Pointer tasksPath = levelPath / "tasks";
        // Reported once for the list; the surplus tasks still go through the checks below.
        if (static_cast<int>(tasks->size()) > kMaxTasksPerLevel) {
            Report(tasksPath, "a level has at most " + std::to_string(kMaxTasksPerLevel) + " tasks, found " +
                                  std::to_string(tasks->size()));
        }
        std::set<LevelTaskType> seen;
        for (std::size_t i = 0; i < tasks->size(); ++i) {
            const json& task = (*tasks)[i];
            const Pointer path = tasksPath / i;
            const auto type =
                EnumMember<LevelTaskType>(task, "taskType", &ParseLevelTaskType, kLevelTaskTypeCount);
            if (!type)
                continue;
            // insert fails when this level already had the kind. The repeated task is still
            // checked further, so its other faults appear in the same run.
            if (!seen.insert(*type).second) {
                Report(path / "taskType",
                       "second " + ToString(*type) +
                           " task in this level: only the later one is tallied and judged");
            }
            CheckValues(task, path, *type);
            CheckCup(task, path, *type);
        }
    }

    void CheckValues(const json& task, const Pointer& path, LevelTaskType type) {
        // Index 0 is the target and 1 to 3 are the stars; the code below and CheckTimeThresholds
        // count on this order.
        static constexpr const char* kValueKeys[] = {"minimalValueToAchieve", "starOneThreshold",
                                                     "starTwoThreshold", "starThreeThreshold"};
        std::array<std::optional<double>, 4> values;
        for (std::size_t k = 0; k < values.size(); ++k) {
            values[k] = NumberMember(task, kValueKeys[k]);
            if (values[k] && *values[k] < 0.0) {
                Report(path / kValueKeys[k], std::string("field \"") + kValueKeys[k] +
                                                 "\" must not be negative, found " + Number(*values[k]));
            }
        }
        if (type == LevelTaskType::TASK_TIME_LIMIT) {
            CheckTimeThresholds(task, path, values);
        } else {
            // Compares star one with two, then two with three; equal values pass. An absent star
            // counts as 0, so 10, 20 and no third value is reported as 20 above 0.
            for (std::size_t k = 1; k + 1 < values.size(); ++k) {
                if (values[k] && values[k + 1] && *values[k] > *values[k + 1]) {
                    Report(path / kValueKeys[k + 1], std::string("star thresholds must not fall: ") +
                                                         kValueKeys[k] + " " + Number(*values[k]) + " is above " +
                                                         kValueKeys[k + 1] + " " + Number(*values[k + 1]));
                }
            }
        }
        const bool needsTarget = type == LevelTaskType::TASK_TIME_LIMIT || IsCountingTask(type);
        // A missing target was read as 0 and fails here too, reported at the task since the field
        // has no place. A target of -5 gets this message besides the one for negative values.
        if (needsTarget && values[0] && *values[0] <= 0.0) {
            Report(Member(task, "minimalValueToAchieve") ? path / "minimalValueToAchieve" : path,
                   "a " + ToString(type) + " task needs a minimalValueToAchieve above 0");
        }
    }

    // Less time is better: authored thresholds of a time limit may only shrink from one star to three,
    // and none may allow more time than the limit itself.
    void CheckTimeThresholds(const json& task, const Pointer& path, const std::array<std::optional<double>, 4>& values) {
        static constexpr const char* kStarKeys[] = {"starOneThreshold", "starTwoThreshold", "starThreeThreshold"};
        std::optional<double> previous;
        const char* previousKey = nullptr;
        for (std::size_t k = 0; k < 3; ++k) {
            // Absent stars are skipped, not read as 0, so each star is held against the nearest
            // earlier one given. With stars of 50, none and 55, the third is reported because 55
            // is above 50.
            if (Member(task, kStarKeys[k]) == nullptr || !values[k + 1])
                continue;
            const double value = *values[k + 1];
            // Applies only with a limit above 0; otherwise CheckValues reports the limit itself,
            // and comparing each star with it would add noise.
            if (values[0] && *values[0] > 0.0 && value > *values[0]) {
                Report(path / kStarKeys[k], std::string("a time limit's ") + kStarKeys[k] + " " + Number(value) +
                                                " allows more than the limit " + Number(*values[0]));
            }
            if (previous && value > *previous) {
                Report(path / kStarKeys[k], std::string("a time limit's thresholds must not rise: ") + previousKey +
                                                " " + Number(*previous) + " is below " + kStarKeys[k] + " " +
                                                Number(value));
            }
            // Moves on even after a fault: 40, 50, 45 gives one message, for the 50, as 45 is then
            // held against 50.
            previous = value;
            previousKey = kStarKeys[k];
        }
    }

    // An absent collectItemType counts as NONE, which suits other kinds but is a fault on a cup
    // task. A real cup is then tested twice, against the whole episode and against its own level.
    void CheckCup(const json& task, const Pointer& path, LevelTaskType type) {
        const json* cupValue = Member(task, "collectItemType");
        const auto cup = cupValue == nullptr
                             ? std::optional<EpisodeItemType>(EpisodeItemType::NONE)
                             : EnumMember<EpisodeItemType>(task, "collectItemType", &ParseEpisodeItemType,
                                                           kEpisodeItemTypeCount);
        if (!cup)
            return;
        const Pointer cupPath = cupValue != nullptr ? path / "collectItemType" : path;
        if (type != LevelTaskType::TASK_COLLECT_EPISODE_ITEM) {
            if (*cup != EpisodeItemType::NONE) {
                Report(cupPath, "only a TASK_COLLECT_EPISODE_ITEM task names a cup; this " + ToString(type) +
                                    " task has " + ToString(*cup));
            }
            return;
        }
        if (*cup == EpisodeItemType::NONE) {
            Report(cupPath,
                   "a TASK_COLLECT_EPISODE_ITEM task needs a collectItemType of CUP_BRONZE, CUP_SILVER or "
                   "CUP_GOLD");
            return;
        }
        const int line = document_.NearestPosition(cupPath).line;
        // The map spans the episode, so it catches a repeat on the same level or on another. Run
        // reads it at the end to find cups that were not offered.
        const auto [it, inserted] = cupLines_.emplace(*cup, line);
        if (!inserted) {
            Report(cupPath, "episode " + ToString(episode_) + " offers " + ToString(*cup) +
                                " more than once (first at line " + std::to_string(it->second) + ")");
        }
        if (currentLevel_) {
            const auto [other, first] = cupLevels_.emplace(*currentLevel_, *cup);
            // The same cup twice on a level was reported just above, so only a different one
            // counts here: CUP_BRONZE then CUP_GOLD on level 7 reports the gold one.
            if (!first && other->second != *cup) {
                Report(cupPath, ToString(*cup) + " is offered on level " + std::to_string(*currentLevel_) +
                                    " beside " + ToString(other->second) + "; each cup needs a level of its own");
            }
        }
    }

    void CheckTiles(const json& level, const Pointer& levelPath) {
        const json* tiles = Member(level, "tileChain");
        if (tiles == nullptr || !tiles->is_array())
            return;
        const Pointer tilesPath = levelPath / "tileChain";
        if (tiles->empty())
            Report(tilesPath, "a level needs at least one tile");
        for (std::size_t i = 0; i < tiles->size(); ++i) {
            const json& tile = (*tiles)[i];
            const Pointer path = tilesPath / i;
            // Counts from 0, so the third tile must carry 2. A tile without a readable order is
            // passed over.
            if (const auto order = IntMember(tile, "tileOrder"); order && *order != static_cast<int>(i)) {
                Report(path / "tileOrder", "tile at position " + std::to_string(i) + " has tileOrder " +
                                               std::to_string(*order) + "; the route expects " +
                                               std::to_string(i));
            }
            CheckSets(tile, path);
            CheckCustomObjects(tile, path);
        }
    }

    void CheckSets(const json& tile, const Pointer& tilePath) {
        const json* sets = Member(tile, "sets");
        if (sets == nullptr || !sets->is_array())
            return;
        // Made anew for each tile, so two tiles may use the same set name. Empty names are not
        // entered and get their own message instead of counting as duplicates.
        std::set<std::string> names;
        for (std::size_t i = 0; i < sets->size(); ++i) {
            const json* name = Member((*sets)[i], "name");
            if (name == nullptr || !name->is_string())
                continue;
            const Pointer namePath = tilePath / "sets" / i / "name";
            const std::string text = name->get<std::string>();
            if (text.empty()) {
                Report(namePath, "a set needs a name");
            } else if (!names.insert(text).second) {
                Report(namePath, "duplicate set \"" + text + "\" in this tile");
            }
        }
    }

    void CheckCustomObjects(const json& tile, const Pointer& tilePath) {
        const json* objects = Member(tile, "customObjects");
        if (objects == nullptr || !objects->is_array())
            return;
        for (std::size_t i = 0; i < objects->size(); ++i) {
            const json* rotation = Member((*objects)[i], "customLocalRotation");
            if (rotation == nullptr || !rotation->is_array() || rotation->size() != 4)
                continue;
            // A zero quaternion has no length and cannot be normalised to a rotation. All four
            // parts must be 0 to be reported: 0, 0, 0, 1 is the identity and passes, and a part
            // that is not a number clears the flag.
            bool allZero = true;
            for (const json& component : *rotation)
                allZero = allZero && component.is_number() && component.get<double>() == 0.0;
            if (allZero)
                Report(tilePath / "customObjects" / i / "customLocalRotation",
                       "a rotation must not be the zero quaternion");
        }
    }

    const Engine::JsonDocument& document_;
    GameEpisode episode_;
    std::vector<std::string>& problems_;
    // The line of each cup's first offer, quoted when the cup turns up again.
    std::map<EpisodeItemType, int> cupLines_;
    // The first cup met under each level number; levels that repeat a number share one entry.
    std::map<int, EpisodeItemType> cupLevels_;
    std::optional<int> currentLevel_;
};

}  // namespace

std::vector<std::string> ContentValidator::Validate(const std::filesystem::path& assetDir) {
    std::vector<std::string> problems;
    GameLevelsData catalogue;
    for (GameEpisode episode : kEpisodes) {
        const Engine::JsonDocument document =
            Engine::JsonDocument::Load(LevelCatalogueLoader::EpisodeFile(assetDir, episode));
        // The loader gets the document even when it is not valid, while the checker reads its
        // contents and runs only on a valid one. This order also puts the loader's messages first
        // within each episode.
        LevelCatalogueLoader::LoadEpisode(document, episode, catalogue, problems);
        if (document.IsValid())
            EpisodeChecker(document, episode, problems).Run();
    }
    RouteContentCheck::Run(assetDir, problems);
    std::vector<std::string> codes;
    for (std::int32_t i = 0; i < kLangCount; ++i) codes.push_back(ToString(static_cast<Lang>(i)));
    // Taken only once codes is complete, because a further push_back could move the strings and
    // leave the views dangling. codes must also live until the audit returns.
    const std::vector<std::string_view> codeViews(codes.begin(), codes.end());
    const std::vector<std::string_view> required = RequiredTerms();
    for (std::string& problem : TranslationAudit::Check(assetDir / TranslationTables::kFolder, codeViews, required))
        problems.push_back(std::move(problem));
    return problems;
}

// Joins the menu's terms with the one for a language's own name, which the menu list does not
// supply here. The views own no text.
std::vector<std::string_view> ContentValidator::RequiredTerms() {
    std::vector<std::string_view> terms;
    for (const auto& [term, english] : MenuTerms::English()) terms.push_back(term);
    terms.push_back(LanguageChoice::kLanguageNameTerm);
    return terms;
}

}  // namespace Tamberlo
