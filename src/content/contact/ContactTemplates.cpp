/*
 * Builds the interactive objects of the route as prefabs: collapsing planks, falling or loose
 * bodies, barriers, a lever with its gate, ice, a rocket, tutorial zones and animated scenery.
 * Registration loads the shared pictures and the ice material once, then stores build functions
 * that hold copies of those pointers. Each build function assembles a root, its children and its
 * colliders, and connects them to small behaviour components. Most hazards follow one pattern: a
 * trigger on or under the root is entered, and a behaviour on the root acts on the bodies or
 * children it was given. Missing pictures leave an object undrawn but otherwise complete.
 */
#include "content/contact/ContactTemplates.h"

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/art/SpriteLibrary.h"
#include "core/GameChannels.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TerrainRenderer.h"
#include "objects/contact/BlockerController.h"
#include "objects/contact/ChangeMaterialOnCollisionController.h"
#include "objects/contact/DisableOnCollisionController.h"
#include "objects/contact/DynamicRigidbodyOnCollisionController.h"
#include "objects/contact/EnableOnCollisionController.h"
#include "objects/contact/FallingBridgeController.h"
#include "objects/contact/IgnoreCoinCollisionController.h"
#include "objects/contact/PulseEnableController.h"
#include "objects/contact/RandomObjectEnabler.h"
#include "objects/contact/RandomRotate.h"
#include "objects/contact/RocketController.h"
#include "objects/contact/SheepController.h"
#include "objects/contact/SimpleRotate.h"
#include "objects/contact/SwitchController.h"
#include "objects/contact/VoidInvokeOnCollisionController.h"
#include "content/TemplateParts.h"

namespace Tamberlo {

namespace {

using Engine::GameObject;

// Level objects draw in front of the route's terrain and scenery of the same layer; planks and
// plates sit just behind the collectables.
constexpr int kSortingOrder = 20;
constexpr int kDeckSortingOrder = 18;
// A picture 200 pixels wide becomes 2 m wide. This applies to pictures read straight from the
// folder.
constexpr float kPixelsPerMetre = 100.0f;
// For things that stand on the ground: their position is then the point where they touch it.
constexpr glm::vec2 kBottomPivot{0.5f, 0.0f};
// For things placed or turned around their middle.
constexpr glm::vec2 kCentrePivot{0.5f, 0.5f};

// A sprite of the sprite library; a picture the manifest does not list (yet) is read from the sprite
// folder with the manifest's scale, and kept in the registry under a name of its own.
const Engine::Sprite* Art(Engine::Runtime& runtime, const std::string& name, glm::vec2 pivot) {
    auto& assets = runtime.assets();
    // A sprite from the library keeps the pivot it was given there; the pivot argument matters
    // only for a picture read from the folder below.
    if (const SpriteLibrary* library = SpriteLibrary::Find(assets))
        if (library->Entry(name)) return library->Get(name);
    const std::string ownName = "ContactSprites/" + name;
    // A second registration finds the sprite loaded by the first and returns the same pointer, so
    // objects already built keep a valid picture. The pivot of the first load stays in force.
    if (auto* own = assets.Get<Engine::Sprite>(ownName)) return own;
    const std::filesystem::path file = std::filesystem::path(TAMBERLO_ASSET_DIR) / "sprites" / (name + ".svg");
    // The overload taking an error code does not throw; a path that cannot be examined counts as a
    // missing picture.
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        Engine::Log::Warning("No picture '" + name + "' in the sprite folder; the object is drawn without it.");
        return nullptr;
    }
    return &assets.Add(ownName, Engine::Sprite::FromFile(file.string(), kPixelsPerMetre, pivot));
}

GameObject& Child(GameObject& parent, const std::string& name, glm::vec2 localPosition) {
    return TemplateParts::Child(parent, name, localPosition, false);
}

// Accepts a null sprite and still adds the renderer. The renderer is returned for callers that
// change the picture later, as the sheep does.
Engine::SpriteRenderer& AddArt(GameObject& object, const Engine::Sprite* sprite, int sortingOrder = kSortingOrder) {
    auto& renderer = object.AddComponent<Engine::SpriteRenderer>();
    renderer.sprite = sprite;
    renderer.sortingOrder = sortingOrder;
    return renderer;
}

// A trigger on the object itself, so that its entries reach the object's behaviours.
Engine::BoxCollider2D& AddZone(GameObject& object, glm::vec2 size, glm::vec2 offset) {
    auto& zone = object.AddComponent<Engine::BoxCollider2D>();
    zone.SetSize(size);
    zone.SetOffset(offset);
    zone.SetIsTrigger(true);
    return zone;
}

// A trigger child of a body: it moves with the body and adds no mass to it.
void AddMasslessZone(GameObject& body, glm::vec2 size, glm::vec2 offset) {
    GameObject& zone = Child(body, "Trigger", {0.0f, 0.0f});
    AddZone(zone, size, offset).SetDensity(0.0f);
}

// Holds plain pointers to sprites owned elsewhere, so copying it into each build function is
// cheap. Any of them may be null, and the builders that measure a sprite therefore carry a
// fallback size.
struct SharedArt {
    const Engine::Sprite* plank = nullptr;
    const Engine::Sprite* rock = nullptr;
    const Engine::Sprite* log = nullptr;
    const Engine::Sprite* pine = nullptr;
    const Engine::Sprite* barrier = nullptr;
    const Engine::Sprite* leverBase = nullptr;
    const Engine::Sprite* leverHandle = nullptr;
    const Engine::Sprite* rocket = nullptr;
    const Engine::Sprite* sheep = nullptr;
    const Engine::Sprite* sheepGrazing = nullptr;
    const Engine::Sprite* geyser = nullptr;
    const Engine::Sprite* tumbleweed = nullptr;
};

// Four planks end to end, the deck's top surface through the origin, the entry trigger over the
// first plank so that the collapse starts once the vehicle is on the bridge.
void BuildFallingBridge(GameObject& root, const SharedArt& art) {
    root.SetLayer(Engine::LayerMask::Layer01);
    const float length = ContactTemplates::kBridgePlankLength;
    // With four planks of length L this is 2L, which puts the plank centres at -1.5L, -0.5L, 0.5L
    // and 1.5L.
    const float half = length * static_cast<float>(ContactTemplates::kBridgePlankCount) / 2.0f;
    auto& bridge = root.AddComponent<FallingBridgeController>();
    // Covers the first metre of the deck, from -half to -half + 1, and reaches from the surface to
    // 3 m above it.
    AddZone(root, {1.0f, 3.0f}, {-half + 0.5f, 1.5f});
    for (int i = 0; i < ContactTemplates::kBridgePlankCount; ++i) {
        const float x = -half + length * (static_cast<float>(i) + 0.5f);
        // Lowered by half the thickness, so that the top of the plank lies at height 0.
        GameObject& plank = Child(root, ContactTemplates::PlankName(i), {x, -ContactTemplates::kBridgePlankThickness / 2.0f});
        const glm::vec2 artSize = art.plank ? art.plank->size() : glm::vec2(1.0f, 0.2f);
        // Stretches the picture to the plank's length and thickness. The collider below is given
        // the unscaled art size, so the same scale brings it to the same measurements; giving it
        // the final size would apply the scale twice. The fallback size cancels out in the same
        // way when there is no picture.
        plank.transform().SetLocalScale({length / artSize.x, ContactTemplates::kBridgePlankThickness / artSize.y, 1.0f});
        auto& body = plank.AddComponent<Engine::Rigidbody2D>();
        // Static planks carry the vehicle without moving. The mass set next counts only once a
        // plank has become dynamic.
        body.SetBodyType(Engine::RigidbodyType2D::Static);
        body.SetMass(15.0f);
        plank.AddComponent<Engine::BoxCollider2D>().SetSize(artSize);
        plank.AddComponent<IgnoreCoinCollisionController>();
        AddArt(plank, art.plank, kDeckSortingOrder);
        // Added from left to right, so the controller's list follows the order in which a vehicle
        // coming from the left crosses the planks.
        bridge.bridgeParts.emplace_back(&body);
    }
}

// The body stays static until the vehicle comes; its first collider is the solid one, which the
// coins are kept off.
void BuildLoose(GameObject& root, Engine::Rigidbody2D& body, const Engine::Sprite* sprite, float mass,
                glm::vec2 zoneSize, glm::vec2 zoneOffset) {
    // The caller must already have added the body and its solid collider; this function adds only
    // the trigger, the behaviours and the picture. The mass matters once the body is switched to
    // dynamic.
    body.SetBodyType(Engine::RigidbodyType2D::Static);
    body.SetMass(mass);
    root.AddComponent<IgnoreCoinCollisionController>();
    AddMasslessZone(root, zoneSize, zoneOffset);
    root.AddComponent<DynamicRigidbodyOnCollisionController>()._rb = &body;
    AddArt(root, sprite);
}

// A rock resting high above the road; the trigger reaches down to the road a little before it, so
// that the rock drops as the vehicle comes.
void BuildFallingRock(GameObject& root, const SharedArt& art) {
    root.SetLayer(Engine::LayerMask::Layer01);
    auto& body = root.AddComponent<Engine::Rigidbody2D>();
    auto& outline = root.AddComponent<Engine::PolygonCollider2D>();
    // The outline is convex and rests almost on the origin, 0.02 m above it, to suit a picture
    // with its pivot at the foot.
    outline.SetPoints({{-0.56f, 0.02f}, {0.57f, 0.02f}, {0.44f, 0.44f}, {0.14f, 0.66f}, {-0.24f, 0.62f}, {-0.5f, 0.36f}});
    // The trigger spans x from -4.5 to -1.5 and reaches from the rock's foot to 12 m below it. A
    // rock placed higher than that above the road has a trigger that ends before the road surface.
    BuildLoose(root, body, art.rock, 60.0f, {3.0f, 12.0f}, {-3.0f, -6.0f});
}

// A log lying across the road; it comes loose a moment before the vehicle reaches it.
void BuildLooseLog(GameObject& root, const SharedArt& art) {
    root.SetLayer(Engine::LayerMask::Layer01);
    auto& body = root.AddComponent<Engine::Rigidbody2D>();
    auto& box = root.AddComponent<Engine::BoxCollider2D>();
    box.SetSize({1.1f, 0.38f});
    box.SetOffset({0.05f, 0.22f});
    // The trigger spans x from -1.3 to 1.3, while the log's box begins at -0.5, so a vehicle from
    // the left has 0.8 m between entering the trigger and touching the log.
    BuildLoose(root, body, art.log, 25.0f, {2.6f, 1.6f}, {0.0f, 0.7f});
}

// Shared by the blocker and the lever's gate. The box is 2.5 m high with its centre at 1.25, so it
// stands on the node's origin; the node is returned so that the call can be chained.
GameObject& BuildBarrier(GameObject& node, const SharedArt& art) {
    auto& post = node.AddComponent<Engine::BoxCollider2D>();
    post.SetSize({0.4f, 2.5f});
    post.SetOffset({0.0f, 1.25f});
    AddArt(node, art.barrier);
    return node;
}

void BuildBlocker(GameObject& root, const SharedArt& art) {
    root.SetLayer(Engine::LayerMask::Layer01);
    BuildBarrier(root, art);
    root.AddComponent<BlockerController>();
}

// The lever stands beside the road; passing through its trigger throws it and removes the gate
// kGateDistance ahead.
constexpr float kGateDistance = 8.0f;
// Height of the point the handle turns about. Its picture is requested with the pivot at the foot,
// so that the handle swings around this hinge and not around its middle.
constexpr float kLeverHingeHeight = 0.18f;
// Degrees, counter-clockwise: a handle that would point straight up leans to the left at rest.
constexpr float kLeverRestAngle = 45.0f;

// One trigger serves two behaviours on the same root: the switch moves the handle and the disabler
// takes away the gate. The trigger is 1.5 m wide and reaches from the ground to 4 m.
void BuildLever(GameObject& root, const SharedArt& art) {
    root.SetLayer(Engine::LayerMask::Layer01);
    AddZone(root, {1.5f, 4.0f}, {0.0f, 2.0f});
    AddArt(root, art.leverBase);
    GameObject& handle = Child(root, "Handle", {0.0f, kLeverHingeHeight});
    handle.transform().SetLocalEulerAngles({0.0f, 0.0f, kLeverRestAngle});
    // One order below the base, so the base covers the foot of the handle.
    AddArt(handle, art.leverHandle, kSortingOrder - 1);
    root.AddComponent<SwitchController>().leverTransform = &handle;
    GameObject& gate = BuildBarrier(Child(root, "Gate", {kGateDistance, 0.0f}), art);
    // The gate's picture and its solid box sit on the same object, so handing over this one object
    // covers both.
    root.AddComponent<DisableOnCollisionController>().objectsToDisable.emplace_back(&gate);
}

// A thin plate on the road drawn as a strip of ice; its grip goes once the vehicle is on it.
constexpr float kIceSheetLength = 6.0f;
// Also the height of the step the vehicle's wheels climb to get onto the ice.
constexpr float kIceSheetThickness = 0.12f;

void BuildIceSheet(GameObject& root, Engine::PhysicsMaterial2D* ice) {
    root.SetLayer(Engine::LayerMask::Layer01);
    auto& plate = root.AddComponent<Engine::BoxCollider2D>();
    plate.SetSize({kIceSheetLength, kIceSheetThickness});
    // Lifts the box by half its thickness, so that it lies on the road from 0 to 0.12 and does not
    // sink into it.
    plate.SetOffset({0.0f, kIceSheetThickness / 2.0f});
    // The ice material goes to the behaviour and not to the collider, so the plate starts with its
    // ordinary grip.
    root.AddComponent<ChangeMaterialOnCollisionController>()._physicsMaterial2D = ice;
    auto& strip = root.AddComponent<Engine::TerrainRenderer>();
    // Traces the top edge of the collider from x -3 to 3. Both use the same constants, so a change
    // of size keeps the drawing and the collision in step.
    strip.points = {{-kIceSheetLength / 2.0f, kIceSheetThickness}, {kIceSheetLength / 2.0f, kIceSheetThickness}};
    strip.fillColor = {0.78f, 0.92f, 1.0f, 1.0f};
    strip.edgeColor = {0.95f, 0.99f, 1.0f, 1.0f};
    strip.edgeWidth = 0.05f;
    strip.bottomDepth = kIceSheetThickness;
    strip.sortingOrder = kDeckSortingOrder;
}

// The launch pad's trigger stands before the rocket, which waits hidden until the vehicle passes
// and then climbs at a steady speed, nose first.
constexpr glm::vec2 kRocketOffset{3.0f, 0.4f};

void BuildRocket(GameObject& root, const SharedArt& art) {
    root.SetLayer(Engine::LayerMask::Layer01);
    // The trigger ends at x 1 and the rocket waits at x 3, which leaves 2 m between them.
    AddZone(root, {2.0f, 8.0f}, {0.0f, 4.0f});
    GameObject& rocket = Child(root, "Rocket", kRocketOffset);
    // The angle comes from the speed itself, so changing either speed also turns the nose; equal
    // speeds across and up would give 45 degrees.
    const float heading = glm::degrees(std::atan2(ContactTemplates::kRocketSpeedY, ContactTemplates::kRocketSpeedX));
    rocket.transform().SetLocalEulerAngles({0.0f, 0.0f, heading});
    auto& body = rocket.AddComponent<Engine::Rigidbody2D>();
    // Gravity does not act on a kinematic body, which is why the velocity set next stays constant
    // through the climb.
    body.SetBodyType(Engine::RigidbodyType2D::Kinematic);
    body.SetVelocity({ContactTemplates::kRocketSpeedX, ContactTemplates::kRocketSpeedY});
    AddArt(rocket, art.rocket);
    rocket.AddComponent<RocketController>();
    // The exhaust points backwards: its up direction, along which particles leave, is the rocket's -x.
    GameObject& exhaust = Child(rocket, "Exhaust", {art.rocket ? -art.rocket->size().x / 2.0f : -0.8f, 0.0f});
    exhaust.transform().SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
    auto& flame = exhaust.AddComponent<Engine::ParticleSystem>();
    // With lifetimes averaging 0.45 s this keeps about 27 particles alive at a time.
    flame.rateOverTime = 60.0f;
    flame.duration = 1.0f;
    flame.startLifetime = {0.3f, 0.6f};
    flame.startSpeed = {2.0f, 4.0f};
    flame.startSize = {0.08f, 0.2f};
    flame.startColor = {{1.0f, 0.85f, 0.3f, 1.0f}, {1.0f, 0.4f, 0.15f, 1.0f}};
    flame.spreadAngle = 25.0f;
    flame.sortingOrder = kSortingOrder - 1;
    // The behaviour sits on the root with the trigger, not on the rocket, because the rocket
    // cannot react while it is switched off.
    root.AddComponent<EnableOnCollisionController>().objectsToEnable.emplace_back(&rocket);
}

// A tall zone: the vehicle enters it whether it drives or flies through.
void BuildTutorialZone(GameObject& root, VoidEventChannel* channel) {
    root.SetLayer(Engine::LayerMask::Layer01);
    // Centred 10 m up and 30 m high, so it covers from 5 m below the origin to 25 m above it.
    AddZone(root, {2.0f, 30.0f}, {0.0f, 10.0f});
    root.AddComponent<VoidInvokeOnCollisionController>()._voidEventChannel = channel;
}

// Moves the picture up by 0.08 m and back within 0.8 s. The first and last keys are equal, so a
// repeat starts without a jump. The name "Art" must match the child made in BuildSheep, and the
// keys replace its local position: 0.38 is half the height of a picture 0.76 m tall, so a picture
// of another height needs other keys.
std::shared_ptr<const Engine::AnimatorController> SheepBobbing() {
    auto clip = std::make_shared<Engine::AnimationClip>("SheepBob", 0.8f, true);
    clip->AddLocalPositionKey("Art", 0.0f, {0.0f, 0.38f, 0.0f})
        .AddLocalPositionKey("Art", 0.4f, {0.0f, 0.46f, 0.0f})
        .AddLocalPositionKey("Art", 0.8f, {0.0f, 0.38f, 0.0f});
    auto controller = std::make_shared<Engine::AnimatorController>();
    controller->AddState("Bob", std::move(clip));
    return controller;
}

void BuildSheep(GameObject& root, const SharedArt& art, const std::shared_ptr<const Engine::AnimatorController>& bob) {
    root.SetLayer(Engine::LayerMask::Layer01);
    // Raised by half the picture's height, since the sprite is centred while the root marks the
    // ground.
    GameObject& picture = Child(root, "Art", {0.0f, art.sheep ? art.sheep->size().y / 2.0f : 0.38f});
    auto& renderer = AddArt(picture, art.sheep);
    auto& animator = root.AddComponent<Engine::Animator>();
    animator.SetController(bob);
    // The animation starts switched off; the sheep controller holds the animator and can turn it
    // on.
    animator.SetEnabled(false);
    auto& sheep = root.AddComponent<SheepController>();
    sheep.spriteRenderer = &renderer;
    sheep.animator = &animator;
    // Null pictures are skipped, so the list holds no more than two entries, the standing one
    // first, and may be empty.
    for (const Engine::Sprite* sprite : {art.sheep, art.sheepGrazing})
        if (sprite) sheep.sprites.push_back(sprite);
}

void BuildGeyser(GameObject& root, const SharedArt& art) {
    root.SetLayer(Engine::LayerMask::Layer01);
    AddArt(root, art.geyser, kSortingOrder - 2);
    // The jet leaves a little below the top of the mound: a picture 2.5 m high puts it at 2.25 m.
    GameObject& jet = Child(root, "Jet", {0.0f, art.geyser ? art.geyser->size().y * 0.9f : 2.3f});
    auto& spray = jet.AddComponent<Engine::ParticleSystem>();
    // Particles live about 1.05 s on average, so roughly 84 are in the air while the jet runs.
    spray.rateOverTime = 80.0f;
    spray.duration = 1.0f;
    spray.startLifetime = {0.8f, 1.3f};
    spray.startSpeed = {5.0f, 8.0f};
    spray.startSize = {0.12f, 0.3f};
    spray.startColor = {{0.85f, 0.95f, 1.0f, 0.9f}, {1.0f, 1.0f, 1.0f, 0.7f}};
    spray.spreadAngle = 14.0f;
    spray.gravityModifier = 0.7f;
    // One order behind the mound, so the spray appears to rise from inside it.
    spray.sortingOrder = kSortingOrder - 3;
    // Two seconds on and three off give a cycle of five seconds. The pulse sits on the root and
    // switches the child, so it keeps running while the jet is off and the mound stays in view.
    auto& pulse = root.AddComponent<PulseEnableController>();
    pulse.pulseEnabled = true;
    pulse.activeTime = 2.0f;
    pulse.inactiveTime = 3.0f;
    pulse.objectToPulse = &jet;
}

void BuildTumbleweed(GameObject& root, const SharedArt& art) {
    root.SetLayer(Engine::LayerMask::Layer01);
    // The picture is a child with its centre half a height above the ground. Turning this child
    // spins the ball in place, whereas turning the root would swing it around its foot.
    GameObject& ball = Child(root, "Art", {0.0f, art.tumbleweed ? art.tumbleweed->size().y / 2.0f : 0.4f});
    AddArt(ball, art.tumbleweed);
    ball.AddComponent<RandomRotate>();
    ball.AddComponent<SimpleRotate>().rotateSpeed = 120.0f;
}

// Stacks three variants on the same spot and leaves the choice to the enabler. A variant whose
// picture is missing is still listed, so the choice is made among three in any case. The low
// drawing order puts the scenery behind the other objects built here.
void BuildRandomScenery(GameObject& root, const SharedArt& art) {
    root.SetLayer(Engine::LayerMask::Layer01);
    auto& enabler = root.AddComponent<RandomObjectEnabler>();
    for (const auto& [name, sprite] : {std::pair<const char*, const Engine::Sprite*>{"Rock", art.rock},
                                       {"Log", art.log},
                                       {"Pine", art.pine}}) {
        GameObject& variant = Child(root, name, {0.0f, 0.0f});
        AddArt(variant, sprite, kSortingOrder - 5);
        enabler.objects.emplace_back(&variant);
    }
}

}  // namespace

// Counts from 0, so the leftmost plank is Plank_0. The bridge names its planks through this
// function, and code that looks one up should do the same.
std::string ContactTemplates::PlankName(int index) { return "Plank_" + std::to_string(index); }

// Pictures are resolved once here, so one added later is picked up only by registering again. The
// build functions hold pointers, so the sprites, the ice material and the channels must outlive
// the prefabs.
void ContactTemplates::Register(Engine::Runtime& runtime, const GameChannels& channels) {
    SharedArt art;
    art.plank = Art(runtime, "bridge_plank", kCentrePivot);
    art.rock = Art(runtime, "e01_rock", kBottomPivot);
    art.log = Art(runtime, "e01_log", kBottomPivot);
    art.pine = Art(runtime, "e01_pine", kBottomPivot);
    art.barrier = Art(runtime, "road_barrier", kBottomPivot);
    art.leverBase = Art(runtime, "lever_switch", kBottomPivot);
    art.leverHandle = Art(runtime, "lever_switch_handle", kBottomPivot);
    art.rocket = Art(runtime, "rocket", kCentrePivot);
    art.sheep = Art(runtime, "sheep", kCentrePivot);
    art.sheepGrazing = Art(runtime, "sheep_grazing", kCentrePivot);
    art.geyser = Art(runtime, "e01_geyser", kBottomPivot);
    art.tumbleweed = Art(runtime, "e02_tumbleweed", kCentrePivot);

    auto& assets = runtime.assets();
    // An existing material is reused, so plates already built and those built later share one
    // object. Its friction stays as first created.
    Engine::PhysicsMaterial2D* ice = assets.Get<Engine::PhysicsMaterial2D>(kIceMaterialName);
    if (!ice) ice = &assets.Create<Engine::PhysicsMaterial2D>(kIceMaterialName, kIceFriction);

    auto& resources = runtime.resources();
    resources.Register(kFallingBridgePath,
                       Engine::Prefab("FallingBridge", [art](GameObject& root) { BuildFallingBridge(root, art); }));
    resources.Register(kFallingRockPath,
                       Engine::Prefab("FallingRock", [art](GameObject& root) { BuildFallingRock(root, art); }));
    resources.Register(kLooseLogPath, Engine::Prefab("LooseLog", [art](GameObject& root) { BuildLooseLog(root, art); }));
    resources.Register(kBlockerPath, Engine::Prefab("Blocker", [art](GameObject& root) { BuildBlocker(root, art); }));
    resources.Register(kLeverPath, Engine::Prefab("Lever", [art](GameObject& root) { BuildLever(root, art); }));
    resources.Register(kIceSheetPath, Engine::Prefab("IceSheet", [ice](GameObject& root) { BuildIceSheet(root, ice); }));
    resources.Register(kRocketPath, Engine::Prefab("Rocket", [art](GameObject& root) { BuildRocket(root, art); }));
    struct Zone {
        const char* path;
        const char* name;
        VoidEventChannel* channel;
    };
    for (const Zone& zone : {Zone{kBoostTutorialZonePath, "BoostTutorialZone", channels.showBoostTutorial},
                             Zone{kBackFlipTutorialZonePath, "BackFlipTutorialZone", channels.showBackFlipTutorial},
                             Zone{kFrontFlipTutorialZonePath, "FrontFlipTutorialZone", channels.showFrontFlipTutorial}}) {
        // Only the channel pointer is captured; the zone itself lives no longer than this loop.
        VoidEventChannel* channel = zone.channel;
        resources.Register(zone.path,
                           Engine::Prefab(zone.name, [channel](GameObject& root) { BuildTutorialZone(root, channel); }));
    }
    // One controller serves all sheep. The prefab's build function holds a share in it, which
    // keeps it alive after this function returns.
    const auto bob = SheepBobbing();
    resources.Register(kSheepPath, Engine::Prefab("Sheep", [art, bob](GameObject& root) { BuildSheep(root, art, bob); }));
    resources.Register(kGeyserPath, Engine::Prefab("Geyser", [art](GameObject& root) { BuildGeyser(root, art); }));
    resources.Register(kTumbleweedPath,
                       Engine::Prefab("Tumbleweed", [art](GameObject& root) { BuildTumbleweed(root, art); }));
    resources.Register(kRandomSceneryPath,
                       Engine::Prefab("RandomScenery", [art](GameObject& root) { BuildRandomScenery(root, art); }));
}

}  // namespace Tamberlo
