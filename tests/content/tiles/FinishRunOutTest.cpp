// The ground past each episode's finish line: where it lies, when it becomes solid, and that a vehicle
// rolling on after the win never brings the ground's end into view.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/cargo/FixtureLevelRun.h"
#include "content/tiles/TileTemplates.h"
#include "core/GameEndedStatus.h"
#include "core/GameState.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "objects/EndGameOnCollisionController.h"
#include "support/ContentRuntime.h"
#include "support/RouteInspection.h"

namespace Tamberlo {
namespace {

using Engine::GameObject;
using Testing::ContentRuntime;
using Testing::GroundOf;

constexpr float kWidestAspect = 21.0f / 9.0f;
// Well above any vehicle's top speed, boost included, so the roll after the win is the longest there is.
constexpr float kFinishSpeed = 30.0f;  // metres per second
constexpr float kRollSeconds = 25.0f;  // after the win: every vehicle has stopped long before
constexpr float kDegreesPerRadian = 57.2957795f;

struct Episode {
    const char* code;
    const char* secondTile;  // the flat the vehicle starts on, ahead of the finish tile
};
constexpr Episode kEpisodes[] = {{"E01", "E01_L01_Flat02"},
                                 {"E02", "E02_L01_Flat01"},
                                 {"E03", "E03_L01_Boulevard01"},
                                 {"E04", "E04_L01_Boulevard01"}};

Engine::EdgeCollider2D* RunOutOf(GameObject& tile) {
    Engine::Transform* node = tile.transform().Find(TileTemplates::kRunOutNode);
    return node ? node->gameObject().GetComponent<Engine::EdgeCollider2D>() : nullptr;
}

float FinishLineX(GameObject& tile) {
    for (const EndGameOnCollisionController* end : tile.GetComponentsInChildren<EndGameOnCollisionController>(true))
        if (end->status == GameEndedStatus::PASSED) return end->transform().position().x;
    ADD_FAILURE() << tile.name() << " has no finish line";
    return 0.0f;
}

glm::vec2 World(const Engine::EdgeCollider2D& collider, glm::vec2 local) {
    return glm::vec2(collider.transform().TransformPoint({local, 0.0f}));
}

// Each finish tile goes on flat from the top of its last rise, joined to its own ground without a seam
// a wheel could catch on; outside a level (here, no game controller) it is solid at once.
TEST(FinishRunOutTest, EveryFinishTileGoesOnFlatFromItsGroundsEnd) {
    ContentRuntime content;
    ASSERT_TRUE(content.problems().empty()) << Testing::Joined(content.problems());
    for (const Episode& episode : kEpisodes) {
        SCOPED_TRACE(episode.code);
        GameObject& tile = content.Build(std::string(episode.code) + "_L01_Finish");
        content.test().Step(2);
        Engine::EdgeCollider2D* ground = GroundOf(tile);
        Engine::EdgeCollider2D* runOut = RunOutOf(tile);
        ASSERT_TRUE(ground && runOut);
        const auto& own = ground->points();
        const auto& more = runOut->points();
        ASSERT_GE(more.size(), 2u);
        EXPECT_EQ(more.front(), own.back()) << "the run-out must start where the ground ends";
        for (const glm::vec2& p : more) EXPECT_FLOAT_EQ(p.y, own.back().y);
        EXPECT_EQ(runOut->adjacentStart(), own[own.size() - 2]);
        EXPECT_EQ(ground->adjacentEnd(), more[1]);
        EXPECT_TRUE(runOut->gameObject().CompareTag(TileTemplates::kGroundTag));
        EXPECT_EQ(runOut->gameObject().layer(), Engine::LayerMask::Layer01);
        EXPECT_TRUE(runOut->enabled());
        const glm::vec2 probe = World(*runOut, {(more.front().x + more.back().x) / 2.0f, more.front().y + 2.0f});
        const auto hit = Engine::Physics2D::Of(content.runtime())
                             .Raycast(probe, {0.0f, -1.0f}, 4.0f, Engine::LayerMask::Bit(Engine::LayerMask::Layer01));
        ASSERT_TRUE(hit);
        EXPECT_NEAR(hit.point.y, World(*runOut, more.front()).y, 1e-3f);
        content.runtime().DestroyImmediate(tile);
    }
}

// A level of the start, one flat and the finish, crossed at a speed no vehicle reaches, with the widest
// zoom-out of any level: the run-out stays off while the level is played, comes on with the win and
// carries the vehicle, and the camera, seen at the widest screen, never shows where the ground ends.
TEST(FinishRunOutTest, AVehicleRollingOnAfterTheWinNeverSeesTheGroundsEnd) {
    const auto catalogue = LevelCatalogueLoader::Load();
    ASSERT_TRUE(catalogue.problems.empty()) << Testing::Joined(catalogue.problems);
    float widestZoomOut = 0.0f;
    for (GameEpisode e : {GameEpisode::E01, GameEpisode::E02, GameEpisode::E03, GameEpisode::E04})
        for (const auto& level : *catalogue.data->GetListByEpisode(e)) widestZoomOut = std::max(widestZoomOut, level->zoomOutValue);
    ASSERT_GT(widestZoomOut, 1.0f);

    for (const Episode& episode : kEpisodes) {
        SCOPED_TRACE(episode.code);
        const std::string code = episode.code;
        char zoom[32];
        std::snprintf(zoom, sizeof zoom, "%.3f", static_cast<double>(widestZoomOut));
        Testing::FixtureLevelRun run(
            code, {R"({"levelNum": 1, "vehicleStartPosition": [2.0, 1.5, 0.0], "zoomOutValue": )" + std::string(zoom) +
                   R"(, "tasks": [{"taskType": "TASK_EMPTY"}], "tileChain": [{"tileOrder": 0, "tileName": ")" + code +
                   R"(_L01_Start"}, {"tileOrder": 1, "tileName": ")" + episode.secondTile +
                   R"("}, {"tileOrder": 2, "tileName": ")" + code + R"(_L01_Finish"}]})"});
        run.Start();
        run.Load(*ParseGameEpisode(code), 1);
        run.Play();
        const std::vector<GameObject*> tiles = Testing::RouteTiles(run.runtime(), 3);
        ASSERT_TRUE(tiles[2]);
        Engine::EdgeCollider2D* runOut = RunOutOf(*tiles[2]);
        ASSERT_NE(runOut, nullptr);
        const float groundEnd = World(*runOut, runOut->points().back()).x;
        const float runOutY = World(*runOut, runOut->points().back()).y;
        const float finishX = FinishLineX(*tiles[2]);
        VehicleController* vehicle = run.Vehicle();
        ASSERT_NE(vehicle, nullptr);
        Engine::Camera* camera = Engine::Camera::Main(run.runtime());
        ASSERT_NE(camera, nullptr);

        // Held at the finish speed, wheels turning with it, until the line ends play.
        const auto bodies = vehicle->gameObject().GetComponentsInChildren<Engine::Rigidbody2D>();
        ASSERT_FALSE(bodies.empty());
        const bool won = run.StepUntil(
            [&] {
                if (GameController::GameStateValue() == GameState::STATE_ENDED) return true;
                EXPECT_FALSE(runOut->enabled()) << "the run-out is solid during play";
                for (Engine::Rigidbody2D* body : bodies) {
                    body->SetVelocity({kFinishSpeed, body->velocity().y});
                    if (auto* wheel = body->GetComponent<Engine::CircleCollider2D>())
                        body->SetAngularVelocity(-kFinishSpeed / wheel->radius() * kDegreesPerRadian);
                }
                return false;
            },
            60 * 20);
        ASSERT_TRUE(won) << "the vehicle never crossed the finish line";
        EXPECT_TRUE(runOut->enabled());

        float farthestView = -1e9f;
        float farthestVehicle = -1e9f;
        for (int frame = 0; frame < static_cast<int>(kRollSeconds * 60.0f); ++frame) {
            run.Step();
            const float halfWidth = camera->orthographicSize() * kWidestAspect;
            farthestView = std::max(farthestView, camera->transform().position().x + halfWidth);
            farthestVehicle = std::max(farthestVehicle, vehicle->transform().position().x);
        }
        EXPECT_GT(farthestVehicle, finishX) << "the vehicle did not roll on";
        EXPECT_LT(farthestView, groundEnd) << "the view reaches " << farthestView - finishX
                                           << " m past the line; the ground ends " << groundEnd - finishX;
        EXPECT_GT(vehicle->transform().position().y, runOutY - 0.5f) << "the vehicle fell through the run-out";
    }
}

}  // namespace
}  // namespace Tamberlo
