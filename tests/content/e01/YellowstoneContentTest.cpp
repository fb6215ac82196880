// The Yellowstone episode: the campaign's opening levels, their tutorials, cups and routes, built the way
// the game builds them.
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/GameContent.h"
#include "content/LevelCatalogueLoader.h"
#include "content/art/SpriteLibrary.h"
#include "content/breakables/BreakableTemplates.h"
#include "content/cargo/CargoTemplates.h"
#include "content/contact/ContactTemplates.h"
#include "content/objects/ObjectTemplates.h"
#include "content/police/PoliceTemplates.h"
#include "content/tiles/TileTemplates.h"
#include "content/vehicles/VehicleCatalogLoader.h"
#include "content/vehicles/VehicleTemplates.h"
#include "core/CollectableType.h"
#include "core/EpisodeItemType.h"
#include "core/GameChannels.h"
#include "core/GameController.h"
#include "core/GameLevelsData.h"
#include "core/GameSettings.h"
#include "core/LevelTaskType.h"
#include "core/LevelTasksController.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraRig2D.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Prefab.h"
#include "engine/core/Runtime.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "level/CoinPatternSpawner.h"
#include "level/GameSpawner.h"
#include "level/SpawnData.h"
#include "level/TilingSystem.h"
#include "objects/CollectableController.h"
#include "objects/contact/FallingBridgeController.h"
#include "objects/contact/VoidInvokeOnCollisionController.h"
#include "objects/damage/DamageableObjectController.h"
#include "support/ContentRuntime.h"
#include "support/RouteInspection.h"
#include "support/TestRuntime.h"

namespace Tamberlo {
namespace {

using Engine::GameObject;
using Testing::CountCoins;
using Testing::GroundOf;
using Testing::GuaranteedCoins;
using Testing::Joined;
using Testing::LengthToFinish;
using Testing::RouteTiles;
using Testing::TaskTarget;
using Engine::LogLevel;

constexpr GameEpisode kEpisode = GameEpisode::E01;
constexpr const char* kPrefix = "E01_";
// Both bounds are inclusive. A route whose finish cannot be found is surveyed with length 0, so it
// fails on this lower bound.
constexpr float kMinRouteLength = 60.0f;    // metres
constexpr float kMaxRouteLength = 400.0f;   // metres

// Every template and the spawn data, registered the way the game registers them.
class YellowstoneContent : public Testing::ContentRuntime {
public:
    // The result can be null, so a test asserts on it before use.
    const EpisodeSpawnData* episode() { return spawnData().GetEpisodeSpawnData(kEpisode); }
    // This two-argument form hides the inherited one of the same name, which is why the call below
    // names the base class.
    void BuildLevelScene(const GameLevelsData& levels, int levelNum) {
        ContentRuntime::BuildLevelScene(levels, kEpisode, levelNum);
    }
};

// What one built level holds, gathered once for all the checks below (building twenty scenes is slow).
struct LevelSurvey {
    // Points into the catalogue, which is static, so it stays valid after the surveyed scene is
    // gone.
    const GameLevelData* level = nullptr;
    // Stays at 0 when no length to the finish could be worked out.
    float length = 0.0f;      // metres from the vehicle's start to the finish line
    int coins = 0;            // coins the player is sure to meet
    // Counts breakables on inactive objects too, as the search in Survey asks for them.
    int breakables = 0;
    int finishes = 0;
    int jumps = 0;            // route tiles built as a flip jump
    bool startsAboveGround = false;
    bool boostZone = false;
    bool backFlipZone = false;
    bool frontFlipZone = false;
    // Holds an entry only for the kinds that were found, so readers use find and take a missing
    // kind as zero.
    std::map<EpisodeItemType, int> cups;
    std::vector<std::string> seamFaults;
};

// The catalogue is loaded once, on the first call. The check for problems runs on every call, so
// each test that reads a broken catalogue reports it, not just the first.
const GameLevelsData& Catalogue() {
    static const auto levels = LevelCatalogueLoader::Load();
    EXPECT_TRUE(levels.problems.empty()) << Joined(levels.problems);
    return *levels.data;
}

// Builds the level in a runtime of its own, which is destroyed on return. The survey therefore
// keeps counts, flags and texts, and no pointer to a scene object.
LevelSurvey Survey(const GameLevelData& level) {
    LevelSurvey survey;
    survey.level = &level;
    YellowstoneContent content;
    content.BuildLevelScene(Catalogue(), level.levelNum);
    // Frames are run before the tiles are read, so the counts describe a scene that has started
    // up.
    content.test().Step(2);
    // Slot i matches entry i of the level's tile chain, and a tile that was not built leaves a
    // null there. The loop relies on this to read tile names by the same index.
    const std::vector<GameObject*> tiles = RouteTiles(content.runtime(), level.tileChainList.size());
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        if (!tiles[i]) {
            survey.seamFaults.push_back("tile " + std::to_string(i) + " was not built");
            continue;
        }
        GameObject& tile = *tiles[i];
        survey.coins += GuaranteedCoins(content.runtime(), tile);
        survey.breakables += static_cast<int>(tile.GetComponentsInChildren<DamageableObjectController>(true).size());
        if (tile.transform().Find("Fixed/FinishLine")) ++survey.finishes;
        // A jump is known by its tile name alone: \"E01_L01_Jump01\" counts. A jump tile named
        // without \"Jump\" would lower the number of flips a level may ask for.
        if (level.tileChainList[i].tileName.find("Jump") != std::string::npos) ++survey.jumps;
        for (const CollectableController* item : tile.GetComponentsInChildren<CollectableController>(true))
            if (item->_type == CollectableType::EPISODE_ITEM) ++survey.cups[item->_episodeItemType];
        // Only zones left active by the level's sets can be entered.
        for (const VoidInvokeOnCollisionController* zone : tile.GetComponentsInChildren<VoidInvokeOnCollisionController>()) {
            // A zone can be switched on itself and still lie under a parent that is off, so the
            // whole hierarchy is asked.
            if (!zone->gameObject().activeInHierarchy()) continue;
            // Zones are told apart by the channel object they raise, compared by address. The
            // flags are or-ed together, so one zone anywhere on the route is enough.
            survey.boostZone |= zone->_voidEventChannel == content.channels().showBoostTutorial;
            survey.backFlipZone |= zone->_voidEventChannel == content.channels().showBackFlipTutorial;
            survey.frontFlipZone |= zone->_voidEventChannel == content.channels().showFrontFlipTutorial;
        }
        // The last tile has no seam after it. A missing next tile is skipped because it is
        // reported when the loop reaches it.
        if (i + 1 >= tiles.size() || !tiles[i + 1]) continue;
        Engine::EdgeCollider2D* left = GroundOf(tile);
        Engine::EdgeCollider2D* right = GroundOf(*tiles[i + 1]);
        if (!left || !right) {
            survey.seamFaults.push_back("seam " + std::to_string(i) + " has a tile without ground");
            continue;
        }
        // Profile points are local to each tile, so both ends are taken to world space first. The
        // seam runs from the last point of this tile to the first point of the next.
        const glm::vec3 end = left->transform().TransformPoint({left->points().back(), 0.0f});
        const glm::vec3 start = right->transform().TransformPoint({right->points().front(), 0.0f});
        // Ends may differ by up to a millimetre on each axis. For example, ends at y = 2.000 and
        // 2.004 are reported as a step.
        if (std::fabs(end.x - start.x) > 1e-3f || std::fabs(end.y - start.y) > 1e-3f)
            survey.seamFaults.push_back("seam " + std::to_string(i) + " opens a step or a gap");
        // Neighbour points let the physics treat two edge chains as one surface. Without them a
        // body can catch on the joint even where the ends meet exactly.
        if (!left->adjacentEnd() || !right->adjacentStart())
            survey.seamFaults.push_back("seam " + std::to_string(i) + " has no ghost vertices");
    }
    survey.length = LengthToFinish(tiles, level).value_or(0.0f);
    const glm::vec3 startPosition = level.vehicleStartPosition;
    // Looks straight down from the start for ground on Layer01. A start below the ground or more
    // than 5 m above it finds nothing and stays false.
    survey.startsAboveGround = static_cast<bool>(
        Engine::Physics2D::Of(content.runtime())
            .Raycast({startPosition.x, startPosition.y}, {0.0f, -1.0f}, 5.0f,
                     Engine::LayerMask::Bit(Engine::LayerMask::Layer01)));
    return survey;
}

// The episode in level order.
const std::vector<LevelSurvey>& Episode() {
    // Built on the first call and shared by the later tests, so the cost of building the scenes is
    // paid once per process.
    static const std::vector<LevelSurvey> surveys = [] {
        std::vector<LevelSurvey> out;
        const auto* list = Catalogue().GetListByEpisode(kEpisode);
        if (!list) return out;
        // A missing level is skipped rather than kept as a gap. Index i is therefore level i + 1
        // only while all twenty exist, and code that indexes the result depends on that.
        for (int levelNum = 1; levelNum <= 20; ++levelNum)
            if (const GameLevelData* level = Catalogue().GetGameLevelData(kEpisode, levelNum))
                out.push_back(Survey(*level));
        return out;
    }();
    return surveys;
}

bool HasTask(const GameLevelData& level, LevelTaskType type) {
    for (const LevelTask& task : level.levelTasks.levelTasks)
        if (task.taskType == type) return true;
    return false;
}

// The first level, in play order, that asks for the task; 0 when none does.
int FirstLevelWith(LevelTaskType type) {
    // The first hit is the earliest level because the surveys are stored in level order. No level
    // is numbered 0, so 0 can stand for none.
    for (const LevelSurvey& survey : Episode())
        if (HasTask(*survey.level, type)) return survey.level->levelNum;
    return 0;
}

TEST(YellowstoneContentTest, EveryLevelIsOneUnbrokenRouteWhoseTargetsCanBeMet) {
    ASSERT_EQ(Episode().size(), 20u);
    for (const LevelSurvey& survey : Episode()) {
        const GameLevelData& level = *survey.level;
        SCOPED_TRACE("level " + std::to_string(level.levelNum));
        EXPECT_TRUE(survey.seamFaults.empty()) << Joined(survey.seamFaults);
        EXPECT_GE(survey.length, kMinRouteLength);
        EXPECT_LE(survey.length, kMaxRouteLength);
        EXPECT_EQ(survey.finishes, 1);
        EXPECT_TRUE(survey.startsAboveGround);
        EXPECT_GE(level.levelTasks.levelTasks.size(), 1u);
        EXPECT_LE(level.levelTasks.levelTasks.size(), 3u);
        for (const LevelTask& task : level.levelTasks.levelTasks) {
            SCOPED_TRACE(ToString(task.taskType));
            switch (task.taskType) {
                case LevelTaskType::TASK_COLLECT_COINS:
                    // Three stars must be within reach of a run that takes every coin it is sure to meet.
                    EXPECT_LE(task.starThreeThreshold, static_cast<float>(survey.coins));
                    break;
                case LevelTaskType::TASK_DESTROY:
                    // Unlike the coins, this compares with everything breakable on the route,
                    // whether or not it is active.
                    EXPECT_LE(task.starThreeThreshold, static_cast<float>(survey.breakables));
                    break;
                case LevelTaskType::TASK_EVO_BACKFLIP:
                case LevelTaskType::TASK_EVO_FRONTFLIP:
                    // One flip a jump is the least a player can be asked for.
                    EXPECT_LE(task.minimalValueToAchieve, static_cast<float>(survey.jumps));
                    break;
                case LevelTaskType::TASK_TIME_LIMIT:
                    // The limit must be longer than the drive at a steady 11 m/s: a 220 m route
                    // needs more than 20 s.
                    EXPECT_GT(task.minimalValueToAchieve, survey.length / 11.0f) << "faster than top speed";
                    break;
                default:
                    break;
            }
            if (task.taskType != LevelTaskType::TASK_TIME_LIMIT && task.taskType != LevelTaskType::TASK_EMPTY &&
                task.taskType != LevelTaskType::TASK_SECURE_DELIVERY) {
                // The three kinds left out above are not held to rising thresholds. For the others
                // one star equals the target, and two and three stars may not ask for less than
                // the star before.
                EXPECT_EQ(task.starOneThreshold, task.minimalValueToAchieve) << "one star for meeting the target";
                EXPECT_LE(task.starOneThreshold, task.starTwoThreshold);
                EXPECT_LE(task.starTwoThreshold, task.starThreeThreshold);
            }
        }
    }
}

TEST(YellowstoneContentTest, TutorialsStandInTheFirstLevelsThatNeedThem) {
    const auto& episode = Episode();
    ASSERT_EQ(episode.size(), 20u);
    // The two start-popup tutorials are tied to these level numbers.
    ASSERT_EQ(episode[0].level->levelTasks.levelTasks.size(), 1u);
    EXPECT_EQ(episode[0].level->levelTasks.levelTasks[0].taskType, LevelTaskType::TASK_EMPTY);
    // Index 3 is level 4. Together with the next check this makes level 4 the first delivery
    // level, and not merely one of them.
    EXPECT_TRUE(episode[3].level->levelTasks.HasSecureDeliveryTask());
    EXPECT_EQ(FirstLevelWith(LevelTaskType::TASK_SECURE_DELIVERY), 4);
    EXPECT_LE(episode[0].length, 200.0f) << "the first level is a short drive";

    struct Case {
        const char* zone;
        LevelTaskType teaches;
        // A pointer to the flag to read, so one loop serves both kinds of flip.
        bool LevelSurvey::*shown;
    } cases[] = {{"back flip", LevelTaskType::TASK_EVO_BACKFLIP, &LevelSurvey::backFlipZone},
                 {"front flip", LevelTaskType::TASK_EVO_FRONTFLIP, &LevelSurvey::frontFlipZone}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        const int first = FirstLevelWith(c.teaches);
        ASSERT_GT(first, 0) << "no level asks for it";
        std::vector<int> shownIn;
        for (const LevelSurvey& survey : episode)
            if (survey.*c.shown) shownIn.push_back(survey.level->levelNum);
        // Comparing whole lists checks two things at once: the zone stands in the first level that
        // asks for the flip, and in no other.
        EXPECT_EQ(shownIn, std::vector<int>{first});
    }
    // Boosting is taught once, after the basics and before the first jump tutorial.
    std::vector<int> boostIn;
    for (const LevelSurvey& survey : episode)
        if (survey.boostZone) boostIn.push_back(survey.level->levelNum);
    ASSERT_EQ(boostIn.size(), 1u);
    EXPECT_GT(boostIn[0], 1);
    // Both flips are known to be asked for by now, since the loop above stops the test otherwise.
    // A 0 for none would make this minimum useless.
    EXPECT_LT(boostIn[0], std::min(FirstLevelWith(LevelTaskType::TASK_EVO_BACKFLIP),
                                   FirstLevelWith(LevelTaskType::TASK_EVO_FRONTFLIP)));
}

TEST(YellowstoneContentTest, EachCupIsOfferedOnOneLevelWithGoldTheHardestNearTheEnd) {
    struct Case {
        EpisodeItemType cup;
        // Filled in by the loop below and read by the order checks after it. It stays 0 when no
        // level offers the cup.
        int level = 0;
    } cases[] = {{EpisodeItemType::CUP_BRONZE}, {EpisodeItemType::CUP_SILVER}, {EpisodeItemType::CUP_GOLD}};
    // Taken by reference, as the level found must remain in the table after the loop.
    for (Case& c : cases) {
        SCOPED_TRACE(ToString(c.cup));
        int offered = 0;
        for (const LevelSurvey& survey : Episode()) {
            const GameLevelData& level = *survey.level;
            if (!level.levelTasks.HasCollectEpisodeItemTask() || level.levelTasks.GetEpisodeItemType() != c.cup)
                continue;
            ++offered;
            c.level = level.levelNum;
            const auto placed = survey.cups.find(c.cup);
            // A cup that was not placed has no entry in the map and counts as 0.
            EXPECT_GE(placed == survey.cups.end() ? 0.0f : static_cast<float>(placed->second),
                      TaskTarget(level, LevelTaskType::TASK_COLLECT_EPISODE_ITEM))
                << "level " << level.levelNum << " asks for a cup it does not place";
        }
        EXPECT_EQ(offered, 1);
    }
    EXPECT_LT(cases[0].level, cases[1].level);
    EXPECT_LT(cases[1].level, cases[2].level);
    EXPECT_GE(cases[2].level, 16);
    // Needed before the lookup below: level 0 would turn into index -1, which wraps to a huge
    // unsigned number.
    ASSERT_GT(cases[2].level, 0);
    const auto& gold = Episode()[static_cast<std::size_t>(cases[2].level - 1)];
    for (const Case& c : cases) {
        if (c.level > 0) {
            // Gold is compared with itself as well, which always holds. Equal numbers of tasks are
            // accepted, so gold need only not be the easier level.
            EXPECT_GE(gold.level->levelTasks.levelTasks.size(),
                      Episode()[static_cast<std::size_t>(c.level - 1)].level->levelTasks.levelTasks.size());
        }
    }
}

TEST(YellowstoneContentTest, TheEpisodeMixesTheTaskKinds) {
    struct Case {
        LevelTaskType type;
        int atLeast;
    } cases[] = {{LevelTaskType::TASK_SECURE_DELIVERY, 2}, {LevelTaskType::TASK_DESTROY, 1},
                 {LevelTaskType::TASK_TIME_LIMIT, 2},      {LevelTaskType::TASK_COLLECT_COINS, 2},
                 {LevelTaskType::TASK_EVO_BACKFLIP, 1},    {LevelTaskType::TASK_EVO_FRONTFLIP, 1},
                 {LevelTaskType::TASK_EMPTY, 1}};
    for (const Case& c : cases) {
        // Counts levels, not tasks. A level with two tasks of different kinds adds to both of
        // their counts.
        int levels = 0;
        for (const LevelSurvey& survey : Episode())
            if (HasTask(*survey.level, c.type)) ++levels;
        EXPECT_GE(levels, c.atLeast) << ToString(c.type);
    }
    // The empty task is the first level's alone: elsewhere it would hide the other goals' meaning.
    for (const LevelSurvey& survey : Episode())
        if (survey.level->levelNum != 1) {
            EXPECT_FALSE(HasTask(*survey.level, LevelTaskType::TASK_EMPTY)) << "level " << survey.level->levelNum;
        }
}

// Ground height and slope (radians) of a profile at x.
std::pair<float, float> GroundAt(const std::vector<glm::vec2>& p, float x) {
    // Expects points in order of rising x and interpolates between the two around x. With (0, 0)
    // and (4, 2), x = 1 gives t = 0.25, height 0.5 and a slope of about 27 degrees. An x outside
    // the profile gets the last point's height and a slope of zero.
    for (std::size_t i = 0; i + 1 < p.size(); ++i)
        if (x >= p[i].x && x <= p[i + 1].x) {
            const float t = (x - p[i].x) / (p[i + 1].x - p[i].x);
            return {p[i].y + t * (p[i + 1].y - p[i].y), std::atan2(p[i + 1].y - p[i].y, p[i + 1].x - p[i].x)};
        }
    return {p.back().y, 0.0f};
}

TEST(YellowstoneContentTest, FlipJumpsGiveAirTimeAndComeDownOnALandingSlope) {
    YellowstoneContent content;
    const EpisodeSpawnData* record = content.episode();
    ASSERT_NE(record, nullptr);
    const Engine::Prefab* prefab = record->GetTileRouteByName("E01_L01_Jump01");
    ASSERT_NE(prefab, nullptr);
    GameObject& tile = content.runtime().Instantiate(*prefab);
    Engine::EdgeCollider2D* ground = GroundOf(tile);
    ASSERT_NE(ground, nullptr);
    const std::vector<glm::vec2> p = ground->points();
    // The lip: the last point of the climb, where the profile starts to turn over (points are rounded to
    // millimetres, so a straight ramp wobbles by a fraction of a degree).
    std::size_t lip = 0;
    // The ends are left out because each candidate needs a segment on both sides.
    for (std::size_t i = 1; i + 1 < p.size(); ++i) {
        const float in = std::atan2(p[i].y - p[i - 1].y, p[i].x - p[i - 1].x);
        const float out = std::atan2(p[i + 1].y - p[i].y, p[i + 1].x - p[i].x);
        // Wants a climb of more than 10 degrees followed by a segment more than 2 degrees flatter.
        // Going from 20 to 19.9 degrees is passed over as rounding, while 20 to 15 marks the lip.
        if (in > glm::radians(10.0f) && out < in - glm::radians(2.0f)) {
            lip = i;
            break;
        }
    }
    // The search starts at 1, so 0 can only mean that nothing was found. It also keeps the lip - 1
    // below within the profile.
    ASSERT_GT(lip, 0u) << "no take-off";
    const float takeOff = std::atan2(p[lip].y - p[lip - 1].y, p[lip].x - p[lip - 1].x);
    // Speeds from a hesitant approach to the pickup's top speed (m/s); the chassis flies ~0.8 m up.
    struct Case {
        float speed;
        float leastAirTime;  // seconds
    } cases[] = {{8.0f, 0.8f}, {9.0f, 1.0f}, {10.0f, 1.1f}, {11.0f, 1.2f}};
    for (const Case& c : cases) {
        SCOPED_TRACE("at " + std::to_string(c.speed) + " m/s");
        const glm::vec2 v{c.speed * std::cos(takeOff), c.speed * std::sin(takeOff)};
        // At time zero the arc starts on the lip itself and would count as landed at once, so the
        // flight is sampled from 0.1 s on.
        float t = 0.1f;
        float x = 0.0f;
        // Steps of 5 ms bound the error in the landing time, and the 4 s limit ends the loop if
        // the arc never meets the ground.
        for (; t < 4.0f; t += 0.005f) {
            x = p[lip].x + v.x * t;
            // Plain ballistic flight without drag: 4.905 is half of 9.81 m/s².
            const float y = p[lip].y + v.y * t - 4.905f * t * t;
            if (y <= GroundAt(p, x).first) break;
        }
        EXPECT_GE(t, c.leastAirTime);
        EXPECT_LT(x, p.back().x) << "lands beyond the tile";
        // Downhill slopes are negative, so -20 passes and -10 fails. An arc that leaves the tile
        // gets slope 0 from GroundAt and fails here too.
        EXPECT_LE(glm::degrees(GroundAt(p, x).second), -15.0f) << "lands on flat ground at x = " << x;
    }
}

}  // namespace
}  // namespace Tamberlo
