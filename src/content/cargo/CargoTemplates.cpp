/*
 * Registers the pig as a prefab that is built into a physics body with a capsule collider, a joint
 * that starts switched off, and two child pictures for its intact and damaged states. The joint
 * goes to the mount controller, while the pictures and the game channels go to the load
 * controller. The root's tag and layer must be set before the pictures are made, because each
 * picture copies them.
 */
#include "content/cargo/CargoTemplates.h"

#include <string>

#include "content/art/SpriteLibrary.h"
#include "core/GameChannels.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Prefab.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/WheelJoint2D.h"
#include "engine/render/SpriteRenderer.h"
#include "objects/contact/Collision2DReporter.h"
#include "vehicle/cargo/CargoMountController.h"
#include "vehicle/cargo/TransportableController.h"

namespace Tamberlo {

namespace {

using Engine::GameObject;

// The pig's body without its legs and ears (its art is 0.96 x 0.70 m about its centre).
constexpr glm::vec2 kPigBodySize{0.84f, 0.56f};
// Lowers the capsule so that it spans -0.32 to 0.24 in height, against -0.35 to 0.35 for the art:
// the feet reach 0.03 m below it and the ears 0.11 m above.
constexpr glm::vec2 kPigBodyOffset{0.0f, -0.04f};
// In front of the vehicle's body, behind its wheels.
constexpr int kPigOrder = 0;

// The child is created and returned even when no sprite library is installed; it then has no
// renderer, and the load controller still gets a valid object. The library is looked up at each
// build, so one installed after registration is picked up by later pigs.
GameObject& Look(GameObject& root, const char* name, const char* sprite) {
    GameObject& look = root.scene().CreateGameObject(name);
    look.transform().SetParent(&root.transform(), false);
    look.SetTag(root.tag());
    look.SetLayer(root.layer());
    if (const SpriteLibrary* library = SpriteLibrary::Find(root.runtime().assets())) {
        auto& renderer = look.AddComponent<Engine::SpriteRenderer>();
        renderer.sprite = library->Get(sprite);
        renderer.sortingOrder = kPigOrder;
    }
    return look;
}

void BuildPig(GameObject& root, const GameChannels& channels) {
    root.SetTag(CargoTemplates::kVehicleTag);
    root.SetLayer(Engine::LayerMask::Vehicle);
    auto& body = root.AddComponent<Engine::Rigidbody2D>();
    body.SetMass(CargoTemplates::kPigMass);
    auto& collider = root.AddComponent<Engine::CapsuleCollider2D>();
    collider.SetDirection(Engine::CapsuleDirection2D::Horizontal);
    collider.SetSize(kPigBodySize);
    collider.SetOffset(kPigBodyOffset);
    root.AddComponent<Collision2DReporter>();

    auto& joint = root.AddComponent<Engine::WheelJoint2D>();
    // The joint has no partner yet when the pig is built, so it stays off and the mount controller
    // receives it in that state.
    joint.SetEnabled(false);
    auto& mount = root.AddComponent<CargoMountController>();
    mount.joint = &joint;

    auto& load = root.AddComponent<TransportableController>();
    load._gameEndedChannel = channels.gameEnded;
    load._gameStateChannel = channels.gameState;
    // Both pictures exist from the start at the same place; which of them is shown is not decided
    // here.
    load.deliveryItem = &Look(root, CargoTemplates::kIntactName, "pig");
    load.deliveryItemDamaged = &Look(root, CargoTemplates::kDamagedName, "pig_damaged");
}

}  // namespace

void CargoTemplates::Register(Engine::Runtime& runtime, const GameChannels& channels) {
    // The channels are copied into the build function, so later changes to the caller's struct do
    // not reach pigs built from this prefab.
    runtime.resources().Register(kPigPath, Engine::Prefab(kPigName, [channels](GameObject& root) {
                                     BuildPig(root, channels);
                                 }));
}

}  // namespace Tamberlo
