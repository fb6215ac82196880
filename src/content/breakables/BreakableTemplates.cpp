/*
 * Turns a table of six destructible road objects into prefabs, plus one dust burst that they
 * share. Registration looks up the sprites and stores, for each table row, a build function
 * carrying its own copy of the row and its sprite pointers. When a prefab is built, that function
 * gives the root two children, the intact object and the group of pieces, and hands both to a
 * damage controller along with the hit points, the destroy channel and the dust prefab. Lookup and
 * build rely on one sprite order: the intact art first, then the pieces in table order.
 */
#include "content/breakables/BreakableTemplates.h"

#include <string>
#include <vector>

#include "content/art/SpriteLibrary.h"
#include "core/GameChannels.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Prefab.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "objects/contact/Collision2DForceController.h"
#include "objects/damage/DamageableObjectController.h"
#include "objects/damage/DelayedDestroyController.h"
#include "content/TemplateParts.h"

namespace Tamberlo {

namespace {

using Engine::GameObject;

// In front of the route's ground and scenery, behind the collectables.
constexpr int kWholeSortingOrder = 15;
// One above the intact object; the dust is placed one higher again, at 17.
constexpr int kFragmentSortingOrder = 16;
// Fragments settle instead of spinning for their whole flight.
constexpr float kFragmentAngularDrag = 1.0f;

// A box of the intact object's collision shape, in metres in the object's frame.
struct Box {
    // Full width and height, not half extents: the crate's 0.96 reaches from -0.48 to 0.48 around
    // the offset.
    glm::vec2 size;
    glm::vec2 offset;
};

// One prepared piece: its art, where it sits inside the object (metres from the root), the box that
// collides (a little inside the art, so that neighbouring pieces do not start deep in one another)
// and its mass.
struct Piece {
    const char* sprite;
    // The group of pieces sits at the root's origin, so a position measured from the root holds
    // unchanged inside the group.
    glm::vec2 position;
    glm::vec2 size;
    float mass;
};

// Masses are a fraction of the lightest vehicle's (about 2.8 kg), so that a vehicle shoves an
// object it does not break instead of stopping dead; hit points are newtons of impact force: with
// these masses a vehicle breaks them from walking pace upward, while their own landing on the
// ground (inside the grace period) does not.
struct Breakable {
    const char* path;
    const char* name;
    const char* sprite;
    float hp;
    float mass;
    // Several boxes on one body form an outline that a single box cannot, such as the cactus's
    // trunk and arms.
    std::vector<Box> boxes;
    // Their order decides both the fragment names and which sprite each one receives.
    std::vector<Piece> pieces;
};

// Objects with their origin at the foot have their boxes raised to stand on it: the cactus trunk
// is 1.74 high with its centre at 0.87, so it runs from 0 to 1.74, and the arms, 0.5 high around
// 1.07, cover 0.82 to 1.32. The pieces of an object together weigh a little less than the whole;
// the crate's add up to 0.85 against 1.0. A sprite may be used by several pieces, as in the fence.
std::vector<Breakable> Breakables() {
    return {
        {BreakableTemplates::kCratePath, "Crate", "crate", 100.0f, 1.0f,
         {{{0.96f, 0.96f}, {0.0f, 0.0f}}},
         {{"crate_fragment_1", {0.0f, 0.4f}, {0.9f, 0.14f}, 0.2f},
          {"crate_fragment_2", {-0.38f, -0.06f}, {0.18f, 0.7f}, 0.2f},
          {"crate_fragment_3", {0.05f, 0.08f}, {0.44f, 0.36f}, 0.25f},
          {"crate_fragment_4", {0.2f, -0.28f}, {0.44f, 0.28f}, 0.2f}}},
        {BreakableTemplates::kBarrelPath, "Barrel", "barrel", 120.0f, 1.2f,
         {{{0.7f, 0.94f}, {0.0f, 0.0f}}},
         {{"barrel_fragment_1", {-0.2f, -0.04f}, {0.24f, 0.8f}, 0.3f},
          {"barrel_fragment_2", {0.15f, -0.08f}, {0.32f, 0.6f}, 0.3f},
          {"barrel_fragment_3", {0.0f, 0.38f}, {0.64f, 0.14f}, 0.25f}}},
        {BreakableTemplates::kCactusPath, "Cactus", "cactus", 60.0f, 0.8f,
         {{{0.28f, 1.74f}, {0.0f, 0.87f}}, {{0.9f, 0.5f}, {0.0f, 1.07f}}},
         {{"cactus_fragment_1", {0.0f, 1.24f}, {0.3f, 0.9f}, 0.3f},
          {"cactus_fragment_2", {-0.32f, 0.98f}, {0.24f, 0.66f}, 0.15f},
          {"cactus_fragment_3", {0.0f, 0.4f}, {0.24f, 0.7f}, 0.2f}}},
        {BreakableTemplates::kFencePath, "Fence", "fence", 80.0f, 1.0f,
         {{{1.96f, 0.94f}, {0.0f, 0.47f}}},
         {{"fence_fragment_1", {-0.84f, 0.5f}, {0.14f, 0.86f}, 0.15f},
          {"fence_fragment_1", {0.0f, 0.5f}, {0.14f, 0.86f}, 0.15f},
          {"fence_fragment_1", {0.84f, 0.5f}, {0.14f, 0.86f}, 0.15f},
          {"fence_fragment_2", {-0.4f, 0.69f}, {1.0f, 0.12f}, 0.15f},
          {"fence_fragment_3", {0.52f, 0.69f}, {0.76f, 0.12f}, 0.12f},
          {"fence_fragment_3", {-0.52f, 0.33f}, {0.76f, 0.12f}, 0.12f},
          {"fence_fragment_2", {0.4f, 0.33f}, {1.0f, 0.12f}, 0.15f}}},
        {BreakableTemplates::kSignPath, "Sign", "sign", 50.0f, 0.6f,
         {{{0.12f, 1.0f}, {0.0f, 0.5f}}, {{0.76f, 0.68f}, {0.0f, 1.32f}}},
         {{"sign_fragment_1", {0.0f, 1.3f}, {0.6f, 0.56f}, 0.25f},
          {"sign_fragment_2", {0.0f, 0.75f}, {0.12f, 0.42f}, 0.15f},
          {"sign_fragment_3", {0.0f, 0.3f}, {0.12f, 0.5f}, 0.15f}}},
        {BreakableTemplates::kMailboxPath, "Mailbox", "mailbox", 50.0f, 0.6f,
         {{{0.12f, 0.76f}, {0.0f, 0.38f}}, {{0.68f, 0.48f}, {0.0f, 1.0f}}},
         {{"mailbox_fragment_1", {0.0f, 1.0f}, {0.6f, 0.42f}, 0.25f},
          {"mailbox_fragment_2", {0.3f, 0.86f}, {0.16f, 0.24f}, 0.15f},
          {"mailbox_fragment_3", {0.0f, 0.38f}, {0.12f, 0.64f}, 0.15f}}},
    };
}

// Without an installed library the result is null and the object is still built, with its
// colliders and bodies but no picture.
const Engine::Sprite* Art(const SpriteLibrary* library, const char* name) {
    return library ? library->Get(name) : nullptr;
}

GameObject& Child(GameObject& parent, const std::string& name, glm::vec2 localPosition) {
    return TemplateParts::Child(parent, name, localPosition, false);
}

// The renderer is added even for a null sprite, so the object has the same components with or
// without art.
void AddArt(GameObject& object, const Engine::Sprite* sprite, int sortingOrder) {
    auto& renderer = object.AddComponent<Engine::SpriteRenderer>();
    renderer.sprite = sprite;
    renderer.sortingOrder = sortingOrder;
}

// Expects art to hold one more entry than the layout has pieces; the crate, with four pieces,
// needs five. The channel and the dust prefab are stored as plain pointers, so both must outlive
// the objects built here.
void BuildBreakable(GameObject& root, const Breakable& layout, const std::vector<const Engine::Sprite*>& art,
                    DestroyActionChannel* channel, const Engine::Prefab* dust) {
    root.SetLayer(Engine::LayerMask::Default);

    GameObject& whole = Child(root, BreakableTemplates::kWholeName, {0.0f, 0.0f});
    AddArt(whole, art.front(), kWholeSortingOrder);
    auto& body = whole.AddComponent<Engine::Rigidbody2D>();
    // The boxes all go on the same object as the body and the contact reporter, so a hit on either
    // part of a two-box shape concerns the one body.
    for (const Box& box : layout.boxes) {
        auto& collider = whole.AddComponent<Engine::BoxCollider2D>();
        collider.SetSize(box.size);
        collider.SetOffset(box.offset);
    }
    body.SetMass(layout.mass);
    whole.AddComponent<Collision2DForceController>();

    GameObject& fractured = Child(root, BreakableTemplates::kFracturedName, {0.0f, 0.0f});
    // Entry 0 of art is the intact picture, so piece i takes entry i + 1. The names count from 1
    // as well, which gives the crate Fragment_1 to Fragment_4.
    for (std::size_t i = 0; i < layout.pieces.size(); ++i) {
        const Piece& piece = layout.pieces[i];
        GameObject& fragment = Child(fractured, "Fragment_" + std::to_string(i + 1), piece.position);
        AddArt(fragment, art[i + 1], kFragmentSortingOrder);
        auto& pieceBody = fragment.AddComponent<Engine::Rigidbody2D>();
        fragment.AddComponent<Engine::BoxCollider2D>().SetSize(piece.size);
        pieceBody.SetMass(piece.mass);
        pieceBody.SetAngularDrag(kFragmentAngularDrag);
    }

    // Comes last because it needs the transforms of both children.
    auto& controller = root.AddComponent<DamageableObjectController>();
    controller._destroyActionChannel = channel;
    controller.hp = layout.hp;
    controller.whole = &whole.transform();
    controller.fractured = &fractured.transform();
    controller.particlePrefab = dust;
}

// The emission rate is zero, so the dust is a single burst of 24 particles at the start. The
// longest-lived are gone after 0.9 s, well before the object removes itself at 1.5 s; a longer
// lifetime needs a longer kDustSeconds too, or the particles are cut off.
void BuildDust(GameObject& root) {
    auto& particles = root.AddComponent<Engine::ParticleSystem>();
    particles.looping = false;
    particles.duration = 0.3f;
    particles.rateOverTime = 0.0f;
    particles.bursts = {{0.0f, 24}};
    particles.startLifetime = {0.4f, 0.9f};
    particles.startSpeed = {1.0f, 3.0f};
    particles.startSize = {0.06f, 0.16f};
    particles.startColor = {{0.62f, 0.5f, 0.36f, 0.9f}, {0.85f, 0.78f, 0.66f, 0.9f}};
    particles.spreadAngle = 200.0f;
    particles.shapeRadius = 0.3f;
    particles.gravityModifier = 0.3f;
    particles.sortingOrder = kFragmentSortingOrder + 1;
    root.AddComponent<DelayedDestroyController>().delayTime = BreakableTemplates::kDustSeconds;
}

}  // namespace

void BreakableTemplates::Register(Engine::Runtime& runtime, const GameChannels& channels) {
    auto& resources = runtime.resources();
    // Registered before the breakables, since each of them captures the address of the stored
    // prefab.
    const Engine::Prefab* dust = &resources.Register(kBreakDustPath, Engine::Prefab("BreakDust", BuildDust));
    // Sprites are resolved here and not when an object is built, so a library installed later has
    // no effect until Register runs again.
    const SpriteLibrary* library = SpriteLibrary::Find(runtime.assets());
    DestroyActionChannel* channel = channels.destroyAction;
    for (const Breakable& layout : Breakables()) {
        std::vector<const Engine::Sprite*> art{Art(library, layout.sprite)};
        for (const Piece& piece : layout.pieces) art.push_back(Art(library, piece.sprite));
        // Captures by value: the table and the sprite list are local to this function, while the
        // prefab may be built long afterwards.
        resources.Register(layout.path, Engine::Prefab(layout.name, [layout, art, channel, dust](GameObject& root) {
                               BuildBreakable(root, layout, art, channel, dust);
                           }));
    }
}

}  // namespace Tamberlo
