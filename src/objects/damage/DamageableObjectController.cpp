/*
 * Wears an object down by contact forces and, at zero hit points, swaps the intact art for flying
 * fragments. OnCreate gathers the hidden pieces and hooks Hit to the contact reporter; OnUpdate
 * opens the gate for hits after a grace period. Hit then counts forces until it calls
 * DamageObject, which does all the work of the break in one go. The flags damageEnabled and
 * damaged decide whether a contact counts, and the collider and body lists share one index per
 * piece.
 */
#include "objects/damage/DamageableObjectController.h"

#include <algorithm>
#include <cmath>

#include "core/DestroyActionChannel.h"
#include "core/GameController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "level/GameSpawner.h"
#include "objects/contact/Collision2DForceController.h"
#include "presentation/SoundManager.h"
#include "vehicle/VehicleController.h"

namespace Tamberlo {

namespace {

// With kHitForceScale at 100, hits of 100 N and 200 N push alike (factor 2), and force beyond 350
// N adds no further push.
constexpr float kMinPushFactor = 2.0f;
constexpr float kMaxPushFactor = 3.5f;
constexpr float kMinSpinFactor = 2.0f;
constexpr float kZeroDirectionLength = 1e-5f;

}  // namespace

float DamageableObjectController::HIT_TORQUE_MULTIPLIER = 0.75f;

void DamageableObjectController::OnCreate() {
    // Decided once, at creation; DamageObject relies on it later for everything that concerns the
    // vehicle and the route.
    _isGame = runtime().scenes().GetActiveScene().name() == kGameSceneName;
    damageEnabled = false;
    damaged = false;
    _initialHP = hp;

    if (whole)
        whole->gameObject().SetActive(true);
    if (fractured) {
        fractured->gameObject().SetActive(true);
        fracturesColliders.clear();
        fracturesRigidbodies_.clear();
        for (Engine::Collider2D* collider : fractured->gameObject().GetComponentsInChildren<Engine::Collider2D>(true)) {
            Engine::GameObject& piece = collider->gameObject();
            piece.SetActive(false);
            fracturesColliders.emplace_back(collider);
            // A piece without a body still takes a slot, so that index i means the same piece in
            // both lists.
            fracturesRigidbodies_.emplace_back(piece.GetComponent<Engine::Rigidbody2D>());
        }
    }

    if (auto* reporter = gameObject().GetComponentInChildren<Collision2DForceController>(true)) {
        // Through a weak handle: the reporter may outlive this controller.
        reporter->hitEvent = [self = Engine::Ref<DamageableObjectController>(this)](float hitForce,
                                                                                   const std::string& tag) {
            if (DamageableObjectController* controller = self.get())
                controller->Hit(hitForce, tag);
        };
    }
}

void DamageableObjectController::OnStart() {
    if (GameController::Instance)
        _vehicleController = Engine::Ref<VehicleController>(GameController::Instance->currentVehicleController);
}

void DamageableObjectController::OnUpdate() {
    deltaTime += time().deltaTime();
    if (deltaTime >= gracePeriod) {
        // Until this is set Hit drops every contact, so early bumps cost no hit points.
        damageEnabled = true;
        // The count only ever opened the grace period; breakables lie all along a route.
        SleepHooks(kUpdateHook);
    }
}

void DamageableObjectController::OnFixedUpdate() {
    if (followPosition && whole && fractured)
        fractured->SetLocalPosition(whole->localPosition());
}

void DamageableObjectController::Hit(float hitForce, const std::string& colliderTag) {
    if (damaged || !damageEnabled)
        return;
    // A NaN would leave the object unbreakable for good, an infinity would spin the fragments without
    // limit; neither comes from a real contact.
    if (!std::isfinite(hitForce))
        return;
    // Hits add up: from 100 points, hits of 60 and 30 leave 10, and another of 10 destroys the
    // object.
    hp -= hitForce;
    if (hp <= 0.0f) {
        // Set before the destruction runs, so that a contact reported meanwhile cannot start a
        // second one.
        damaged = true;
        DamageObject(hitForce, colliderTag);
    }
}

void DamageableObjectController::DamageObject(float hitForce, const std::string& colliderTag) {
    // Stops OnFixedUpdate from copying the local position of whole: fractured may get another
    // parent below, where the same numbers would mean a different place.
    followPosition = false;
    if (whole)
        whole->gameObject().SetActive(false);

    // Outside the game scene no vehicle is consulted: forward is then +x and no collision pairs
    // are switched off.
    VehicleController* vehicle = _isGame ? Vehicle() : nullptr;
    std::vector<Engine::Collider2D*> vehicleColliders;
    if (_isGame) {
        if (fractured && GameSpawner::Instance && GameSpawner::Instance->_anchorLayer01)
            fractured->SetParent(GameSpawner::Instance->_anchorLayer01, true);
        if (vehicle)
            vehicleColliders = vehicle->vehicleColliders;
    }

    const float normalizedHitForce = hitForce / kHitForceScale;
    const glm::vec3 origin = vehicle ? vehicle->vehicleDirection : glm::vec3(1.0f, 0.0f, 0.0f);
    for (std::size_t i = 0; i < fracturesColliders.size(); ++i) {
        Engine::Collider2D* collider = fracturesColliders[i].get();
        // A piece that no longer exists is passed over; its slot stays, so the bodies of the later
        // pieces still match.
        if (!collider)
            continue;
        Engine::GameObject& piece = collider->gameObject();
        piece.SetActive(true);
        if (Engine::Rigidbody2D* body = i < fracturesRigidbodies_.size() ? fracturesRigidbodies_[i].get() : nullptr) {
            body->AddForce(GetRandomDirectionAndForce(origin, normalizedHitForce, colliderTag));
            body->AddTorque(GetRandomTorque(normalizedHitForce));
        }
        if (_isGame)
            IgnoreCollisionWithVehicle(*collider, vehicleColliders);
        runtime().Destroy(piece, kFragmentLifetime);
    }

    if (particlePrefab && fractured)
        runtime().Instantiate(*particlePrefab, fractured);

    // Outside the loop, so one object counts as one however many fragments it has.
    if (_destroyActionChannel && !_destroyActionChannel->ItemDestroyed.IsEmpty())
        _destroyActionChannel->RaiseEvent(1);

    // whole is hidden by now, but its transform still tells where the break happened; without it
    // the controller's own position serves.
    const glm::vec3 at = whole ? whole->position() : transform().position();
    // Depth is left out of the distance: a vehicle at (10, 2) and an object at (12, 4, 7) are
    // about 2.83 m apart, so the sound plays.
    if (glm::distance(GameController::CURRENT_VEHICLE_POSITION, glm::vec2(at)) < kDamageSoundDistance &&
        SoundManager::Instance)
        SoundManager::Instance->PlayDamageSound();
}

glm::vec2 DamageableObjectController::GetRandomDirectionAndForce(glm::vec3 originDirection, float normalizedHitForce,
                                                                 const std::string& colliderTag) {
    Engine::Random& random = runtime().random();
    const float factor = std::clamp(normalizedHitForce, kMinPushFactor, kMaxPushFactor);
    glm::vec2 direction;
    if (colliderTag == kVehicleTag) {
        // Only x comes from the vehicle's direction; y is drawn above zero, so the pieces rise
        // even when the vehicle heads downhill.
        direction.x = originDirection.x;
        direction.y = random.Range(0.3f, 0.7f);
    } else {
        direction.x = random.Range(-1.0f, 1.0f);
        direction.y = random.Range(0.3f, 1.0f);
    }
    const float length = glm::length(direction);
    // With y at 0.3 or more the length passes this test unless the vehicle's direction holds a
    // NaN; the comparison is then false and the piece gets no push.
    direction = length > kZeroDirectionLength ? direction / length : glm::vec2(0.0f);
    // For example, direction (0.89, 0.45), factor 2 and a draw of 1 give 2 × 5.5 × 1 = 11 N, or
    // about (9.8, 4.9).
    return direction * factor * HIT_FORCE_MULTIPLIER * random.Range(0.7f, 1.4f);
}

float DamageableObjectController::GetRandomTorque(float normalizedHitForce) {
    // Unlike the push, the spin has no upper limit: a hit of 1000 N gives 10 × 0.75 = 7.5, so 6 to
    // 9 after the random factor.
    return std::max(normalizedHitForce, kMinSpinFactor) * HIT_TORQUE_MULTIPLIER * runtime().random().Range(0.8f, 1.2f);
}

void DamageableObjectController::IgnoreCollisionWithVehicle(Engine::Collider2D& collider,
                                                            const std::vector<Engine::Collider2D*>& colliders) {
    Engine::Physics2D& physics = Engine::Physics2D::Of(collider.runtime());
    // Only pairs with the given colliders are changed; this leaves collisions between fragments,
    // and with the ground, as they are.
    for (Engine::Collider2D* other : colliders)
        if (other && other != &collider)
            physics.IgnoreCollision(collider, *other, true);
}

VehicleController* DamageableObjectController::Vehicle() {
    // A vehicle placed after this object's first frame is picked up at the moment of destruction.
    if (!_vehicleController && GameController::Instance && GameController::Instance->currentVehicleController)
        _vehicleController = Engine::Ref<VehicleController>(GameController::Instance->currentVehicleController);
    return _vehicleController.get();
}

}  // namespace Tamberlo
