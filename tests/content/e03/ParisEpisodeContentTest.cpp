// The Paris episode as the game loads it: its tile file, its spawn record and its twenty levels.
#include <algorithm>
#include <cmath>
#include <set>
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
#include "engine/core/LayerMask.h"
#include "engine/core/Prefab.h"
#include "engine/core/Runtime.h"
#include "engine/data/JsonDocument.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "level/GameSpawner.h"
#include "level/SpawnData.h"
#include "level/TilingSystem.h"
#include "objects/CollectableController.h"
#include "objects/EndGameOnCollisionController.h"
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
using Testing::RouteTiles;
using Testing::TaskTarget;
using Engine::LogLevel;

// Compared with the signed climb and exclusive: exactly 35 already counts as too steep.
constexpr float kSteepestClimbDegrees = 35.0f;  // past this the starting pickup cannot drive up
constexpr float kMinTileWidth = 16.0f;
constexpr float kMaxTileWidth = 40.0f;
constexpr float kMinRouteLength = 60.0f;
constexpr float kMaxRouteLength = 400.0f;
// Drives the expected catalogue size, the loop over level numbers and the parameter range of the
// per-level test, so adding a level means changing it here and nowhere else in these tests.
constexpr int kLevels = 20;
// Used in a tile's own frame for the ends of its profile and in world space for the seams between
// tiles.
constexpr float kSeamTolerance = 1e-3f;

// Every template the game registers, the spawn data read from the repository's files and the catalogue.
class ParisContent : public Testing::ContentRuntime {
public:
    const EpisodeSpawnData* paris() { return spawnData().GetEpisodeSpawnData(GameEpisode::E03); }
    void BuildLevelScene(const GameLevelsData& levels, int levelNum) {
        // Fixes the episode and hands over to the base class, whose method of the same name is
        // hidden here and so has to be qualified.
        ContentRuntime::BuildLevelScene(levels, GameEpisode::E03, levelNum);
    }
};

// The x ranges, in the tile's own frame, that a fail zone of the tile guards.
std::vector<std::pair<float, float>> GuardedRanges(GameObject& tile) {
    // Stays empty for a tile without fail zones, and then no steep segment of that tile is
    // excused.
    std::vector<std::pair<float, float>> ranges;
    for (EndGameOnCollisionController* end : tile.GetComponentsInChildren<EndGameOnCollisionController>(true)) {
        // The same component also marks the finish line. A zone that ends the game as passed
        // guards no pit, so it is left out.
        if (end->status == GameEndedStatus::PASSED)
            continue;
        const auto* box = end->gameObject().GetComponent<Engine::BoxCollider2D>();
        if (!box)
            continue;
        // World position minus the tile's position, plus the collider's offset, gives the box
        // centre in the tile's frame. An object at 5 on a tile at 2 with offset 1 is centred at 4;
        // a box 4 wide then guards 2 to 6.
        const float x = end->transform().position().x - tile.transform().position().x + box->offset().x;
        ranges.emplace_back(x - box->size().x / 2.0f, x + box->size().x / 2.0f);
    }
    return ranges;
}

// Walks the JSON tree depth first and gathers shape art and template paths at whatever depth they
// occur. The sets drop repeats, so each name is looked up once later. Plain values such as numbers
// and strings end the recursion.
void CollectNames(const nlohmann::json& value, std::set<std::string>& art, std::set<std::string>& paths) {
    if (value.is_object()) {
        const auto type = value.find("type");
        // The end test has to come first, since an object without a type gives an iterator that
        // must not be dereferenced. A shape without art adds nothing.
        if (type != value.end() && *type == "shape" && value.contains("art"))
            art.insert(value["art"].get<std::string>());
        if (type != value.end() && *type == "template" && value.contains("path"))
            paths.insert(value["path"].get<std::string>());
        // Runs for matched objects as well, so shapes and templates nested inside another one are
        // found too.
        for (const auto& [key, child] : value.items()) CollectNames(child, art, paths);
    } else if (value.is_array()) {
        for (const auto& child : value) CollectNames(child, art, paths);
    }
}

TEST(ParisEpisodeContentTest, LoadsCleanlyFromItsOwnTileFile) {
    ParisContent content;
    ASSERT_TRUE(content.artProblems().empty()) << Joined(content.artProblems());
    // Any reported problem fails the test here, whichever content it concerns.
    EXPECT_TRUE(content.problems().empty()) << Joined(content.problems());
    const auto levels = LevelCatalogueLoader::Load();
    ASSERT_TRUE(levels.problems.empty()) << Joined(levels.problems);

    const EpisodeSpawnData* paris = content.paris();
    ASSERT_NE(paris, nullptr);
    // Layer 01 is served by its own list; every other layer needs something to draw from.
    for (const char* layer : {"Layer_00", "Layer_02", "Layer_03", "Layer_04", "Layer_05"}) {
        // A null list and an empty one are reported separately: the first means the layer name led
        // to no list, the second that the list has nothing in it.
        const auto* list = paris->GetPrefabsByLayer(layer);
        ASSERT_NE(list, nullptr) << layer;
        EXPECT_FALSE(list->empty()) << layer;
    }
    // The episode's route tiles are its own, not another episode's renamed.
    const Engine::JsonDocument file =
        Engine::JsonDocument::Load(TileTemplates::TileFile(LevelCatalogueLoader::DefaultAssetDir(), "E03"));
    // Stops the test before the root is read, because an unreadable file would otherwise surface
    // as a confusing failure in the lookups that follow.
    ASSERT_TRUE(file.IsValid()) << Joined(file.Problems());
    std::set<std::string> authored;
    // Names are gathered from the file itself and not from the loaded prefabs, which gives the
    // comparison below an independent source.
    for (const auto& tile : file.Root()["tiles"]) authored.insert(tile["name"].get<std::string>());
    ASSERT_GE(paris->tileRoutesLayer01.size(), 12u);
    for (const Engine::Prefab* prefab : paris->tileRoutesLayer01)
        EXPECT_TRUE(authored.count(prefab->name())) << prefab->name() << " is not in the Paris tile file";

    // Every level is there once, and every tile and set it names exists.
    const auto* list = levels.data->GetListByEpisode(GameEpisode::E03);
    ASSERT_NE(list, nullptr);
    // Together with the loop this proves that each level is there once. Twenty entries in which
    // all the numbers 1 to 20 are found leave no room for a duplicate or a stray number.
    ASSERT_EQ(list->size(), static_cast<std::size_t>(kLevels));
    for (int num = 1; num <= kLevels; ++num) {
        const GameLevelData* level = levels.data->GetGameLevelData(GameEpisode::E03, num);
        ASSERT_NE(level, nullptr) << "level " << num;
        for (const GameTileData& entry : level->tileChainList) {
            const Engine::Prefab* prefab = paris->GetTileRouteByName(entry.tileName);
            ASSERT_NE(prefab, nullptr) << "level " << num << ": " << entry.tileName;
            for (const CustomObjectData& custom : entry.customObjects)
                EXPECT_NE(content.spawnData().GetCommonPrefabByName(custom.prefabName), nullptr)
                    << "level " << num << ": " << custom.prefabName;
            // Only entries that name sets need a built tile, since a set is found as a child under
            // the tile's set path.
            if (entry.sets.empty())
                continue;
            GameObject& tile = content.runtime().Instantiate(*prefab);
            for (const std::string& set : entry.sets)
                EXPECT_NE(tile.transform().Find(std::string(TilingSystem::SET_PREFAB_PATH) + set), nullptr)
                    << "level " << num << ": " << entry.tileName << " has no set " << set;
            content.runtime().DestroyImmediate(tile);
        }
    }
}

// Checks the names twice over: first straight from the JSON, which reports each unknown one by
// name, then by building the templates and reading the log.
TEST(ParisEpisodeContentTest, EveryArtNameAndTemplatePathOfTheTilesIsKnown) {
    ParisContent content;
    const Engine::JsonDocument file =
        Engine::JsonDocument::Load(TileTemplates::TileFile(LevelCatalogueLoader::DefaultAssetDir(), "E03"));
    ASSERT_TRUE(file.IsValid()) << Joined(file.Problems());
    std::set<std::string> art;
    std::set<std::string> paths;
    CollectNames(file.Root(), art, paths);
    // Guards against an empty success: if the walk found nothing, the loops over the names would
    // pass without checking anything.
    ASSERT_FALSE(art.empty());
    ASSERT_FALSE(paths.empty());

    const SpriteLibrary* library = SpriteLibrary::Find(content.runtime().assets());
    ASSERT_NE(library, nullptr);
    for (const std::string& name : art) EXPECT_NE(library->Entry(name), nullptr) << "no sprite " << name;
    for (const std::string& path : paths)
        EXPECT_NE(content.runtime().resources().Load(path), nullptr) << "no template at " << path;

    // Building every template of every layer warns about nothing (a missing template would).
    const EpisodeSpawnData* paris = content.paris();
    ASSERT_NE(paris, nullptr);
    for (const auto* list : {&paris->prefabsLayer00, &paris->tileRoutesLayer01, &paris->prefabsLayer02,
                             &paris->prefabsLayer03, &paris->prefabsLayer04, &paris->prefabsLayer05})
        for (const Engine::Prefab* prefab : *list) content.runtime().Instantiate(*prefab);
    // Read after the last template is built, so the message lists the warnings of all layers
    // together.
    EXPECT_EQ(content.test().log().Count(LogLevel::Warning), 0)
        << Joined(content.test().log().Texts(LogLevel::Warning));
    EXPECT_EQ(content.test().log().Count(LogLevel::Error), 0) << content.test().Errors();
}

TEST(ParisEpisodeContentTest, RouteTilesAreClimbableOutsideTheirGuardedPits) {
    ParisContent content;
    const EpisodeSpawnData* paris = content.paris();
    ASSERT_NE(paris, nullptr);
    for (const Engine::Prefab* prefab : paris->tileRoutesLayer01) {
        GameObject& tile = content.runtime().Instantiate(*prefab);
        const TilingSystem* tiling = tile.GetComponent<TilingSystem>();
        ASSERT_NE(tiling, nullptr) << prefab->name();
        EXPECT_GE(tiling->tileWidth, kMinTileWidth) << prefab->name();
        EXPECT_LE(tiling->tileWidth, kMaxTileWidth) << prefab->name();
        Engine::EdgeCollider2D* ground = GroundOf(tile);
        ASSERT_NE(ground, nullptr) << prefab->name();
        const auto& p = ground->points();
        EXPECT_NEAR(p.front().x, -tiling->tileWidth / 2.0f, kSeamTolerance) << prefab->name();
        EXPECT_NEAR(p.back().x, tiling->tileWidth / 2.0f, kSeamTolerance) << prefab->name();
        EXPECT_NEAR(p.front().y, tiling->startYPosition, kSeamTolerance) << prefab->name();
        EXPECT_NEAR(p.back().y, tiling->endYPosition, kSeamTolerance) << prefab->name();
        const auto guarded = GuardedRanges(tile);
        // A segment is excused only if it lies wholly inside a single range. With a zone from 2 to
        // 6, the segment 3 to 5 is covered but 5 to 7 is not, even though it starts inside.
        const auto inPit = [&](float a, float b) {
            return std::any_of(guarded.begin(), guarded.end(),
                               [&](const auto& range) { return a >= range.first && b <= range.second; });
        };
        for (std::size_t i = 0; i + 1 < p.size(); ++i) {
            // The sign is kept, so descents are negative and pass however steep they are. A rise
            // of 2 over 3 is about 33.7 degrees and passes; 2 over 2.5 is about 38.7 and needs a
            // fail zone.
            const float climb = glm::degrees(std::atan2(p[i + 1].y - p[i].y, p[i + 1].x - p[i].x));
            if (climb < kSteepestClimbDegrees || inPit(p[i].x, p[i + 1].x))
                continue;
            // Records the failure and carries on, so one run lists every unguarded steep segment
            // of every tile.
            ADD_FAILURE() << prefab->name() << " climbs " << climb << " degrees at x = " << p[i].x
                          << " with no fail zone below";
        }
        content.runtime().DestroyImmediate(tile);
    }
}

// One level at a time: the route as the spawner lays it out.
class ParisLevelTest : public ::testing::TestWithParam<int> {};

// Runs once per level number, with the catalogue and the content loaded afresh, so one broken
// level does not hide the results of the others.
TEST_P(ParisLevelTest, RouteIsUnbrokenWinnableInLengthAndHoldsEnoughCoins) {
    const int num = GetParam();
    const auto levels = LevelCatalogueLoader::Load();
    ASSERT_TRUE(levels.problems.empty()) << Joined(levels.problems);
    const GameLevelData* level = levels.data->GetGameLevelData(GameEpisode::E03, num);
    ASSERT_NE(level, nullptr);
    ParisContent content;
    content.BuildLevelScene(*levels.data, num);
    // The scene is stepped before it is inspected, so the checks below see it running and not
    // merely built.
    content.test().Step(2);

    GameObject* anchor = content.runtime().Find("Anchor_L01");
    ASSERT_NE(anchor, nullptr);
    // One empty slot per entry of the level's chain, to be filled by tile order.
    std::vector<GameObject*> tiles(level->tileChainList.size(), nullptr);
    // The anchor's children need not be in route order, so each tile is filed under its own
    // tileOrder. Children without a TilingSystem are ignored, and an order outside the chain makes
    // at() throw, which the test framework reports as a failure.
    for (Engine::Transform* child : anchor->transform().children())
        if (auto* tiling = child->gameObject().GetComponent<TilingSystem>())
            tiles.at(static_cast<std::size_t>(tiling->tileOrder)) = &child->gameObject();
    // A slot still empty means that no tile claimed that order. This has to stop the test, because
    // the loops below dereference every slot.
    for (std::size_t i = 0; i < tiles.size(); ++i) ASSERT_NE(tiles[i], nullptr) << "tile " << i;

    // Each seam: the right end of one ground is the left end of the next.
    for (std::size_t i = 0; i + 1 < tiles.size(); ++i) {
        Engine::EdgeCollider2D* left = GroundOf(*tiles[i]);
        Engine::EdgeCollider2D* right = GroundOf(*tiles[i + 1]);
        ASSERT_TRUE(left && right) << "seam " << i;
        // The profile ends are local to each ground, so they only become comparable once both are
        // in world space.
        const glm::vec3 end = left->transform().TransformPoint({left->points().back(), 0.0f});
        const glm::vec3 start = right->transform().TransformPoint({right->points().front(), 0.0f});
        EXPECT_NEAR(end.x, start.x, kSeamTolerance) << "seam " << i;
        EXPECT_NEAR(end.y, start.y, kSeamTolerance) << "seam " << i;
    }

    // Exactly one finish line, at a distance a level of this game covers.
    std::vector<float> finishes;
    for (GameObject* tile : tiles)
        for (EndGameOnCollisionController* end : tile->GetComponentsInChildren<EndGameOnCollisionController>())
            if (end->status == GameEndedStatus::PASSED)
                finishes.push_back(end->transform().position().x);
    ASSERT_EQ(finishes.size(), 1u);
    // If no length can be determined, 0 takes its place and fails the lower limit.
    const float length = Testing::LengthToFinish(tiles, *level).value_or(0.0f);
    EXPECT_GE(length, kMinRouteLength);
    EXPECT_LE(length, kMaxRouteLength);

    // The vehicle starts just above the ground.
    const Engine::RaycastHit2D below =
        Engine::Physics2D::Of(content.runtime())
            .Raycast({level->vehicleStartPosition.x, level->vehicleStartPosition.y}, {0.0f, -1.0f}, 3.0f,
                     Engine::LayerMask::Bit(Engine::LayerMask::Layer01));
    // The hit converts to true only if the ray met something on Layer01 within 3 below the start.
    // A start 2 above the ground passes; one 4 above it does not.
    EXPECT_TRUE(below);

    int coins = 0;
    int breakables = 0;
    for (GameObject* tile : tiles) {
        // Adds up the coins over the whole route, since the targets below apply to the level and
        // not to a single tile.
        for (CollectableController* item : tile->GetComponentsInChildren<CollectableController>())
            coins += item->_type == CollectableType::COIN ? 1 : 0;
        breakables += static_cast<int>(tile->GetComponentsInChildren<DamageableObjectController>().size());
    }
    for (const LevelTask& task : level->levelTasks.levelTasks) {
        if (task.taskType == LevelTaskType::TASK_COLLECT_COINS) {
            EXPECT_LE(task.minimalValueToAchieve, static_cast<float>(coins));
            // The three-star threshold must be within reach as well as the minimum. With 30 coins
            // on the route, a minimum of 20 and a threshold of 31 would still fail.
            EXPECT_LE(task.starThreeThreshold, static_cast<float>(coins));
        }
        if (task.taskType == LevelTaskType::TASK_DESTROY) {
            EXPECT_LE(task.starThreeThreshold, static_cast<float>(breakables));
        }
    }
    // A breakable that touches the police car's detector uses the detector up.
    if (level->levelTasks.HasPoliceChaseTask()) {
        // A chase level must therefore hold no breakables at all, wherever on the route they might
        // stand.
        EXPECT_EQ(breakables, 0);
    }
    EXPECT_EQ(content.test().log().Count(LogLevel::Error), 0) << content.test().Errors();
}

// The upper end of Range is exclusive, hence the + 1 that brings in level 20. The name generator
// labels the cases Level1 to Level20, so a failure or a test filter can point to one level; such
// names must be unique and purely alphanumeric.
INSTANTIATE_TEST_SUITE_P(EveryLevel, ParisLevelTest, ::testing::Range(1, kLevels + 1),
                         [](const ::testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param); });

}  // namespace
}  // namespace Tamberlo
