#pragma once

// What the content tests read off built tiles and routes.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/GameLevelData.h"
#include "core/LevelTaskType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/EdgeCollider2D.h"

namespace Tamberlo::Testing {

/// The lines joined, one per line, for failure messages.
std::string Joined(const std::vector<std::string>& lines);
/// The ground collider of a built tile; null when it has none.
Engine::EdgeCollider2D* GroundOf(Engine::GameObject& tile);
/// The route tiles of a built level scene, indexed by their order in the chain (null where missing).
std::vector<Engine::GameObject*> RouteTiles(Engine::Runtime& runtime, std::size_t count);
/// Coins below root, hidden ones included.
int CountCoins(Engine::GameObject& root);
/// Coins a player can be sure to meet on a tile: the dropped rows as they landed, plus the smallest
/// arrangement of every random coin pattern (the one drawn at run time may be any of them).
int GuaranteedCoins(Engine::Runtime& runtime, Engine::GameObject& tile);
/// Metres from the level's vehicle start to the finish line on its built route tiles (the first finish
/// found, in chain order); none when no tile holds one. Ground running on past the line is no route.
std::optional<float> LengthToFinish(const std::vector<Engine::GameObject*>& tiles, const GameLevelData& level);
/// The minimal value of the level's task of that type; fallback when the level has none.
float TaskTarget(const GameLevelData& level, LevelTaskType type, float fallback = 0.0f);

}  // namespace Tamberlo::Testing
