#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/physics/RaycastHit2D.h"

namespace Tamberlo::Engine {
class GameObject;
class Physics2D;
class Prefab;
class SpriteRenderer;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

/// A marker that drops a row of coins onto the route below it on its first frame, each coin resting on
/// the ground under its own x.
class CoinGroundSpawner : public Engine::Behaviour {
public:
    /// Sideways shift, world units, of the second and third try of a ray that found no ground.
    static constexpr float kVertexNudge = 0.001f;

    std::int32_t numOfCoins = 0;  ///< how many coins to place
    float coinSpace = 1.0f;       ///< horizontal spacing between coins, world units
    float distance_ = 10.0f;      ///< length of each downward ray, world units
    float hitDistance = -1.0f;    ///< clearance of each later ray's start above the previous ground point,
                                  ///< world units; -1 takes the first ray's hit distance
    const Engine::Prefab* coinPrefab = nullptr;         ///< the coin
    Engine::SpriteRenderer* _spriteRenderer = nullptr;  ///< the marker's sprite, removed at creation
    Engine::RaycastHit2D hit;                           ///< the last ray's result
    float spriteHeight = -1.0f;  ///< half the height of the coin's sprite, world units; -1 until measured

    /// Places the coins (see the class comment); stops at the first ray that finds no ground.
    void GenerateCoins();

    /// Removes the marker's sprite.
    void OnCreate() override;
    /// Places the coins.
    void OnStart() override;

private:
    /// The ground straight below (x, y) within distance_; a ray through the point where two edges of
    /// a profile meet can pass between them, so a miss is tried again a hair to either side.
    static Engine::RaycastHit2D CastDown(Engine::Physics2D& physics, float x, float y, float distance,
                                         std::uint32_t mask);
    static void FreezeCoin(Engine::GameObject& coin);
    float MeasureSpriteHeight(Engine::GameObject& coin) const;
};

}  // namespace Tamberlo
