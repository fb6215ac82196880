/*
 * Checks how a spawner lays a row of coins on the ground beneath it by casting rays down. The
 * fixture supplies a coin template, edge colliders as ground, and spawners placed above them. A
 * test steps the runtime and then reads the coins back as children of the spawner. The expected
 * heights follow from one rule: each later ray starts a fixed clearance above the previous ground
 * point, and the coin's centre rests half a coin above the hit. Tests that loop over cases destroy
 * the spawner and ground after each one, since all cases share one runtime.
 */
#include "level/CoinGroundSpawner.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/LayerMask.h"
#include "engine/core/Prefab.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "objects/CollectableController.h"
#include "support/TestRuntime.h"

namespace Tamberlo {
namespace {

using Engine::GameObject;
using Engine::LogLevel;

constexpr float kHalfCoin = 0.35f;  // the test coin's art is 70 px high at 100 px per unit

// A runtime with a small coin template and helpers for ground and spawners.
class CoinGroundSpawnerTest : public ::testing::Test {
protected:
    // The template's callback takes the address of art_. That member is declared before coin_, so
    // it is built first and destroyed later, and the pointer holds for as long as the template
    // exists.
    CoinGroundSpawnerTest()
        : art_(
              "coin",
              R"(<svg xmlns="http://www.w3.org/2000/svg" width="70" height="70"><circle cx="35" cy="35" r="35"/></svg>)"),
          coin_("Coin", [this](GameObject& root) {
              auto& body = root.AddComponent<Engine::Rigidbody2D>();
              body.SetBodyType(Engine::RigidbodyType2D::Kinematic);
              root.AddComponent<CollectableController>().collectableObject = &root;
              root.SetTag("Coin");
              auto& collider = root.AddComponent<Engine::CircleCollider2D>();
              collider.SetRadius(kHalfCoin);
              collider.SetIsTrigger(true);
              // The picture sits on a child and the root has no renderer, so the coin's height
              // cannot be read from a sprite on the root object.
              GameObject& picture = root.scene().CreateGameObject("Picture");
              picture.transform().SetParent(&root.transform(), false);
              picture.AddComponent<Engine::SpriteRenderer>().sprite = &art_;
          }) {}

    GameObject& Ground(std::vector<glm::vec2> points, const char* tag = "Ground",
                       int layer = Engine::LayerMask::Layer01) {
        GameObject& ground = test_.CreateObject("Ground");
        ground.SetTag(tag);
        ground.SetLayer(layer);
        ground.AddComponent<Engine::EdgeCollider2D>().SetPoints(std::move(points));
        return ground;
    }

    // The object stays inactive while its component is added and its fields are set, so whatever
    // runs on activation sees the finished settings. A hitDistance of -1 means that no clearance
    // is preset and the spawner has to measure it.
    CoinGroundSpawner& Spawner(glm::vec2 at, int coins, float hitDistance = -1.0f) {
        GameObject& object = test_.CreateObject("CoinRow");
        object.SetActive(false);
        object.transform().SetPosition({at, 0.0f});
        object.AddComponent<Engine::SpriteRenderer>().sprite = &art_;
        auto& spawner = object.AddComponent<CoinGroundSpawner>();
        spawner.numOfCoins = coins;
        spawner.hitDistance = hitDistance;
        spawner.coinPrefab = &coin_;
        object.SetActive(true);
        return spawner;
    }

    // Returns world positions in child order, which the tests take as the order along the row, so
    // coins[i] is the coin i steps from the start.
    static std::vector<glm::vec3> Coins(CoinGroundSpawner& spawner) {
        std::vector<glm::vec3> out;
        for (Engine::Transform* child : spawner.transform().children()) {
            EXPECT_EQ(child->gameObject().name(), "Coin(Clone)");
            out.push_back(child->position());
        }
        return out;
    }

    Testing::TestRuntime test_;
    Engine::Sprite art_;
    Engine::Prefab coin_;
};

TEST_F(CoinGroundSpawnerTest, RowOnFlatGroundStartsBelowTheSpawnerOneUnitApart) {
    Ground({{-10.0f, 0.0f}, {20.0f, 0.0f}});
    CoinGroundSpawner& spawner = Spawner({1.0f, 2.0f}, 5);
    test_.Step();

    const auto coins = Coins(spawner);
    ASSERT_EQ(coins.size(), 5u);
    for (std::size_t i = 0; i < coins.size(); ++i) {
        EXPECT_NEAR(coins[i].x, 1.0f + static_cast<float>(i), 1e-4f);
        EXPECT_NEAR(coins[i].y, kHalfCoin, 1e-4f);
        EXPECT_EQ(coins[i].z, 0.0f);
    }
    // The -1 passed in has been replaced by the measured distance from the spawner at y = 2 to the
    // ground at y = 0.
    EXPECT_NEAR(spawner.hitDistance, 2.0f, 1e-4f);
    // Despite its name the field holds half the coin's height: 70 px at 100 px per unit is 0.7,
    // and half of that is 0.35.
    EXPECT_NEAR(spawner.spriteHeight, kHalfCoin, 1e-4f);
}

// The first ray falls from y = 2 to the ground at 0, which sets the clearance to 2. The ray for x
// = 1 also starts at 0 + 2 = 2 but meets the ground at 0.25, so it travels 1.75, and so does each
// one after it. The last coin, at x = 5, stands on 1.25 and is centred at 1.6.
TEST_F(CoinGroundSpawnerTest, OnASlopeEachCoinRestsOnTheGroundBelowItsOwnX) {
    Ground({{-10.0f, -2.5f}, {20.0f, 5.0f}});  // y = 0.25 x
    CoinGroundSpawner& spawner = Spawner({0.0f, 2.0f}, 6);
    test_.Step();

    const auto coins = Coins(spawner);
    ASSERT_EQ(coins.size(), 6u);
    for (std::size_t i = 0; i < coins.size(); ++i) {
        const float x = static_cast<float>(i);
        EXPECT_NEAR(coins[i].x, x, 1e-4f);
        EXPECT_NEAR(coins[i].y, 0.25f * x + kHalfCoin, 1e-4f);
    }
    // Every ray started 2 units above the previous ground point, so each hit lay a little closer.
    EXPECT_NEAR(spawner.hit.distance, 2.0f - 0.25f, 1e-4f);
}

// The coins at x = 0, 1 and 2 have ground. The ray at x = 3 falls between 2.5 and 3.5 and ends the
// row, even though x = 4 and 5 would have ground again.
TEST_F(CoinGroundSpawnerTest, AGapInTheGroundEndsTheRow) {
    Ground({{-10.0f, 0.0f}, {2.5f, 0.0f}});
    Ground({{3.5f, 0.0f}, {20.0f, 0.0f}});
    CoinGroundSpawner& spawner = Spawner({0.0f, 2.0f}, 6);
    test_.Step();

    const auto coins = Coins(spawner);
    ASSERT_EQ(coins.size(), 3u) << "the ground after the gap gets no coins";
    EXPECT_NEAR(coins.back().x, 2.0f, 1e-4f);
}

TEST_F(CoinGroundSpawnerTest, PresetClearanceIsUsedFromTheFirstCoinOn) {
    // A one-unit step up at x = 1.5: a ray starting half a unit above the lower ground starts below it.
    struct Case {
        float hitDistance;
        // With 0.5 the ray for x = 2 starts at y = 0.5, under the upper ground at y = 1, and finds
        // nothing, so only x = 0 and 1 get coins. The measured clearance of 2 and the preset 3
        // both start above the step and fill the row.
        std::size_t coins;
    } cases[] = {{-1.0f, 5u}, {0.5f, 2u}, {3.0f, 5u}};
    for (const Case& c : cases) {
        GameObject& ground = Ground({{-10.0f, 0.0f}, {1.5f, 0.0f}, {1.5f, 1.0f}, {20.0f, 1.0f}});
        CoinGroundSpawner& spawner = Spawner({0.0f, 2.0f}, 5, c.hitDistance);
        test_.Step();
        EXPECT_EQ(Coins(spawner).size(), c.coins) << "hitDistance " << c.hitDistance;
        // A preset value must survive the run unchanged. The -1 case is left out because the
        // spawner overwrites it with the measured distance.
        if (c.hitDistance != -1.0f) {
            EXPECT_EQ(spawner.hitDistance, c.hitDistance);
        }
        // Ground left standing would catch the rays of the next case.
        test_.runtime().DestroyImmediate(spawner.gameObject());
        test_.runtime().DestroyImmediate(ground);
    }
}

TEST_F(CoinGroundSpawnerTest, OnlyGroundOfTheRouteLayerWithinReachTakesCoins) {
    struct Case {
        const char* what;
        const char* tag;
        int layer;
        float height;
        // Each row changes one condition of a setup that would otherwise lay coins: the tag, the
        // layer, the height or the count. The third row puts the spawner 10.5 units up, beyond the
        // length of its ray.
        int coins;
    } cases[] = {{"untagged ground", "Untagged", Engine::LayerMask::Layer01, 2.0f, 3},
                 {"ground on another layer", "Ground", Engine::LayerMask::Layer02, 2.0f, 3},
                 {"ground out of reach", "Ground", Engine::LayerMask::Layer01, 10.5f, 3},
                 {"no coins asked for", "Ground", Engine::LayerMask::Layer01, 2.0f, 0}};
    for (const Case& c : cases) {
        GameObject& ground = Ground({{-10.0f, 0.0f}, {20.0f, 0.0f}}, c.tag, c.layer);
        CoinGroundSpawner& spawner = Spawner({0.0f, c.height}, c.coins);
        test_.Step();
        EXPECT_TRUE(Coins(spawner).empty()) << c.what;
        // In the other rows a ray is cast, so the hit is checked just for the row that asks for no
        // coins.
        if (c.coins == 0) {
            EXPECT_FALSE(spawner.hit) << "no ray is cast";
        }
        test_.runtime().DestroyImmediate(spawner.gameObject());
        test_.runtime().DestroyImmediate(ground);
    }
}

TEST_F(CoinGroundSpawnerTest, MarkerSpriteGoesAndCoinsAreFrozen) {
    Ground({{-10.0f, 0.0f}, {20.0f, 0.0f}});
    CoinGroundSpawner& spawner = Spawner({0.0f, 2.0f}, 2);
    test_.Step();

    EXPECT_EQ(spawner.GetComponent<Engine::SpriteRenderer>(), nullptr);
    ASSERT_EQ(spawner.transform().childCount(), 2);
    for (Engine::Transform* coin : spawner.transform().children()) {
        auto* body = coin->gameObject().GetComponent<Engine::Rigidbody2D>();
        ASSERT_NE(body, nullptr);
        auto* collectable = coin->gameObject().GetComponent<CollectableController>();
        EXPECT_TRUE(collectable->freezePositionX);
        EXPECT_TRUE(collectable->freezeRotationZ);
        // The comparison is exact, so a coin whose vertical movement was frozen as well would fail
        // here.
        EXPECT_EQ(body->constraints(), Engine::RigidbodyConstraints2D::FreezePositionX |
                                           Engine::RigidbodyConstraints2D::FreezeRotation);
    }
}

TEST_F(CoinGroundSpawnerTest, MissingCoinTemplateIsReportedAndPlacesNothing) {
    Ground({{-10.0f, 0.0f}, {20.0f, 0.0f}});
    // Built by hand because the Spawner helper always assigns a coin template.
    GameObject& object = test_.CreateObject("CoinRow");
    object.transform().SetPosition({0.0f, 2.0f, 0.0f});
    auto& spawner = object.AddComponent<CoinGroundSpawner>();
    spawner.numOfCoins = 3;
    test_.Step();
    EXPECT_EQ(object.transform().childCount(), 0);
    EXPECT_TRUE(test_.log().Contains(LogLevel::Error, "'CoinRow' has no coin template"));
}

TEST_F(CoinGroundSpawnerTest, RaysThatLandOnProfileVerticesStillFindTheGround) {
    // Tile profiles are sampled every half or whole unit and rows start on those marks, so rays meet the
    // ground exactly where two edges join; each such ray must still place its coin.
    struct Case {
        const char* what;
        float step;   // distance between profile vertices
        float slope;  // rise per unit of the straight parts
        float bend;   // height of the wave laid over them
        float startX;
        // The start and spacing of each row put every coin on a vertex. The last row, for example,
        // visits 1.5, 2.5 and so on over vertices half a unit apart.
        float coinSpace;
    } cases[] = {{"a wavy profile, a vertex under every coin", 0.5f, 0.0f, 0.3f, -3.0f, 1.0f},
                 {"a falling profile, a vertex under every coin", 0.5f, -0.445f, 0.0f, -2.0f, 0.5f},
                 {"a rising bumpy profile, a vertex under every coin", 1.0f, 0.25f, 0.15f, -4.0f, 1.0f},
                 {"a landing curve sampled as in the tiles", 0.5f, -0.3f, 0.05f, 1.5f, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Serves both to build the profile and to predict the coins. The two agree only at
        // vertices, because between them the collider is a straight edge and not the sine curve.
        auto height = [&c](float x) { return c.slope * x + c.bend * std::sin(1.7f * x); };
        std::vector<glm::vec2> points;
        // The small tolerance keeps the vertex at x = 20 in the profile even if the summed steps
        // end slightly above it.
        for (float x = -10.0f; x <= 20.0f + 1e-4f; x += c.step) points.push_back({x, height(x)});
        GameObject& ground = Ground(points);
        const int count = 8;
        CoinGroundSpawner& spawner = Spawner({c.startX, height(c.startX) + 2.0f}, count);
        // Set after the spawner was activated, which works because the row is laid during the Step
        // below and not on activation.
        spawner.coinSpace = c.coinSpace;
        test_.Step();

        const auto coins = Coins(spawner);
        // EXPECT and not ASSERT, so that a short row still has its coins compared and the objects
        // of this case are still destroyed.
        EXPECT_EQ(coins.size(), static_cast<std::size_t>(count));
        for (std::size_t i = 0; i < coins.size(); ++i) {
            const float x = c.startX + c.coinSpace * static_cast<float>(i);
            EXPECT_NEAR(coins[i].x, x, 1e-3f) << "coin " << i;
            EXPECT_NEAR(coins[i].y, height(x) + kHalfCoin, 1e-3f) << "coin " << i;
        }
        test_.runtime().DestroyImmediate(spawner.gameObject());
        test_.runtime().DestroyImmediate(ground);
    }
}

}  // namespace
}  // namespace Tamberlo
