// The fourth episode's tiles and levels, loaded through the game's own loaders and laid out by the spawner.
#include <algorithm>
#include <cmath>
#include <optional>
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
#include "core/GameChannels.h"
#include "core/GameController.h"
#include "core/GameLevelsData.h"
#include "core/GameSettings.h"
#include "core/LevelTasksController.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraRig2D.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Runtime.h"
#include "engine/physics/EdgeCollider2D.h"
#include "level/GameSpawner.h"
#include "level/SpawnData.h"
#include "level/TilingSystem.h"
#include "objects/CollectableController.h"
#include "objects/EndGameOnCollisionController.h"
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

// The slope check applies this limit to climbs and descents alike.
constexpr float kMaxSlopeDegrees = 25.0f;  // what the small pickup climbs from a standing start
constexpr float kPitDepth = 2.0f;          // below both ends of a tile, a profile point is part of a pit
constexpr float kMinRouteLength = 60.0f;   // metres from the start to the finish line
constexpr float kMaxRouteLength = 400.0f;  // metres

// Fixes the episode for the shared content runtime, so the tests name only a level. The
// two-argument BuildLevelScene hides the base overload of the same name, which is why the call
// inside it is qualified.
class MiamiContent : public Testing::ContentRuntime {
public:
    const EpisodeSpawnData* record() { return spawnData().GetEpisodeSpawnData(GameEpisode::E04); }
    void BuildLevelScene(const GameLevelsData& levels, int levelNum) {
        ContentRuntime::BuildLevelScene(levels, GameEpisode::E04, levelNum);
    }
};

// Instantiates each tile prefab of the record's six layers once and then reads the log, since
// problems with a template show up only while a tile is being built.
TEST(MiamiEpisodeContentTest, OwnTilesLoadAndEveryTemplateTheyPlaceIsRegistered) {
    MiamiContent content;
    ASSERT_TRUE(content.artProblems().empty()) << Joined(content.artProblems());
    EXPECT_TRUE(content.problems().empty()) << Joined(content.problems());
    const EpisodeSpawnData* record = content.record();
    ASSERT_NE(record, nullptr);
    ASSERT_GE(record->tileRoutesLayer01.size(), 12u);
    // The braces hold pointers to the lists, so nothing is copied; the deduction works only while
    // all six layers share one list type.
    for (const auto* list : {&record->prefabsLayer00, &record->tileRoutesLayer01, &record->prefabsLayer02,
                             &record->prefabsLayer03, &record->prefabsLayer04, &record->prefabsLayer05}) {
        // An empty list would let the inner loop pass without having checked a single prefab.
        ASSERT_FALSE(list->empty());
        for (const Engine::Prefab* prefab : *list) {
            // A tile borrowed from another episode's file would keep that file's art.
            EXPECT_EQ(prefab->name().rfind("E04_", 0), 0u) << prefab->name();
            // The instance itself is not inspected; building it is what writes to the log counted
            // after the loops.
            content.runtime().Instantiate(*prefab);
        }
    }
    // A missing sprite or a template path that nothing registered warns as the tile is built.
    EXPECT_EQ(content.test().log().Count(LogLevel::Warning), 0)
        << Joined(content.test().log().Texts(LogLevel::Warning));
    EXPECT_EQ(content.test().log().Count(LogLevel::Error), 0) << content.test().Errors();
}

// Checks each route tile on its own: its ground must span exactly the declared width and heights,
// and each segment outside a pit must stay within the slope limit.
TEST(MiamiEpisodeContentTest, RouteProfilesEndAtTheirHeightsAndStayDrivableOutsidePits) {
    MiamiContent content;
    ASSERT_NE(content.record(), nullptr);
    for (const Engine::Prefab* prefab : content.record()->tileRoutesLayer01) {
        GameObject& tile = content.runtime().Instantiate(*prefab);
        const TilingSystem* tiling = tile.GetComponent<TilingSystem>();
        ASSERT_NE(tiling, nullptr) << prefab->name();
        Engine::EdgeCollider2D* ground = GroundOf(tile);
        ASSERT_NE(ground, nullptr) << prefab->name();
        const auto& p = ground->points();
        // Profile points are local and centred on the tile, so a width of 20 has to run from -10
        // to 10.
        EXPECT_FLOAT_EQ(p.front().x, -tiling->tileWidth / 2.0f) << prefab->name();
        EXPECT_FLOAT_EQ(p.back().x, tiling->tileWidth / 2.0f) << prefab->name();
        // The end heights are declared on the TilingSystem as well as drawn in the collider; if
        // the two drifted apart, anything relying on the declared height would miss the ground.
        EXPECT_FLOAT_EQ(p.front().y, tiling->startYPosition) << prefab->name();
        EXPECT_FLOAT_EQ(p.back().y, tiling->endYPosition) << prefab->name();
        EXPECT_GE(tiling->tileWidth, 16.0f) << prefab->name();
        EXPECT_LE(tiling->tileWidth, 40.0f) << prefab->name();
        // Only a pit with something to end the run (a fail zone) may have walls.
        const bool hasPit = !tile.GetComponentsInChildren<EndGameOnCollisionController>(true).empty();
        // Measured from the lower end: with ends at 0 and -1.5 the line lies at -3.5, so a tile
        // that merely descends to its own end is not taken for a pit.
        const float pitLine = std::min(p.front().y, p.back().y) - kPitDepth;
        // Written as i + 1 < size because size() - 1 would wrap round to a huge number on an empty
        // profile.
        for (std::size_t i = 0; i + 1 < p.size(); ++i) {
            // One end below the line is enough to skip a segment, which exempts the walls leading
            // into and out of the pit as well as its floor.
            if (hasPit && (p[i].y < pitLine || p[i + 1].y < pitLine))
                continue;
            // A rise of 0.4 over 1 gives about 21.8 degrees and passes, while 0.5 over 1 gives
            // about 26.6 and fails. A vertical wall comes out as 90 degrees without a division by
            // zero.
            const float slope = std::atan2(p[i + 1].y - p[i].y, p[i + 1].x - p[i].x);
            EXPECT_LE(std::fabs(glm::degrees(slope)), kMaxSlopeDegrees) << prefab->name() << " at x = " << p[i].x;
        }
    }
}

// Builds each level in turn, sorts the spawned tiles by their order in the chain, then checks the
// seams, the route length and the number of coins against the level's tasks.
TEST(MiamiEpisodeContentTest, EveryLevelJoinsItsTilesAndPlacesEnoughCoinsForItsTarget) {
    const auto levels = LevelCatalogueLoader::Load();
    ASSERT_TRUE(levels.problems.empty()) << Joined(levels.problems);
    ASSERT_EQ(levels.data->levelsE04.size(), 20u);
    for (const auto& level : levels.data->levelsE04) {
        // A new runtime for each level keeps the anchor lookup and the error count from picking up
        // anything of the level before.
        MiamiContent content;
        content.BuildLevelScene(*levels.data, level->levelNum);
        content.test().Step(2);

        GameObject* anchorObject = content.runtime().Find("Anchor_L01");
        ASSERT_NE(anchorObject, nullptr);
        // One slot for each tile of the chain, filled by tileOrder rather than by child order. A
        // slot still null means a tile is missing, and at() throws on an order outside the chain.
        std::vector<GameObject*> tiles(level->tileChainList.size(), nullptr);
        for (Engine::Transform* child : anchorObject->transform().children())
            if (auto* tiling = child->gameObject().GetComponent<TilingSystem>())
                tiles.at(static_cast<std::size_t>(tiling->tileOrder)) = &child->gameObject();
        for (std::size_t i = 0; i + 1 < tiles.size(); ++i) {
            // Stops the whole test, because the lines below dereference both tiles.
            ASSERT_TRUE(tiles[i] && tiles[i + 1]) << "level " << level->levelNum << " tile " << i;
            Engine::EdgeCollider2D* left = GroundOf(*tiles[i]);
            Engine::EdgeCollider2D* right = GroundOf(*tiles[i + 1]);
            ASSERT_TRUE(left && right);
            // The profile points are local to their tiles, so both ends are taken to world space
            // before they can be compared.
            const glm::vec3 end = left->transform().TransformPoint({left->points().back(), 0.0f});
            const glm::vec3 start = right->transform().TransformPoint({right->points().front(), 0.0f});
            // The tolerance of a thousandth leaves room for the rounding that builds up as tile
            // positions are added along the chain.
            EXPECT_NEAR(end.x, start.x, 1e-3f) << "level " << level->levelNum << " seam " << i;
            EXPECT_NEAR(end.y, start.y, 1e-3f) << "level " << level->levelNum << " seam " << i;
        }

        // An empty result means no finish line was found, which is reported apart from a route of
        // the wrong length.
        const std::optional<float> length = LengthToFinish(tiles, *level);
        ASSERT_TRUE(length.has_value()) << "level " << level->levelNum << " has no finish line";
        EXPECT_GE(*length, kMinRouteLength) << "level " << level->levelNum;
        EXPECT_LE(*length, kMaxRouteLength) << "level " << level->levelNum;

        int coins = 0;
        // The argument true includes inactive children, so collectables that are switched off at
        // this moment still count.
        for (GameObject* tile : tiles)
            for (const CollectableController* item : tile->GetComponentsInChildren<CollectableController>(true)) {
                // Other collectables use the same component, and counting them would hide a
                // shortage of coins.
                if (item->_type == CollectableType::COIN) ++coins;
            }
        const float target = TaskTarget(*level, LevelTaskType::TASK_COLLECT_COINS, 0.0f);
        EXPECT_LE(target, static_cast<float>(coins)) << "level " << level->levelNum;
        for (const LevelTask& task : level->levelTasks.levelTasks) {
            if (task.taskType == LevelTaskType::TASK_COLLECT_COINS) {
                // The three-star threshold can lie above the target, so it is checked separately:
                // with 48 coins placed, a threshold of 50 could never be reached.
                EXPECT_LE(task.starThreeThreshold, static_cast<float>(coins)) << "level " << level->levelNum;
            }
        }
        EXPECT_EQ(content.test().log().Count(LogLevel::Error), 0)
            << "level " << level->levelNum << ": " << content.test().Errors();
    }
}

}  // namespace
}  // namespace Tamberlo
