#pragma once

#include <cstdint>
#include <string_view>

#include <glm/glm.hpp>

#include "core/CollectableType.h"
#include "core/EpisodeItemType.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Tamberlo::Engine {
class Animator;
class GameObject;
class Prefab;
class Rigidbody2D;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

class ItemCollectChannel;
class ItemColliderController;

/// A coin, nitro item or trophy cup on the route. Collected once, when the vehicle touches its
/// physical part: it sounds, announces itself on the item-collect channel and leaves the scene (a
/// coin flies to the top-right corner of the view first).
class CollectableController : public Engine::Behaviour {
public:
    /// Scene in which a coin flies to the corner of the game camera's view.
    static constexpr std::string_view kGameSceneName = "GameScene";
    /// Animator bool of a collected coin or nitro item.
    static constexpr std::string_view kCollectedParameter = "Collected";
    /// Animator bool of a collected trophy cup.
    static constexpr std::string_view kCupCollectedParameter = "Cup_Collected";
    /// Length of a coin's flight, seconds of game time.
    static constexpr float kCoinFlightSeconds = 0.7f;
    /// How far left of the view's top-right corner a coin lands, world units.
    static constexpr float kCoinTargetInset = 3.0f;
    /// Where a coin flies outside the game scene, in its parent's space.
    static constexpr glm::vec3 kMenuCoinTarget{25.0f, 15.0f, 0.0f};
    /// Seconds of game time before a collected nitro item or cup is removed.
    static constexpr float kRemoveDelaySeconds = 2.0f;

    /// Animator parameter id of "Collected".
    static const std::int32_t _collected;
    /// Animator parameter id of "Cup_Collected".
    static const std::int32_t _cupCollected;

    ItemCollectChannel* _channel = nullptr;                          ///< where collection is announced
    Engine::Ref<Engine::GameObject> collectableObject;               ///< the physical part (body, collider)
    CollectableType _type = CollectableType::COIN;                   ///< what the item counts as
    EpisodeItemType _episodeItemType = EpisodeItemType::NONE;        ///< authored cup grade; nothing reads it
    Engine::Ref<ItemColliderController> _itemColliderController;     ///< found on the first frame
    Engine::Ref<Engine::Rigidbody2D> rg2d;                           ///< body of collectableObject, taken at creation
    Engine::Ref<Engine::Animator> _collectibleAnimator;              ///< plays the collect animation
    bool freezePositionX = false;                                    ///< set by FreezeItem
    bool freezeRotationZ = false;                                    ///< set by FreezeItem
    const Engine::Prefab* _particlePrefab = nullptr;                 ///< effect shown when a coin is taken
    bool _isGame = false;                                            ///< created in the game scene

    /// Holds the item's body against horizontal motion and rotation; it may still move vertically.
    void FreezeItem();
    /// Collects the item as if the vehicle had touched it.
    void ItemCollectedExternally();
    /// The collect step; runs once, later calls do nothing.
    void ItemCollided();
    /// True once the item has been collected.
    bool IsCollected() const { return collected_; }

    /// Takes the body and notes whether this is the game scene.
    void OnCreate() override;
    /// Subscribes to the touched part's notification.
    void OnStart() override;
    /// Drops the subscription if the touched part outlives this behaviour.
    void OnDestroy() override;

private:
    void Unsubscribe();
    void FlyCoinAway();
    glm::vec3 CoinTarget() const;

    bool collected_ = false;
};

}  // namespace Tamberlo
