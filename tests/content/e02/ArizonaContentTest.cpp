// The Arizona episode's authored tiles, spawn entry and levels, loaded through the game's own loaders.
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
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "level/CoinPatternSpawner.h"
#include "level/GameSpawner.h"
#include "level/SpawnData.h"
#include "level/TilingSystem.h"
#include "objects/CollectableController.h"
#include "objects/contact/FallingBridgeController.h"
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

// The accessor, the scene builder and the catalogue lookups below go through this one value, so
// the spawn record and the levels being compared belong to the same episode.
constexpr GameEpisode kEpisode = GameEpisode::E02;
// Serves twice: as the filter that picks this episode's lines out of the loader's problems, and as
// the required start of each prefab name in the episode's six lists.
constexpr const char* kPrefix = "E02_";
constexpr float kMinTileWidth = 16.0f;      // metres
constexpr float kMaxTileWidth = 40.0f;      // metres
// Compared with the absolute slope, so descents are held to it as well. A rise of 1 over a run of
// 2 is about 26.6 degrees and fails, while 1 over 2.5 is about 21.8 and passes.
constexpr float kMaxSlopeDegrees = 25.0f;   // what the starting pickup climbs at full throttle
constexpr float kMaxTurnDegrees = 10.0f;    // direction change at one profile point
// Added on both sides of a plank: one centred at x = 3 covers 2 to 4.
constexpr float kPlankReach = 1.0f;         // from a bridge plank's centre to the ground it rests on
constexpr float kMinRouteLength = 60.0f;    // metres
constexpr float kMaxRouteLength = 400.0f;   // metres

// Every template and the spawn data, registered the way the game registers them.
class ArizonaContent : public Testing::ContentRuntime {
public:
    // Callers assert that the result is not null before they read a list from it.
    const EpisodeSpawnData* episode() { return spawnData().GetEpisodeSpawnData(kEpisode); }
    void BuildLevelScene(const GameLevelsData& levels, int levelNum) {
        // The base class must be named here. The two-argument method hides the inherited one, so
        // an unqualified call with three arguments would not compile.
        ContentRuntime::BuildLevelScene(levels, kEpisode, levelNum);
    }
};

// Keeps the lines that contain the word anywhere, in their original order. No match gives an empty
// list, which is what the load test wants to see.
std::vector<std::string> Mentioning(const std::vector<std::string>& lines, const std::string& word) {
    std::vector<std::string> out;
    for (const auto& line : lines)
        if (line.find(word) != std::string::npos) out.push_back(line);
    return out;
}

TEST(ArizonaContentTest, LoadsWithoutProblemsAndKeepsItsOwnTileFile) {
    ArizonaContent content;
    EXPECT_TRUE(content.artProblems().empty()) << Joined(content.artProblems());
    // Only lines that mention the prefix fail this check, so a problem with another episode's
    // content does not. The failure message still prints the full list for context.
    EXPECT_TRUE(Mentioning(content.problems(), kPrefix).empty()) << Joined(content.problems());
    const EpisodeSpawnData* record = content.episode();
    ASSERT_NE(record, nullptr);
    ASSERT_GE(record->tileRoutesLayer01.size(), 10u);
    // The lists are visited through their addresses, so the one loop covers all six layers without
    // copying a vector.
    for (const auto* list : {&record->prefabsLayer00, &record->tileRoutesLayer01, &record->prefabsLayer02,
                             &record->prefabsLayer03, &record->prefabsLayer04, &record->prefabsLayer05}) {
        ASSERT_FALSE(list->empty());
        for (const Engine::Prefab* prefab : *list) {
            ASSERT_NE(prefab, nullptr);
            // Searching backwards from position 0 can only match at the very start. "E02_Road"
            // gives 0 and passes; "Old_E02_Road" gives npos and fails.
            EXPECT_EQ(prefab->name().rfind(kPrefix, 0), 0u) << prefab->name();
        }
    }
    // Route tiles borrowed from another episode's file would carry that episode's look, not this one's.
    const auto levels = LevelCatalogueLoader::Load();
    ASSERT_TRUE(levels.problems.empty()) << Joined(levels.problems);
    for (const Engine::Prefab* prefab : record->tileRoutesLayer01) {
        GameObject& tile = content.runtime().Instantiate(*prefab);
        // The width is a field of the component, so the prefab has to be built before it can be
        // read. Both limits are inclusive: 16 and 40 pass.
        const TilingSystem* tiling = tile.GetComponent<TilingSystem>();
        ASSERT_NE(tiling, nullptr) << prefab->name();
        EXPECT_GE(tiling->tileWidth, kMinTileWidth) << prefab->name();
        EXPECT_LE(tiling->tileWidth, kMaxTileWidth) << prefab->name();
        content.runtime().DestroyImmediate(tile);
    }
}

TEST(ArizonaContentTest, EveryTemplateBuildsWithItsArtAndRegisteredParts) {
    ArizonaContent content;
    const EpisodeSpawnData* record = content.episode();
    ASSERT_NE(record, nullptr);
    for (const auto* list : {&record->prefabsLayer00, &record->tileRoutesLayer01, &record->prefabsLayer02,
                             &record->prefabsLayer03, &record->prefabsLayer04, &record->prefabsLayer05}) {
        for (const Engine::Prefab* prefab : *list) {
            GameObject& tile = content.runtime().Instantiate(*prefab);
            EXPECT_FALSE(tile.GetComponentsInChildren<Engine::SpriteRenderer>(true).empty()) << prefab->name();
        }
    }
    // A sprite the library lacks or a template path nothing registered warns while the tile builds.
    EXPECT_EQ(content.test().log().Count(LogLevel::Warning), 0)
        << Joined(content.test().log().Texts(LogLevel::Warning));
    // Both counts are read before the set lookups below, so they cover the six layers just built
    // and not the tiles instantiated again for their sets.
    EXPECT_EQ(content.test().log().Count(LogLevel::Error), 0) << content.test().Errors();

    const auto levels = LevelCatalogueLoader::Load();
    ASSERT_TRUE(levels.problems.empty()) << Joined(levels.problems);
    for (const auto& level : *levels.data->GetListByEpisode(kEpisode))
        for (const GameTileData& entry : level->tileChainList) {
            // Levels refer to tiles by name only, so renaming a tile without updating the levels
            // ends here, with the level number and the missing name in the message.
            const Engine::Prefab* prefab = record->GetTileRouteByName(entry.tileName);
            ASSERT_NE(prefab, nullptr) << "level " << level->levelNum << ": " << entry.tileName;
            // Custom objects are looked up among the common prefabs, not in this episode's record,
            // so one registered only for the episode would not be found.
            for (const CustomObjectData& custom : entry.customObjects)
                EXPECT_NE(content.spawnData().GetCommonPrefabByName(custom.prefabName), nullptr)
                    << "level " << level->levelNum << ": " << custom.prefabName;
            // A set can only be checked on a built tile, so entries that name none skip the cost
            // of building one.
            if (entry.sets.empty()) continue;
            GameObject& tile = content.runtime().Instantiate(*prefab);
            for (const std::string& set : entry.sets)
                EXPECT_NE(tile.transform().Find(std::string(TilingSystem::SET_PREFAB_PATH) + set), nullptr)
                    << entry.tileName << " has no set " << set;
            content.runtime().DestroyImmediate(tile);
        }
}

TEST(ArizonaContentTest, RouteProfilesAreDrivableAndEndAtTheirTileHeights) {
    ArizonaContent content;
    const EpisodeSpawnData* record = content.episode();
    ASSERT_NE(record, nullptr);
    for (const Engine::Prefab* prefab : record->tileRoutesLayer01) {
        GameObject& tile = content.runtime().Instantiate(*prefab);
        const TilingSystem* tiling = tile.GetComponent<TilingSystem>();
        Engine::EdgeCollider2D* ground = GroundOf(tile);
        ASSERT_TRUE(tiling && ground) << prefab->name();
        EXPECT_TRUE(ground->gameObject().CompareTag("Ground")) << prefab->name();
        const auto& p = ground->points();
        // Two points make the shortest profile with a segment. The front and back reads and the
        // segment loop below rely on it.
        ASSERT_GE(p.size(), 2u);
        // A canyon spanned by a falling bridge is crossed on the planks, not driven through.
        float bridgeFrom = std::numeric_limits<float>::infinity();
        // The range starts inside out, from plus infinity to minus infinity, so a tile without
        // planks has no bridged x at all. Planks at 3 and 4 narrow it to 2 through 5.
        float bridgeTo = -std::numeric_limits<float>::infinity();
        for (const FallingBridgeController* bridge : tile.GetComponentsInChildren<FallingBridgeController>(true))
            for (const auto& plank : bridge->bridgeParts) {
                if (!plank) continue;
                // Taken relative to the tile, because the profile points it is compared with are
                // centred on the tile and not placed in the world.
                const float x = plank->transform().position().x - tile.transform().position().x;
                bridgeFrom = std::min(bridgeFrom, x - kPlankReach);
                bridgeTo = std::max(bridgeTo, x + kPlankReach);
            }
        // All planks of a tile share one span, from the leftmost reach to the rightmost, with both
        // ends included.
        const auto bridged = [&](float x) { return x >= bridgeFrom && x <= bridgeTo; };
        // A profile is centred on its tile: a width of 24 must run from -12 to 12. The float
        // comparison forgives rounding in the last few bits and nothing more.
        EXPECT_FLOAT_EQ(p.front().x, -tiling->tileWidth / 2.0f) << prefab->name();
        EXPECT_FLOAT_EQ(p.back().x, tiling->tileWidth / 2.0f) << prefab->name();
        EXPECT_FLOAT_EQ(p.front().y, tiling->startYPosition) << prefab->name();
        EXPECT_FLOAT_EQ(p.back().y, tiling->endYPosition) << prefab->name();
        for (std::size_t i = 0; i + 1 < p.size(); ++i) {
            // Strictly rising x rules out vertical walls and profiles that double back. It is
            // tested before the bridge exemption, so it holds under the planks too.
            EXPECT_GT(p[i + 1].x, p[i].x) << prefab->name() << " at x = " << p[i].x;
            // The slope uses two points and the turn uses three, so all three are tested against
            // the bridge. The size test comes first because the last segment has no third point.
            if (bridged(p[i].x) || bridged(p[i + 1].x) || (i + 2 < p.size() && bridged(p[i + 2].x))) continue;
            const float slope = std::atan2(p[i + 1].y - p[i].y, p[i + 1].x - p[i].x);
            EXPECT_LE(std::fabs(glm::degrees(slope)), kMaxSlopeDegrees) << prefab->name() << " at x = " << p[i].x;
            if (i + 2 < p.size()) {
                // The turn is the difference between neighbouring slopes. Going from 6 degrees up
                // to 5 degrees down turns by 11 and fails, although each slope alone is well
                // within its limit.
                const float next = std::atan2(p[i + 2].y - p[i + 1].y, p[i + 2].x - p[i + 1].x);
                EXPECT_LE(std::fabs(glm::degrees(next - slope)), kMaxTurnDegrees)
                    << prefab->name() << " at x = " << p[i + 1].x;
            }
        }
        content.runtime().DestroyImmediate(tile);
    }
}

// Builds each level as the game does and checks what a change to a tile or a level would break: the
// seams, the start, the length, and that every counting target can be met with what lies on the route.
TEST(ArizonaContentTest, EveryLevelIsOneUnbrokenRouteWhoseTargetsCanBeMet) {
    const auto levels = LevelCatalogueLoader::Load();
    ASSERT_TRUE(levels.problems.empty()) << Joined(levels.problems);
    const auto* list = levels.data->GetListByEpisode(kEpisode);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->size(), 20u);
    for (const auto& level : *list) {
        SCOPED_TRACE("level " + std::to_string(level->levelNum));
        // Constructed inside the loop so that each level gets its own runtime, and no tile or
        // collider of the previous level can be counted or hit by the ray.
        ArizonaContent content;
        content.BuildLevelScene(*levels.data, level->levelNum);
        content.test().Step(2);

        const std::vector<GameObject*> tiles = RouteTiles(content.runtime(), level->tileChainList.size());
        int coins = 0;
        int breakables = 0;
        std::map<EpisodeItemType, int> cups;
        // The counting comes before the break on the last tile. That tile has no seam to its
        // right, but its coins, breakables and items still belong to the totals.
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            ASSERT_NE(tiles[i], nullptr) << "tile " << i;
            coins += GuaranteedCoins(content.runtime(), *tiles[i]);
            breakables += static_cast<int>(tiles[i]->GetComponentsInChildren<DamageableObjectController>(true).size());
            for (const CollectableController* item : tiles[i]->GetComponentsInChildren<CollectableController>(true))
                if (item->_type == CollectableType::EPISODE_ITEM) ++cups[item->_episodeItemType];
            if (i + 1 == tiles.size()) break;
            ASSERT_NE(tiles[i + 1], nullptr) << "tile " << i + 1;
            Engine::EdgeCollider2D* left = GroundOf(*tiles[i]);
            Engine::EdgeCollider2D* right = GroundOf(*tiles[i + 1]);
            ASSERT_TRUE(left && right);
            // Collider points are local to their own object, so both ends are brought into world
            // space before they are compared.
            const glm::vec3 end = left->transform().TransformPoint({left->points().back(), 0.0f});
            const glm::vec3 start = right->transform().TransformPoint({right->points().front(), 0.0f});
            EXPECT_NEAR(end.x, start.x, 1e-3f) << "seam " << i;
            EXPECT_NEAR(end.y, start.y, 1e-3f) << "seam " << i;
            // Position alone is not enough: the left ground must also hold an adjacent point at
            // its end, and the right ground one at its start.
            EXPECT_TRUE(left->adjacentEnd().has_value() && right->adjacentStart().has_value()) << "seam " << i;
        }
        // A route with no measurable length becomes 0, which then fails the minimum of 60 instead
        // of passing unnoticed.
        const float length = LengthToFinish(tiles, *level).value_or(0.0f);
        EXPECT_GE(length, kMinRouteLength);
        EXPECT_LE(length, kMaxRouteLength);
        EXPECT_LE(TaskTarget(*level, LevelTaskType::TASK_COLLECT_COINS), static_cast<float>(coins));
        EXPECT_LE(TaskTarget(*level, LevelTaskType::TASK_DESTROY), static_cast<float>(breakables));
        if (level->levelTasks.HasCollectEpisodeItemTask()) {
            // Indexing the map with a type the route never holds yields 0, so a positive target
            // for an absent item fails here.
            EXPECT_GE(static_cast<float>(cups[level->levelTasks.GetEpisodeItemType()]),
                      TaskTarget(*level, LevelTaskType::TASK_COLLECT_EPISODE_ITEM))
                << ToString(level->levelTasks.GetEpisodeItemType());
        }
        // The finish line is on the route, and the vehicle starts above the ground.
        int finishes = 0;
        for (GameObject* tile : tiles)
            if (tile->transform().Find("Fixed/FinishLine")) ++finishes;
        // Exactly one is required: none would leave the level without an end, and two would make
        // the end ambiguous.
        EXPECT_EQ(finishes, 1);
        const glm::vec3 startPosition = level->vehicleStartPosition;
        // The ray goes straight down for 5 and sees only Layer01. Ground 4 below the start is
        // found; ground 6 below is not.
        EXPECT_TRUE(Engine::Physics2D::Of(content.runtime())
                        .Raycast({startPosition.x, startPosition.y}, {0.0f, -1.0f}, 5.0f,
                                 Engine::LayerMask::Bit(Engine::LayerMask::Layer01)));
    }
}

}  // namespace
}  // namespace Tamberlo
