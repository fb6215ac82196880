#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Tamberlo::Engine {
class Collider2D;
class GameObject;
class Prefab;
class Rigidbody2D;
class Transform;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

class DestroyActionChannel;
class VehicleController;

/// A breakable object of the route: contacts wear its hit points down; when they are used up the intact
/// art is hidden, the prepared fragments are switched on and thrown, an effect plays, the destruction
/// is announced once and, near the vehicle, the damage sound plays.
///
/// Layout: the root carries this controller; `whole` (the intact object, with a
/// Collision2DForceController beside its collider) and `fractured` (one child per fragment, each with
/// a 2D collider and a 2D rigid body) are its children.
class DamageableObjectController : public Engine::Behaviour {
public:
    /// Name of the scene in which the vehicle plays and the fragments join the route.
    static constexpr const char* kGameSceneName = "GameScene";
    /// Tag of the player's vehicle's colliders.
    static constexpr const char* kVehicleTag = "Vehicle";
    /// Scale of the fragment push.
    static constexpr float HIT_FORCE_MULTIPLIER = 5.5f;
    /// Scale of the fragment spin.
    static float HIT_TORQUE_MULTIPLIER;
    /// Divisor that turns a hit force (newtons) into the normalised force of the fragment push.
    static constexpr float kHitForceScale = 100.0f;
    /// Seconds of game time the fragments fly before they are removed.
    static constexpr float kFragmentLifetime = 5.0f;
    /// The damage sound plays when the vehicle is nearer than this to the object, metres.
    static constexpr float kDamageSoundDistance = 3.0f;

    DestroyActionChannel* _destroyActionChannel = nullptr;  ///< where a destruction is announced
    float hp = 100.0f;               ///< hit points left, in newtons of impact force
    float _initialHP = 0.0f;         ///< the hit points at creation
    bool damageEnabled = false;      ///< contacts count once this is set
    bool damaged = false;            ///< the object has been destroyed
    float gracePeriod = 0.3f;        ///< seconds of game time after creation during which contacts do nothing
    const Engine::Prefab* tntPrefab = nullptr;      ///< authored; not read
    Engine::GameObject* tntObject = nullptr;        ///< authored; not read
    Engine::Transform* whole = nullptr;             ///< the intact object
    Engine::Transform* fractured = nullptr;         ///< the group of fragment pieces
    bool followPosition = true;  ///< keep `fractured` on `whole` each physics step until destruction
    std::vector<Engine::Ref<Engine::Collider2D>> fracturesColliders;  ///< the pieces' colliders, found at creation
    std::vector<Engine::Ref<Engine::Rigidbody2D>>
        fracturesRigidbodies_;  ///< each piece's rigid body (null when it has none), parallel to fracturesColliders
    Engine::Ref<VehicleController> _vehicleController;  ///< the player's vehicle, taken on the first frame
    const Engine::Prefab* particlePrefab = nullptr;     ///< destruction effect, placed under `fractured`
    bool _isGame = false;    ///< the active scene at creation was the game scene
    float deltaTime = 0.0f;  ///< seconds of game time counted from the first frame update until the grace period ends

    /// The contact handler: subtracts hitForce (newtons) from the hit points once the grace period is
    /// over and destroys the object when they reach 0. Ignored once destroyed, and for a force that is
    /// not a finite number.
    void Hit(float hitForce, const std::string& colliderTag);
    /// Hides the intact object and throws the fragments for a hit of hitForce newtons from an object
    /// tagged colliderTag; announces the destruction and plays the damage sound near the vehicle.
    void DamageObject(float hitForce, const std::string& colliderTag);
    /// The push for one fragment, newtons: forward along originDirection's x and upward for a vehicle's
    /// hit, left or right and upward otherwise; its length lies in [7.7, 26.95].
    glm::vec2 GetRandomDirectionAndForce(glm::vec3 originDirection, float normalizedHitForce,
                                         const std::string& colliderTag);
    /// The spin for one fragment, newton metres: max(normalizedHitForce, 2) × HIT_TORQUE_MULTIPLIER ×
    /// a random factor from 0.8 to 1.2.
    float GetRandomTorque(float normalizedHitForce);
    /// Stops collisions between collider and each collider of colliders (null entries are skipped).
    static void IgnoreCollisionWithVehicle(Engine::Collider2D& collider,
                                           const std::vector<Engine::Collider2D*>& colliders);

    /// Shows both groups, collects and hides the pieces, and installs Hit on the first contact reporter.
    void OnCreate() override;
    /// Takes the player's vehicle from the game controller.
    void OnStart() override;
    /// Counts down the grace period, then stops being called.
    void OnUpdate() override;
    /// Keeps `fractured` on `whole` while followPosition is set.
    void OnFixedUpdate() override;

private:
    VehicleController* Vehicle();
};

}  // namespace Tamberlo
