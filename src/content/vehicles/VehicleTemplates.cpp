/*
 * Turns loaded vehicle records into prefabs that can be built into game objects. Register looks up
 * the body and the art for each vehicle and stores them in a build function, which assembles the
 * object tree whenever it is called. The tree has the chassis with its colliders and controllers
 * on the root, and the wheels, driver and particle emitters as children. Order matters while
 * building: the chassis body and the vehicle controller come first, because the wheels and effects
 * point back to them. All vehicles share one explosion prefab, which is registered before them.
 */
#include "content/vehicles/VehicleTemplates.h"

#include <filesystem>
#include <memory>
#include <sstream>

#include "content/art/SpriteLibrary.h"
#include "content/sound/SoundBank.h"
#include "content/vehicles/VehicleBodyData.h"
#include "content/vehicles/VehicleCatalogLoader.h"
#include "core/GameChannels.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/WheelJoint2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "vehicle/CenterOfMassController.h"
#include "vehicle/VehicleController.h"
#include "vehicle/VehicleData.h"
#include "vehicle/VehicleEvolutionController.h"
#include "vehicle/VehicleWheelController.h"
#include "vehicle/effects/VehicleAudioController.h"
#include "vehicle/effects/VehicleCoffinController.h"
#include "vehicle/effects/VehicleDirtController.h"
#include "vehicle/effects/VehicleDriverController.h"
#include "vehicle/effects/VehicleExhaustController.h"
#include "vehicle/effects/VehicleEyeController.h"
#include "content/TemplateParts.h"

namespace Tamberlo {

namespace {

using Engine::GameObject;

// The art each template draws; null where the art is not available.
struct VehicleArt {
    const Engine::Sprite* chassis = nullptr;
    const Engine::Sprite* wheel = nullptr;
    const Engine::Sprite* driver = nullptr;
    const Engine::Sprite* eyes = nullptr;
    glm::vec2 eyesOffset{0.0f};  // from the head's centre
    const Engine::Sprite* box = nullptr;
};

// Draw order within a vehicle: the driver (eyes over the head) shows through the body's window, the
// box sits down in the load bed, the wheels cover the body.
constexpr int kDriverOrder = -2;
// One step above the driver's head and still behind the body, which is drawn at order 0.
constexpr int kEyesOrder = -1;
constexpr int kBoxOrder = -1;
constexpr int kWheelOrder = 1;
// Puts the dirt in front of the wheels.
constexpr int kEffectOrder = 2;

// One picture for the box of every vehicle; chassis, wheel and driver art are named by each body
// instead.
constexpr const char* kBoxArt = "crate.svg";
constexpr float kEngineVolume = 0.35f;
// Exhaust smoke, particles per second: a wisp at idle, a plume on the throttle.
constexpr float kIdleExhaust = 4.0f;
constexpr float kAccelExhaust = 18.0f;
constexpr float kBoostExhaust = 30.0f;

// The vehicle art is drawn around its own origin (the point of the part it shows), so the pivot is where
// that origin lies in the document's viewBox; the middle when the document has none.
glm::vec2 OriginPivot(const std::string& svg) {
    // The 9 added to this position below is the length of the search text, which leads to the
    // first character inside the quotes.
    const auto at = svg.find("viewBox=\"");
    if (at == std::string::npos)
        return {0.5f, 0.5f};
    std::istringstream numbers(svg.substr(at + 9, svg.find('"', at + 9) - at - 9));
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    // Fewer than four numbers, or a size that is not above 0, falls back to the middle; this also
    // keeps the division below away from zero. The numbers have to be separated by spaces, since a
    // comma stops the reading.
    if (!(numbers >> x >> y >> width >> height) || !(width > 0.0f) || !(height > 0.0f))
        return {0.5f, 0.5f};
    // SVG y runs downwards while the pivot is counted from the bottom edge. For a viewBox of "-50
    // -30 100 40" the pivot is 50 / 100 = 0.5 across and (-30 + 40) / 40 = 0.25 up.
    return {-x / width, (y + height) / height};
}

// A sprite by its SVG file name: one already in the registry, else read from the sprite folder once and
// kept there; null when neither has it.
const Engine::Sprite* FindArt(Engine::Runtime& runtime, const std::string& file, float pixelsPerUnit) {
    if (file.empty())
        return nullptr;
    // The name does not include pixelsPerUnit, so a file used by several vehicles keeps the scale
    // of its first load.
    const std::string name = "Sprites/" + file;
    if (auto* sprite = runtime.assets().Get<Engine::Sprite>(name))
        return sprite;
    const std::filesystem::path path = std::filesystem::path(TAMBERLO_ASSET_DIR) / "sprites" / file;
    // With an error code the check does not throw; a path that cannot be examined counts as having
    // no art.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return nullptr;
    auto sprite = Engine::Sprite::FromFile(path.string(), pixelsPerUnit);
    sprite->SetPivot(OriginPivot(sprite->svg()));
    // The registry takes over the sprite, and callers hold a plain pointer that is good for as
    // long as it stays registered.
    return &runtime.assets().Add(name, std::move(sprite));
}

GameObject& Child(GameObject& parent, const std::string& name, glm::vec2 localPosition) {
    return TemplateParts::Child(parent, name, localPosition, true);
}

void AddArt(GameObject& object, const Engine::Sprite* sprite, int sortingOrder = 0) {
    TemplateParts::AddArt(object, sprite, sortingOrder);
}

void BuildBoostFlame(GameObject& root, const VehicleBodyData& body, VehicleController& controller) {
    GameObject& flame = Child(root, "BoostFlame", body.exhaustPosition);
    // The emitter sends its particles along its up direction; turned a quarter left, that is backwards.
    flame.transform().SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
    auto& particles = flame.AddComponent<Engine::ParticleSystem>();
    // The flame does not start with the vehicle. The controller receives the emitter below, so
    // that it can be switched on for a boost.
    particles.playOnAwake = false;
    particles.rateOverTime = 80.0f;
    particles.startLifetime = {0.15f, 0.35f};
    particles.startSpeed = {3.0f, 6.0f};
    particles.startSize = {0.1f, 0.25f};
    particles.startColor = {{1.0f, 0.85f, 0.2f, 1.0f}, {1.0f, 0.35f, 0.05f, 1.0f}};
    particles.spreadAngle = 20.0f;
    controller._boostParticleSystem = &particles;
}

// What BuildWheel hands back for wiring. The joint sits on the vehicle's root and the collider on
// the wheel object; neither is owned here.
struct BuiltWheel {
    Engine::WheelJoint2D* joint = nullptr;
    Engine::CircleCollider2D* collider = nullptr;
};

// Builds a wheel as a child object with its own rigid body and ties it to the root by a joint. The
// root must already have its rigid body, and the controller must exist, because the wheel keeps a
// pointer to it.
BuiltWheel BuildWheel(GameObject& root, const char* name, const VehicleWheelBody& wheel, bool front,
                      VehicleController& controller, const VehicleArt& art) {
    GameObject& object = Child(root, name, wheel.position);
    auto& body = object.AddComponent<Engine::Rigidbody2D>();
    body.SetMass(wheel.mass);
    auto& collider = object.AddComponent<Engine::CircleCollider2D>();
    collider.SetRadius(wheel.radius);
    auto& reporter = object.AddComponent<VehicleWheelController>();
    reporter.vehicleController = &controller;
    // Lets the wheel's component tell the front wheel from the back one, as both are built by the
    // same code.
    reporter.frontWheel = front;
    // A wheel turns about its hub whatever its collider's centroid says.
    auto& center = object.AddComponent<CenterOfMassController>();
    center.rb = &body;
    AddArt(object, art.wheel, kWheelOrder);

    // Added to the root and not to the wheel, so the chassis is the joint's own body and the wheel
    // the connected one.
    auto& joint = root.AddComponent<Engine::WheelJoint2D>();
    joint.SetConnectedBody(&body);
    // The catalogue's anchor is the point on the chassis, while the wheel is held at its own
    // origin, the hub.
    joint.SetAnchor(wheel.anchor);
    joint.SetConnectedAnchor({0.0f, 0.0f});
    return {&joint, &collider};
}

void BuildEngineSound(GameObject& root, const GameChannels& channels) {
    auto& source = root.AddComponent<Engine::AudioSource>();
    source.SetClip(SoundBank::Find(root.runtime().assets(), SoundBank::kEngineLoop));
    source.SetLoop(true);
    source.SetVolume(kEngineVolume);
    auto& audio = root.AddComponent<VehicleAudioController>();
    audio._audioStateChannel = channels.audioState;
}

void BuildExhaust(GameObject& root, const VehicleBodyData& body, const GameChannels& channels) {
    GameObject& exhaust = Child(root, "Exhaust", body.exhaustPosition);
    // Up turned 80 degrees to the left points backwards and slightly upwards, about (-0.98, 0.17).
    exhaust.transform().SetLocalEulerAngles({0.0f, 0.0f, 80.0f});
    auto& smoke = exhaust.AddComponent<Engine::ParticleSystem>();
    smoke.startLifetime = {0.5f, 0.9f};
    smoke.startSpeed = {0.4f, 1.0f};
    smoke.startSize = {0.08f, 0.2f};
    smoke.startColor = {{0.55f, 0.55f, 0.58f, 0.7f}, {0.8f, 0.8f, 0.82f, 0.5f}};
    smoke.spreadAngle = 25.0f;
    // Slightly negative, so the smoke drifts up instead of falling.
    smoke.gravityModifier = -0.05f;
    // Shares the driver's order, which puts the smoke behind the body.
    smoke.sortingOrder = kDriverOrder;
    auto& controller = exhaust.AddComponent<VehicleExhaustController>();
    // The emitter gets no rate of its own here; the three rates go to the controller together with
    // the emitter.
    controller._idleExhaust = kIdleExhaust;
    controller._accelExhaust = kAccelExhaust;
    controller._boostExhaust = kBoostExhaust;
    controller._exhaust = &smoke;
    controller._vehicleSteeringChannel = channels.vehicleSteering;
}

void BuildDirt(GameObject& root, const char* name, const VehicleWheelBody& wheel,
               VehicleWheelController& watched) {
    // The lowest point of the wheel at rest: a centre of (-1, 0) with radius 0.38 gives (-1,
    // -0.38). The emitter hangs on the root because as a child of the wheel it would turn with it.
    GameObject& dirt = Child(root, name, wheel.position - glm::vec2(0.0f, wheel.radius));
    // Thrown up and back, the way a spinning wheel throws it.
    dirt.transform().SetLocalEulerAngles({0.0f, 0.0f, 35.0f});
    auto& particles = dirt.AddComponent<Engine::ParticleSystem>();
    // No steady stream by default; the dirt controller below gets both the emitter and the wheel
    // to watch.
    particles.rateOverTime = 0.0f;
    particles.startLifetime = {0.3f, 0.6f};
    particles.startSpeed = {2.0f, 4.5f};
    particles.startSize = {0.05f, 0.14f};
    particles.startColor = {{0.45f, 0.32f, 0.18f, 1.0f}, {0.62f, 0.48f, 0.3f, 1.0f}};
    particles.spreadAngle = 40.0f;
    particles.gravityModifier = 1.0f;
    particles.sortingOrder = kEffectOrder;
    auto& controller = dirt.AddComponent<VehicleDirtController>();
    controller.dirtParticles = {&particles};
    controller._vehicleWheelController = &watched;
}

void BuildEyes(GameObject& driver, const VehicleArt& art, Engine::Rigidbody2D& chassis) {
    // Without eye art neither the anchor nor the eyes are created.
    if (!art.eyes)
        return;
    // The eyes drift around their resting place, which is the anchor's origin.
    GameObject& anchor = Child(driver, "EyesAnchor", art.eyesOffset);
    GameObject& eyes = Child(anchor, "Eyes", {0.0f, 0.0f});
    AddArt(eyes, art.eyes, kEyesOrder);
    eyes.AddComponent<VehicleEyeController>()._rb = &chassis;
}

void BuildLoadBox(GameObject& root, const VehicleLoadBed& bed, const VehicleArt& art,
                  Engine::Rigidbody2D& chassis) {
    // The anchor marks the resting place, so the box can move in coordinates where 0 is its rest.
    GameObject& anchor = Child(root, "LoadBed", bed.position);
    GameObject& box = Child(anchor, "LoadBox", {0.0f, 0.0f});
    // Art one unit wide comes out boxSize metres wide.
    box.transform().SetLocalScale({bed.boxSize, bed.boxSize, 1.0f});
    AddArt(box, art.box, kBoxOrder);
    auto& coffin = box.AddComponent<VehicleCoffinController>();
    coffin._rb = &chassis;
    // The two ends of the slide, measured from rest: a slide of 0.28 gives -0.28 to 0.28 along x.
    coffin._leftVector = {-bed.slide, 0.0f, 0.0f};
    coffin._rightVector = {bed.slide, 0.0f, 0.0f};
}

void BuildEffects(GameObject& root, const VehicleBodyData& body, const GameChannels& channels,
                  const VehicleArt& art, GameObject& driver, const BuiltWheel& back, const BuiltWheel& front) {
    // Used without a null check because BuildVehicle adds the rigid body before it calls this.
    auto& chassis = *root.GetComponent<Engine::Rigidbody2D>();
    BuildEngineSound(root, channels);
    BuildExhaust(root, body, channels);
    // BuildWheel puts the wheel's controller on the same object as its collider, so the collider
    // is enough to reach it.
    BuildDirt(root, "BackDirt", body.backWheel, *back.collider->GetComponent<VehicleWheelController>());
    BuildDirt(root, "FrontDirt", body.frontWheel, *front.collider->GetComponent<VehicleWheelController>());
    root.AddComponent<VehicleDriverController>()._driver = &driver;
    BuildEyes(driver, art, chassis);
    if (body.loadBed)
        BuildLoadBox(root, *body.loadBed, art, chassis);
}

// Assembles the whole vehicle on an empty root. Keep the sequence of chassis body, controller,
// wheels and effects, since each step uses components made by an earlier one.
void BuildVehicle(GameObject& root, VehicleData* data, const VehicleBodyData& body,
                  const GameChannels& channels, const Engine::Prefab* explosion, const VehicleArt& art) {
    root.SetTag(VehicleTemplates::kVehicleTag);
    root.SetLayer(Engine::LayerMask::Vehicle);
    auto& chassis = root.AddComponent<Engine::Rigidbody2D>();
    chassis.SetMass(body.chassisMass);
    std::vector<Engine::Collider2D*> colliders;
    // Each convex outline gets its own collider on the root; several together can form a shape
    // that is not convex.
    for (const auto& outline : body.chassisParts) {
        auto& part = root.AddComponent<Engine::PolygonCollider2D>();
        part.SetPoints(outline);
        colliders.push_back(&part);
    }
    AddArt(root, art.chassis);

    // Created before the wheels and the boost flame, because both builders take a reference to it.
    auto& controller = root.AddComponent<VehicleController>();
    controller.vehicleData = data;
    controller._gameStateChannel = channels.gameState;
    controller._vehicleSteeringChannel = channels.vehicleSteering;
    controller._vehicleDamageChannel = channels.vehicleDamage;
    controller._gameEndedChannel = channels.gameEnded;
    controller._showMoveTutorialChannel = channels.showMoveTutorial;
    controller._hideMoveTutorialChannel = channels.hideMoveTutorial;
    controller.vehicleExplosionPrefab = explosion;

    auto& evolution = root.AddComponent<VehicleEvolutionController>();
    evolution._evolutionChannel = channels.evolution;

    const BuiltWheel back = BuildWheel(root, "BackWheel", body.backWheel, false, controller, art);
    const BuiltWheel front = BuildWheel(root, "FrontWheel", body.frontWheel, true, controller, art);
    // The back wheel is at index 0 and the front wheel at index 1, in this list and in
    // wheelColliders, so one index means the same wheel in both.
    controller.wheels = {back.joint, front.joint};
    controller.wheelColliders = {back.collider, front.collider};
    colliders.push_back(back.collider);
    colliders.push_back(front.collider);
    // Assigned after the wheels were added, so the list covers the chassis parts first, then the
    // back and front wheels.
    controller.vehicleColliders = colliders;

    GameObject& driver = Child(root, "Driver", body.driverPosition);
    AddArt(driver, art.driver, kDriverOrder);
    BuildBoostFlame(root, body, controller);
    BuildEffects(root, body, channels, art, driver, back, front);
}

// A single puff without a steady stream: 70 particles at the start and 30 more after 0.1 seconds.
// With lifetimes of up to 1.1 seconds, the last ones are gone after about 1.2 seconds.
void BuildExplosion(GameObject& root) {
    auto& particles = root.AddComponent<Engine::ParticleSystem>();
    particles.looping = false;
    particles.duration = 0.6f;
    particles.rateOverTime = 0.0f;
    particles.bursts = {{0.0f, 70}, {0.1f, 30}};
    particles.startLifetime = {0.5f, 1.1f};
    particles.startSpeed = {2.0f, 7.0f};
    particles.startSize = {0.15f, 0.45f};
    particles.startColor = {{1.0f, 0.75f, 0.15f, 1.0f}, {0.35f, 0.3f, 0.3f, 1.0f}};
    particles.spreadAngle = 360.0f;
    particles.shapeRadius = 0.4f;
    particles.gravityModifier = 0.3f;
}

}  // namespace

std::string VehicleTemplates::PrefabPath(int index) {
    return "Vehicles/" + std::to_string(index);
}

// Needs the vehicles and their bodies to be in the runtime's asset registry already, since
// FindBody searches there. It also writes to each record, setting vehiclePrefab.
void VehicleTemplates::Register(Engine::Runtime& runtime, const GameChannels& channels,
                                const std::vector<VehicleData*>& vehicles) {
    // Registered first and held by reference, because every vehicle prefab keeps a pointer to it.
    // It must stay at the same address while more prefabs are registered.
    const Engine::Prefab& explosion =
        runtime.resources().Register(kExplosionPath, Engine::Prefab("VehicleExplosion", BuildExplosion));
    for (std::size_t i = 0; i < vehicles.size(); ++i) {
        VehicleData* data = vehicles[i];
        // A skipped vehicle leaves a gap and does not move the others: paths use the position in
        // the list, so index 2 stays "Vehicles/2".
        if (!data)
            continue;
        const VehicleBodyData* body = VehicleCatalogLoader::FindBody(runtime.assets(), *data);
        // Only this vehicle goes without a template, and its vehiclePrefab is not set; the loop
        // goes on with the rest.
        if (!body) {
            Engine::Log::Error("Vehicle \"" + data->vehicleName +
                               "\" has no body; its template is not built");
            continue;
        }
        VehicleArt art;
        art.chassis = FindArt(runtime, body->chassisArt, body->artPixelsPerUnit);
        art.wheel = FindArt(runtime, body->wheelArt, body->artPixelsPerUnit);
        art.driver = FindArt(runtime, body->driverArt, body->artPixelsPerUnit);
        art.box = FindArt(runtime, kBoxArt, body->artPixelsPerUnit);
        if (const SpriteLibrary* library = SpriteLibrary::Find(runtime.assets())) {
            // The entry is checked before the sprite is fetched; without one the pointer stays
            // null and BuildEyes adds nothing.
            art.eyes = library->Entry(library->driver().eyes) ? library->Get(library->driver().eyes) : nullptr;
            art.eyesOffset = library->driver().eyesOffset;
        }
        const Engine::Prefab* explosionPrefab = &explosion;
        // The function may run long after this loop, so it keeps its own copies of channels and
        // art. The record, body, explosion and sprites are captured as pointers and must outlive
        // the prefab.
        Engine::Prefab prefab(data->vehicleName,
                              [data, body, channels, explosionPrefab, art](GameObject& root) {
                                  BuildVehicle(root, data, *body, channels, explosionPrefab, art);
                              });
        data->vehiclePrefab =
            &runtime.resources().Register(PrefabPath(static_cast<int>(i)), std::move(prefab));
    }
}

}  // namespace Tamberlo
