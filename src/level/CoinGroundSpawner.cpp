/*
 * Turns one marker into a row of coins that follows the ground beneath it. The row steps sideways
 * from the marker, and each hit supplies both the coin's height and the start height of the next
 * ray, so the row climbs and descends with the terrain. Values measured on the first hit and the
 * first coin are reused for the rest.
 */
#include "level/CoinGroundSpawner.h"

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "objects/CollectableController.h"

namespace Tamberlo {

namespace {
constexpr const char* kGroundTag = "Ground";
constexpr const char* kRouteLayer = "Layer_01";
}  // namespace

void CoinGroundSpawner::OnCreate() {
    _spriteRenderer = GetComponent<Engine::SpriteRenderer>();
    if (_spriteRenderer)
        runtime().Destroy(*_spriteRenderer);
    _spriteRenderer = nullptr;
}

void CoinGroundSpawner::OnStart() {
    GenerateCoins();
}

void CoinGroundSpawner::GenerateCoins() {
    if (numOfCoins <= 0)
        return;
    if (!coinPrefab) {
        Engine::Log::Error("CoinGroundSpawner on '" + gameObject().name() + "' has no coin template.");
        return;
    }
    const std::uint32_t mask = Engine::LayerMask::Bit(Engine::LayerMask::NameToLayer(kRouteLayer));
    // Looked up once: the system search is a chain of type tests, and a row casts up to three rays per coin.
    Engine::Physics2D& physics = Engine::Physics2D::Of(runtime());
    const glm::vec3 start = transform().position();
    float x = start.x;
    float y = start.y;
    for (int i = 0; i < numOfCoins; ++i) {
        hit = CastDown(physics, x, y, distance_, mask);
        // Nothing moves between casts, so a miss would repeat for every later coin.
        if (!hit || !hit.collider->gameObject().CompareTag(kGroundTag))
            return;
        // A marker 3 units above the ground makes every later ray start 3 units above the previous
        // hit. A value set beforehand is kept, though the first ray still starts at the marker's
        // own height.
        if (hitDistance == -1.0f)
            hitDistance = hit.distance;

        Engine::GameObject& coin = runtime().Instantiate(*coinPrefab, &transform());
        FreezeCoin(coin);
        if (spriteHeight == -1.0f)
            spriteHeight = MeasureSpriteHeight(coin);
        // The hit lies on the surface, so a ground height of 2 and a half-height of 0.5 put the
        // coin at 2.5.
        coin.transform().SetPosition({hit.point.x, hit.point.y + spriteHeight, 0.0f});

        x += coinSpace;
        y = hit.point.y + hitDistance;
    }
}

Engine::RaycastHit2D CoinGroundSpawner::CastDown(Engine::Physics2D& physics, float x, float y, float distance,
                                                 std::uint32_t mask) {
    Engine::RaycastHit2D found = physics.Raycast({x, y}, {0.0f, -1.0f}, distance, mask);
    for (float nudge : {kVertexNudge, -kVertexNudge}) {
        if (found)
            break;
        found = physics.Raycast({x + nudge, y}, {0.0f, -1.0f}, distance, mask);
        // The coin still stands at the row's own x.
        if (found)
            found.point.x = x;
    }
    return found;
}

void CoinGroundSpawner::FreezeCoin(Engine::GameObject& coin) {
    if (auto* collectable = coin.GetComponent<CollectableController>())
        collectable->FreezeItem();
}

float CoinGroundSpawner::MeasureSpriteHeight(Engine::GameObject& coin) const {
    const auto* sprite = coin.GetComponentInChildren<Engine::SpriteRenderer>(true);
    // A coin without a sprite gives 0, which also counts as measured, so its origin lands on the
    // ground point.
    return sprite ? sprite->bounds().size().y / 2.0f : 0.0f;
}

}  // namespace Tamberlo
