#include "objects/CollectableController.h"

#include "core/GameController.h"
#include "core/GameSettings.h"
#include "core/ItemCollectChannel.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Tween.h"
#include "engine/camera/Camera.h"
#include "engine/core/ArgumentOutOfRangeError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/RigidbodyConstraints2D.h"
#include "engine/render/ParticleSystemShared.h"
#include "objects/ItemColliderController.h"
#include "objects/ObjectSounds.h"
#include "objects/ParticleEffectPools.h"

namespace Tamberlo {

const std::int32_t CollectableController::_collected = Engine::Animator::StringToHash(kCollectedParameter);
const std::int32_t CollectableController::_cupCollected = Engine::Animator::StringToHash(kCupCollectedParameter);

void CollectableController::OnCreate() {
    if (collectableObject) rg2d = collectableObject->GetComponent<Engine::Rigidbody2D>();
    // Level content is built on the game scene's first frame, before the scene becomes the active
    // one, so the collectable's own scene counts as well as the active scene.
    _isGame = runtime().scenes().GetActiveScene().name() == kGameSceneName ||
              gameObject().scene().name() == kGameSceneName;
}

void CollectableController::OnStart() {
    if (collected_) return;
    _itemColliderController = GetComponentInChildren<ItemColliderController>();
    if (auto* item = _itemColliderController.get())
        item->OnItemCollided.Add(this, &CollectableController::ItemCollided);
}

void CollectableController::OnDestroy() { Unsubscribe(); }

void CollectableController::Unsubscribe() {
    if (auto* item = _itemColliderController.get())
        item->OnItemCollided.Remove(this, &CollectableController::ItemCollided);
}

void CollectableController::FreezeItem() {
    freezePositionX = true;
    freezeRotationZ = true;
    if (!rg2d && collectableObject) rg2d = collectableObject->GetComponent<Engine::Rigidbody2D>();
    if (auto* body = rg2d.get())
        body->SetConstraints(Engine::RigidbodyConstraints2D::FreezePositionX |
                             Engine::RigidbodyConstraints2D::FreezeRotation);
}

void CollectableController::ItemCollectedExternally() { ItemCollided(); }

void CollectableController::ItemCollided() {
    if (collected_) return;
    const auto type = static_cast<std::int32_t>(_type);
    if (type < 0 || type >= kCollectableTypeCount) throw Engine::ArgumentOutOfRangeError("collectableType");
    collected_ = true;

    ObjectSounds* sounds = ObjectSounds::Current();
    if (sounds) sounds->PlayCoinSound();

    Unsubscribe();

    if (auto* part = collectableObject.get()) {
        if (auto* body = rg2d.get()) {
            // Out of the simulation at once: the removal itself waits for the end of the frame.
            body->SetSimulated(false);
            runtime().Destroy(*body);
        }
        // By index over the colliders there now: disabling one runs contact-end hooks, which may
        // add components.
        const auto& components = part->components();
        const std::size_t count = components.size();
        for (std::size_t i = 0; i < count && i < components.size(); ++i)
            if (auto* collider = dynamic_cast<Engine::Collider2D*>(components[i].get())) collider->SetEnabled(false);
    }

    if (_channel && !_channel->ItemCollected.IsEmpty()) _channel->RaiseEvent(1, _type);

    switch (_type) {
        case CollectableType::NITRO_ITEM:
            if (auto* animator = _collectibleAnimator.get()) animator->SetBool(_collected, true);
            runtime().Destroy(gameObject(), kRemoveDelaySeconds);
            if (sounds) sounds->PlaySound(ObjectSounds::kNitro, false);
            break;
        case CollectableType::EPISODE_ITEM:
            if (auto* animator = _collectibleAnimator.get()) animator->SetBool(_cupCollected, true);
            runtime().Destroy(gameObject(), kRemoveDelaySeconds);
            if (sounds) {
                sounds->PlaySound(ObjectSounds::kTrophy, false);
                sounds->PlaySound(ObjectSounds::kFireworks, false);
            }
            break;
        case CollectableType::COIN:
            FlyCoinAway();
            break;
    }
}

void CollectableController::FlyCoinAway() {
    Engine::Transform& root = transform();
    if (auto* part = collectableObject.get()) {
        glm::vec3 at = root.position() + part->transform().localPosition();
        at.z = 0.0f;
        root.SetPosition(at);
        part->transform().SetPosition(root.position());
    }
    if (auto* animator = _collectibleAnimator.get()) animator->SetBool(_collected, true);
    // Pooled where particles are independent of the game's random numbers: a level collects
    // hundreds of coins, and the sparkle's particles live in world space, so it need not ride along
    // with the coin. Otherwise a fresh sparkle keeps the random sequence a recorded run expects.
    if (_particlePrefab) {
        if (Engine::ParticleSystemShared::Of(runtime()).independent())
            ParticleEffectPools::Of(runtime()).Show(*_particlePrefab, gameObject().scene(), root.position());
        else
            runtime().Instantiate(*_particlePrefab, &root);
    }
    if (GameController::Instance)
        if (Engine::Camera* camera = GameController::Instance->mainGameCamera)
            root.SetParent(&camera->transform(), true);

    Engine::Ref<Engine::GameObject> self(&gameObject());
    Engine::Runtime* rt = &runtime();
    Engine::Tween::MoveLocal(root, CoinTarget(), kCoinFlightSeconds).OnComplete([self, rt] {
        if (auto* coin = self.get()) rt->Destroy(*coin);
    });
}

glm::vec3 CollectableController::CoinTarget() const {
    if (!_isGame) return kMenuCoinTarget;
    return {GameSettings::MAIN_CAMERA_WIDTH / 2.0f - kCoinTargetInset, GameSettings::MAIN_CAMERA_HEIGHT / 2.0f, 0.0f};
}

}  // namespace Tamberlo
