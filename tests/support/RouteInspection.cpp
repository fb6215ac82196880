/*
 * Reads facts off built tiles and routes for the content tests: where the ground is, how many
 * coins a tile holds, and how far the finish lies. RouteTiles makes the ordered list that
 * LengthToFinish walks, so the gaps it leaves as null are skipped there. GuaranteedCoins is the
 * one function that changes the scene, and it removes each object it builds before going on.
 */
#include "support/RouteInspection.h"

#include <algorithm>
#include <limits>

#include "content/tiles/TileTemplates.h"
#include "core/CollectableType.h"
#include "core/GameEndedStatus.h"
#include "core/LevelTask.h"
#include "engine/core/Prefab.h"
#include "level/CoinPatternSpawner.h"
#include "level/TilingSystem.h"
#include "objects/EndGameOnCollisionController.h"
#include "objects/CollectableController.h"

namespace Tamberlo::Testing {

std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& line : lines) out += line + "\n";
    return out;
}

Engine::EdgeCollider2D* GroundOf(Engine::GameObject& tile) {
    Engine::Transform* ground = tile.transform().Find(TileTemplates::kGroundNode);
    return ground ? ground->gameObject().GetComponent<Engine::EdgeCollider2D>() : nullptr;
}

// Looks only at the direct children of "Anchor_L01". Orders below 0 or from count upwards are
// dropped, and of two tiles with the same order the later child stays.
std::vector<Engine::GameObject*> RouteTiles(Engine::Runtime& runtime, std::size_t count) {
    std::vector<Engine::GameObject*> tiles(count, nullptr);
    Engine::GameObject* anchor = runtime.Find("Anchor_L01");
    if (!anchor) return tiles;
    for (Engine::Transform* child : anchor->transform().children())
        if (auto* tiling = child->gameObject().GetComponent<TilingSystem>())
            if (tiling->tileOrder >= 0 && static_cast<std::size_t>(tiling->tileOrder) < count)
                tiles[static_cast<std::size_t>(tiling->tileOrder)] = &child->gameObject();
    return tiles;
}

int CountCoins(Engine::GameObject& root) {
    int coins = 0;
    for (const CollectableController* item : root.GetComponentsInChildren<CollectableController>(true))
        if (item->_type == CollectableType::COIN) ++coins;
    return coins;
}

int GuaranteedCoins(Engine::Runtime& runtime, Engine::GameObject& tile) {
    int coins = CountCoins(tile);
    for (CoinPatternSpawner* pattern : tile.GetComponentsInChildren<CoinPatternSpawner>(true)) {
        // Coins already built under the pattern are one random draw, so they come off first. A
        // tile with 12 coins, 4 of them drawn, and arrangements of 3 and 5 gives 12 - 4 + 3 = 11.
        coins -= CountCoins(pattern->gameObject());
        int fewest = std::numeric_limits<int>::max();
        for (const Engine::Prefab* arrangement : pattern->objects) {
            Engine::GameObject& built = runtime.Instantiate(*arrangement);
            fewest = std::min(fewest, CountCoins(built));
            runtime.DestroyImmediate(built);
        }
        // Without arrangements fewest still holds the largest int, which must not be added.
        if (!pattern->objects.empty()) coins += fewest;
    }
    return coins;
}

std::optional<float> LengthToFinish(const std::vector<Engine::GameObject*>& tiles, const GameLevelData& level) {
    for (Engine::GameObject* tile : tiles) {
        if (!tile) continue;
        for (const EndGameOnCollisionController* end : tile->GetComponentsInChildren<EndGameOnCollisionController>(true))
            if (end->status == GameEndedStatus::PASSED)
                return end->transform().position().x - level.vehicleStartPosition.x;
    }
    return std::nullopt;
}

float TaskTarget(const GameLevelData& level, LevelTaskType type, float fallback) {
    for (const LevelTask& task : level.levelTasks.levelTasks)
        if (task.taskType == type) return task.minimalValueToAchieve;
    return fallback;
}

}  // namespace Tamberlo::Testing
