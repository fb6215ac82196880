// The authored tiles and spawn data of the repository, loaded the way the game loads them.
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/GameContent.h"
#include "content/breakables/BreakableTemplates.h"
#include "content/cargo/CargoTemplates.h"
#include "content/contact/ContactTemplates.h"
#include "content/police/PoliceTemplates.h"
#include "objects/contact/FallingBridgeController.h"
#include "content/LevelCatalogueLoader.h"
#include "content/art/SpriteLibrary.h"
#include "content/objects/ObjectTemplates.h"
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
#include "engine/core/LayerMask.h"
#include "engine/core/Prefab.h"
#include "engine/core/Runtime.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "level/CoinGroundSpawner.h"
#include "level/GameSpawner.h"
#include "level/SpawnData.h"
#include "level/TilingSystem.h"
#include "support/ContentRuntime.h"
#include "support/RouteInspection.h"
#include "support/TestRuntime.h"

namespace Tamberlo {
namespace {

using Engine::GameObject;
using Engine::LogLevel;

constexpr float kMaxSlopeDegrees = 25.0f;  // what a small car climbs at full throttle
constexpr float kMaxTurnDegrees = 10.0f;   // direction change at one profile point
// Widens the exempt span on both sides, so the profile points at the edges of the gap are left out
// too.
constexpr float kPlankReach = 1.0f;        // from a bridge plank's centre to the ground it rests on

using Testing::ContentRuntime;
using Testing::GroundOf;
using Testing::Joined;

// Follows the names in the level catalogue into the spawn data: each tile a level lists must have
// a prefab in its episode's record, and each set named for that tile must exist as a child of it.
// Load problems are checked first, so a failure further down points to a wrong name rather than to
// content that never loaded.
TEST(EpisodeTilesTest, AuthoredContentLoadsCleanlyForEveryEpisode) {
    ContentRuntime content;
    ASSERT_TRUE(content.vehicleProblems().empty()) << Joined(content.vehicleProblems());
    ASSERT_TRUE(content.artProblems().empty()) << Joined(content.artProblems());
    EXPECT_TRUE(content.problems().empty()) << Joined(content.problems());

    const auto levels = LevelCatalogueLoader::Load();
    ASSERT_TRUE(levels.problems.empty()) << Joined(levels.problems);
    for (GameEpisode episode : {GameEpisode::E01, GameEpisode::E02, GameEpisode::E03, GameEpisode::E04}) {
        const EpisodeSpawnData* record = content.spawnData().GetEpisodeSpawnData(episode);
        ASSERT_NE(record, nullptr) << ToString(episode);
        for (const auto& level : *levels.data->GetListByEpisode(episode)) {
            for (const GameTileData& entry : level->tileChainList) {
                const Engine::Prefab* prefab = record->GetTileRouteByName(entry.tileName);
                ASSERT_NE(prefab, nullptr)
                    << ToString(episode) << " level " << level->levelNum << ": " << entry.tileName;
                if (entry.sets.empty())
                    continue;
                // Sets can only be looked up on a built tile, so an instance is made just for
                // tiles that name some. It is destroyed at once, before the next entry is built,
                // to keep instances from piling up across all the levels.
                GameObject& tile = content.runtime().Instantiate(*prefab);
                for (const std::string& set : entry.sets)
                    EXPECT_NE(tile.transform().Find(std::string(TilingSystem::SET_PREFAB_PATH) + set),
                              nullptr)
                        << entry.tileName << " has no set " << set;
                content.runtime().DestroyImmediate(tile);
            }
        }
    }
}

// Checks the ground line of each first-episode route tile on its own. The ends must match the
// width and heights that TilingSystem states, and between them neither the slope nor the change of
// slope may exceed the limits above.
TEST(EpisodeTilesTest, RouteProfilesAreDrivableAndEndWhereTheTilesSayTheyEnd) {
    ContentRuntime content;
    const EpisodeSpawnData* e01 = content.spawnData().GetEpisodeSpawnData(GameEpisode::E01);
    ASSERT_NE(e01, nullptr);
    ASSERT_GE(e01->tileRoutesLayer01.size(), 6u);
    for (const Engine::Prefab* prefab : e01->tileRoutesLayer01) {
        GameObject& tile = content.runtime().Instantiate(*prefab);
        const TilingSystem* tiling = tile.GetComponent<TilingSystem>();
        ASSERT_NE(tiling, nullptr) << prefab->name();
        Engine::EdgeCollider2D* ground = GroundOf(tile);
        ASSERT_NE(ground, nullptr) << prefab->name();
        EXPECT_TRUE(ground->gameObject().CompareTag("Ground"));
        const auto& p = ground->points();
        // A gap spanned by a falling bridge is meant to be crossed on the planks, not driven through.
        float bridgeFrom = std::numeric_limits<float>::infinity();
        // The span starts inverted, from plus to minus infinity, so on a tile without planks
        // `bridged` is false for every x. Planks at x = 3 and x = 5 would widen it to 2 to 6.
        float bridgeTo = -std::numeric_limits<float>::infinity();
        for (const FallingBridgeController* bridge : tile.GetComponentsInChildren<FallingBridgeController>(true)) {
            for (const auto& plank : bridge->bridgeParts) {
                if (!plank) continue;
                // Taken relative to the tile, because the profile points it is compared with are
                // local, running from minus half the width to plus half.
                const float x = plank->transform().position().x - tile.transform().position().x;
                bridgeFrom = std::min(bridgeFrom, x - kPlankReach);
                bridgeTo = std::max(bridgeTo, x + kPlankReach);
            }
        }
        const auto bridged = [&](float x) { return x >= bridgeFrom && x <= bridgeTo; };
        // The profile is centred on the tile: a width of 40 must run from -20 to 20. Together with
        // the start and end heights this is what lets neighbouring tiles meet when they are placed
        // by these fields.
        EXPECT_FLOAT_EQ(p.front().x, -tiling->tileWidth / 2.0f) << prefab->name();
        EXPECT_FLOAT_EQ(p.back().x, tiling->tileWidth / 2.0f) << prefab->name();
        EXPECT_FLOAT_EQ(p.front().y, tiling->startYPosition) << prefab->name();
        EXPECT_FLOAT_EQ(p.back().y, tiling->endYPosition) << prefab->name();
        for (std::size_t i = 0; i + 1 < p.size(); ++i) {
            // The turn check below reads three points at once, so a segment is skipped if either
            // of its ends or the point after it is bridged. Otherwise the steep side of a gap
            // would count as a turn at its rim.
            if (bridged(p[i].x) || bridged(p[i + 1].x) || (i + 2 < p.size() && bridged(p[i + 2].x)))
                continue;
            // A rise of 1 over a run of 2 is about 26.6 degrees and fails; 1 over 2.5 is about
            // 21.8 and passes. The absolute value holds descents to the same limit.
            const float slope = std::atan2(p[i + 1].y - p[i].y, p[i + 1].x - p[i].x);
            EXPECT_LE(std::fabs(glm::degrees(slope)), kMaxSlopeDegrees)
                << prefab->name() << " at x = " << p[i].x;
            // The last segment has no successor, so only its slope is checked. The limit applies
            // to the difference of two slopes: going from 8 degrees up to 4 down is a turn of 12
            // and fails, though both slopes are gentle.
            if (i + 2 < p.size()) {
                const float next = std::atan2(p[i + 2].y - p[i + 1].y, p[i + 2].x - p[i + 1].x);
                EXPECT_LE(std::fabs(glm::degrees(next - slope)), kMaxTurnDegrees)
                    << prefab->name() << " at x = " << p[i + 1].x;
            }
        }
    }
    EXPECT_EQ(content.test().log().Count(LogLevel::Error), 0) << content.test().Errors();
}

// Builds each prefab of all six layers once. The log is read only after the loops, so a single
// warning or error from any of the builds fails the test.
TEST(EpisodeTilesTest, EveryTemplateBuildsWithItsArt) {
    ContentRuntime content;
    const EpisodeSpawnData* e01 = content.spawnData().GetEpisodeSpawnData(GameEpisode::E01);
    ASSERT_NE(e01, nullptr);
    for (const auto* list : {&e01->prefabsLayer00, &e01->tileRoutesLayer01, &e01->prefabsLayer02,
                             &e01->prefabsLayer03, &e01->prefabsLayer04, &e01->prefabsLayer05}) {
        ASSERT_FALSE(list->empty());
        for (const Engine::Prefab* prefab : *list) {
            GameObject& tile = content.runtime().Instantiate(*prefab);
            EXPECT_FALSE(tile.GetComponentsInChildren<Engine::SpriteRenderer>(true).empty())
                << prefab->name();
        }
    }
    // An art name the sprite library lacks, or a template path nothing registered, would have warned.
    EXPECT_EQ(content.test().log().Count(LogLevel::Warning), 0)
        << Joined(content.test().log().Texts(LogLevel::Warning));
    EXPECT_EQ(content.test().log().Count(LogLevel::Error), 0) << content.test().Errors();
}

// Builds each first-episode level as a whole scene and inspects the result: the seams between
// neighbouring tiles, the coins lying on them and the ground under the vehicle's start. The tile
// test above looks at tiles alone and cannot see errors in how they are placed.
TEST(EpisodeTilesTest, EveryFirstEpisodeLevelIsLaidOutAsOneUnbrokenGround) {
    const auto levels = LevelCatalogueLoader::Load();
    ASSERT_TRUE(levels.problems.empty());
    for (const auto& level : levels.data->levelsE01) {
        // A new runtime for each level keeps the tiles and colliders of one level from being found
        // by the search or the rays of the next.
        ContentRuntime content;
        content.BuildLevelScene(*levels.data, GameEpisode::E01, level->levelNum);
        content.test().Step(2);

        GameObject* anchorObject = content.runtime().Find("Anchor_L01");
        ASSERT_NE(anchorObject, nullptr);
        Engine::Transform* anchor = &anchorObject->transform();
        // Slots are filled by tileOrder, since the anchor's children need not be in route order
        // and may include objects that are not tiles. An order beyond the chain makes at() throw,
        // and an order no tile has leaves a null that the seam loop reports.
        std::vector<GameObject*> tiles(level->tileChainList.size(), nullptr);
        for (Engine::Transform* child : anchor->children())
            if (auto* tiling = child->gameObject().GetComponent<TilingSystem>())
                tiles.at(static_cast<std::size_t>(tiling->tileOrder)) = &child->gameObject();
        for (std::size_t i = 0; i + 1 < tiles.size(); ++i) {
            ASSERT_TRUE(tiles[i] && tiles[i + 1]) << "level " << level->levelNum << " tile " << i;
            Engine::EdgeCollider2D* left = GroundOf(*tiles[i]);
            Engine::EdgeCollider2D* right = GroundOf(*tiles[i + 1]);
            // Points are local to each collider, so both ends are taken to world space before they
            // are compared. This tests the placing of the tiles as well as their shapes.
            const glm::vec3 end = left->transform().TransformPoint({left->points().back(), 0.0f});
            const glm::vec3 start = right->transform().TransformPoint({right->points().front(), 0.0f});
            EXPECT_NEAR(end.x, start.x, 1e-3f) << "level " << level->levelNum << " seam " << i;
            EXPECT_NEAR(end.y, start.y, 1e-3f) << "level " << level->levelNum << " seam " << i;
            // Touching ends are not enough: each collider must also have been told of a
            // neighbouring point across the seam, so that a wheel rolls over the joint as over one
            // continuous line.
            EXPECT_TRUE(left->adjacentEnd().has_value() && right->adjacentStart().has_value());
        }
        // Coin rows were dropped after their tiles had been moved into place, so they lie on this ground.
        for (GameObject* tile : tiles) {
            Engine::Transform* row = tile->transform().Find("Fixed/Coins");
            if (!row)
                continue;
            // The whole row: a ray that slipped past the ground would have ended it early.
            EXPECT_EQ(row->childCount(), row->gameObject().GetComponent<CoinGroundSpawner>()->numOfCoins)
                << tile->name();
            for (Engine::Transform* coin : row->children()) {
                // The ray starts 5 above the coin and is 20 long, so it reaches 15 below it.
                // Starting above matters, as a coin sunk into the ground would otherwise miss the
                // surface over it. Only Layer01 is tested, which is where the route's ground lies.
                const glm::vec3 p = coin->position();
                const Engine::RaycastHit2D ground =
                    Engine::Physics2D::Of(content.runtime())
                        .Raycast({p.x, p.y + 5.0f}, {0.0f, -1.0f}, 20.0f,
                                 Engine::LayerMask::Bit(Engine::LayerMask::Layer01));
                ASSERT_TRUE(ground) << "level " << level->levelNum << " " << tile->name() << " coin at "
                                    << p.x << ", " << p.y;
                // The coin's centre may lie from 0 to 1 above the surface: with ground at 2.0, any
                // height from 2.0 to 3.0 passes.
                EXPECT_NEAR(p.y, ground.point.y + 0.5f, 0.5f) << tile->name() << " coin at x = " << p.x;
            }
        }
        // The vehicle starts above the ground of the route.
        const glm::vec3 startPosition = level->vehicleStartPosition;
        // Cast from the start position itself, unlike the coin rays, so a start below the ground
        // fails. From a height of 1.5 the surface has to lie between 1.5 and -3.5.
        const Engine::RaycastHit2D below =
            Engine::Physics2D::Of(content.runtime())
                .Raycast({startPosition.x, startPosition.y}, {0.0f, -1.0f}, 5.0f,
                         Engine::LayerMask::Bit(Engine::LayerMask::Layer01));
        EXPECT_TRUE(below) << "level " << level->levelNum;
    }
}

// Drops a physical wheel on a flat, a hill and a valley, to show that the ground collider really
// holds a body and not just that its points look right.
TEST(EpisodeTilesTest, GroundHoldsADroppedWheelFromAbove) {
    struct Case {
        const char* tile;
        float x;
    } cases[] = {{"E01_L01_Flat01", 0.0f}, {"E01_L01_Hill01", 0.0f}, {"E01_L01_Valley01", 6.0f}};
    for (const Case& c : cases) {
        ContentRuntime content;
        GameObject& tile = content.Build(c.tile);
        Engine::EdgeCollider2D* ground = GroundOf(tile);
        ASSERT_NE(ground, nullptr);
        const Engine::RaycastHit2D surface = Engine::Physics2D::Of(content.runtime())
                                                 .Raycast({c.x, 20.0f}, {0.0f, -1.0f}, 40.0f,
                                                          Engine::LayerMask::Bit(Engine::LayerMask::Layer01));
        ASSERT_TRUE(surface) << c.tile;

        GameObject& wheel = content.test().CreateObject("Wheel");
        // The centre starts 2 above the surface; with a radius of 0.4 that leaves a clear fall of
        // 1.6 before contact.
        wheel.transform().SetPosition({c.x, surface.point.y + 2.0f, 0.0f});
        wheel.AddComponent<Engine::Rigidbody2D>();
        wheel.AddComponent<Engine::CircleCollider2D>().SetRadius(0.4f);
        content.test().StepSeconds(1.5f);
        const glm::vec3 rest = wheel.transform().position();
        // On a slope it may roll a little; it must stay on top of the ground, not sink through it.
        const Engine::RaycastHit2D under = Engine::Physics2D::Of(content.runtime())
                                               .Raycast({rest.x, 20.0f}, {0.0f, -1.0f}, 40.0f,
                                                        Engine::LayerMask::Bit(Engine::LayerMask::Layer01));
        ASSERT_TRUE(under);
        // On the level the centre rests 0.4 above the ground. On a slope the vertical distance
        // grows to 0.4 / cos(angle), about 0.44 at 25 degrees, so the window of 0.3 to 0.5 covers
        // both and still catches a wheel that sinks or hangs in the air.
        EXPECT_GT(rest.y, under.point.y + 0.3f) << c.tile;
        EXPECT_LT(rest.y, under.point.y + 0.5f) << c.tile;
    }
}

// Looks at one hill tile outside any level, where the ground's height changes along the row and
// each coin has to find its own. The step before the lookup lets the row be laid.
TEST(EpisodeTilesTest, CoinRowsSettleOnTheRealGround) {
    ContentRuntime content;
    GameObject& tile = content.Build("E01_L01_Hill01");
    content.test().Step();
    Engine::Transform* row = tile.transform().Find("Fixed/Coins");
    ASSERT_NE(row, nullptr);
    ASSERT_GT(row->childCount(), 2);
    // Marks that there is no previous coin yet, so the first one is not measured. With more than
    // two coins asserted above, at least two gaps are compared.
    float previousX = -1e9f;
    for (Engine::Transform* coin : row->children()) {
        const glm::vec3 p = coin->position();
        const Engine::RaycastHit2D ground = Engine::Physics2D::Of(content.runtime())
                                                .Raycast({p.x, p.y + 5.0f}, {0.0f, -1.0f}, 20.0f,
                                                         Engine::LayerMask::Bit(Engine::LayerMask::Layer01));
        ASSERT_TRUE(ground);
        EXPECT_GE(p.y, ground.point.y - 1e-3f);
        EXPECT_LT(p.y, ground.point.y + 1.0f);
        if (previousX > -1e9f) {
            // Spacing is measured along x alone, so it stays 1 on a slope, where the distance
            // between the coins themselves is greater. The children must also come in order of
            // rising x.
            EXPECT_NEAR(p.x - previousX, 1.0f, 1e-3f);
        }
        previousX = p.x;
    }
}

}  // namespace
}  // namespace Tamberlo
