#include "content/police/PoliceTemplates.h"

#include <array>
#include <memory>
#include <string>

#include "content/art/SpriteLibrary.h"
#include "core/GameChannels.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Prefab.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/WheelJoint2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "vehicle/police/EnemyVehicleColliderController.h"
#include "vehicle/police/EnemyVehicleController.h"
#include "vehicle/police/PoliceChaseOnCollisionController.h"
#include "content/TemplateParts.h"

namespace Tamberlo {

namespace {

using Engine::GameObject;

// The layout of the police art ("police" in the sprite manifest), metres from the body's centre.
constexpr glm::vec2 kBackWheel{-0.95f, -0.42f};
constexpr glm::vec2 kFrontWheel{0.95f, -0.42f};
constexpr float kWheelRadius = 0.36f;
constexpr glm::vec2 kLightBar{0.0f, 0.62f};
constexpr glm::vec2 kDriver{0.08f, 0.4f};
constexpr glm::vec2 kExhaust{-1.5f, -0.2f};

constexpr float kChassisMass = 2.2f;
constexpr float kWheelMass = 0.4f;
// Low, so that the hard launch of the chase does not lift the nose.
constexpr glm::vec2 kCenterOfMass{0.0f, -0.35f};
constexpr float kSuspensionFrequency = 4.0f;
constexpr float kSuspensionDamping = 0.7f;
constexpr float kTyreFriction = 0.9f;

// The detector reaches past the wheels, so that it meets a vehicle the police runs into, and stays clear
// of flat ground by some 0.4 m, so that the route does not use it up. The third episode's detector starts
// higher and further back (clear of the ground by 0.8 m) and moves to its lower solid place when the
// player's vehicle enters it.
constexpr glm::vec2 kDetectorSize{3.6f, 0.8f};
constexpr glm::vec2 kDetectorCentre{0.0f, 0.05f};
constexpr glm::vec2 kDetectorCentreE03{0.0f, -0.15f};

constexpr int kDriverOrder = -1;
constexpr int kWheelOrder = 1;
constexpr const char* kTyreMaterial = "PoliceTemplates/Tyre";
constexpr const char* kLightsSprite = "PoliceTemplates/LightsGlow";

// The glow of the flashing lights around the light bar (its foot is the pivot, like the bar's).
constexpr const char* kLightsSvg =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="140" height="60" viewBox="-70 -45 140 60">)svg"
    R"svg(<defs><radialGradient id="r"><stop offset="0" stop-color="#ff3b3b" stop-opacity="0.85"/>)svg"
    R"svg(<stop offset="1" stop-color="#ff3b3b" stop-opacity="0"/></radialGradient>)svg"
    R"svg(<radialGradient id="b"><stop offset="0" stop-color="#2f7bff" stop-opacity="0.85"/>)svg"
    R"svg(<stop offset="1" stop-color="#2f7bff" stop-opacity="0"/></radialGradient></defs>)svg"
    R"svg(<circle cx="-20" cy="-10" r="28" fill="url(#r)"/><circle cx="20" cy="-10" r="28" fill="url(#b)"/></svg>)svg";

// The glow flashes, wide and narrow in turn, while the lights are on (they stay hidden until the
// chase starts). Sprites take no animated colour, so the flash is a step in scale.
std::shared_ptr<const Engine::AnimatorController> LightsFlash() {
    auto clip = std::make_shared<Engine::AnimationClip>("PoliceLightsFlash", 0.4f, true);
    clip->AddLocalScaleKey("", 0.0f, glm::vec3(1.0f), true).AddLocalScaleKey("", 0.2f, glm::vec3(0.55f, 0.55f, 1.0f), true);
    auto controller = std::make_shared<Engine::AnimatorController>();
    controller->AddState("Flash", std::move(clip));
    return controller;
}

struct PoliceArt {
    const Engine::Sprite* body = nullptr;
    const Engine::Sprite* wheel = nullptr;
    const Engine::Sprite* lightBar = nullptr;
    const Engine::Sprite* driver = nullptr;
    const Engine::Sprite* lights = nullptr;
};

PoliceArt FindArt(Engine::Runtime& runtime) {
    PoliceArt art;
    if (const SpriteLibrary* library = SpriteLibrary::Find(runtime.assets())) {
        art.body = library->Get("police_body");
        art.wheel = library->Get("police_wheel");
        art.lightBar = library->Get("police_lightbar");
        if (!library->driver().head.empty())
            art.driver = library->Get(library->driver().head);
    }
    auto& assets = runtime.assets();
    art.lights = assets.Get<Engine::Sprite>(kLightsSprite);
    if (!art.lights)
        art.lights = &assets.Add<Engine::Sprite>(
            kLightsSprite, std::make_unique<Engine::Sprite>(kLightsSprite, kLightsSvg, 100.0f,
                                                              glm::vec2{0.5f, 15.0f / 60.0f}));
    return art;
}

Engine::PhysicsMaterial2D* TyreMaterial(Engine::Runtime& runtime) {
    auto& assets = runtime.assets();
    if (auto* material = assets.Get<Engine::PhysicsMaterial2D>(kTyreMaterial))
        return material;
    return &assets.Create<Engine::PhysicsMaterial2D>(kTyreMaterial, kTyreFriction, 0.0f);
}

GameObject& Child(GameObject& parent, const std::string& name, glm::vec2 localPosition) {
    return TemplateParts::Child(parent, name, localPosition, true);
}

void AddArt(GameObject& object, const Engine::Sprite* sprite, int sortingOrder = 0) {
    TemplateParts::AddArt(object, sprite, sortingOrder);
}

Engine::WheelJoint2D& BuildWheel(GameObject& root, const char* name, glm::vec2 at, const PoliceArt& art,
                                 Engine::PhysicsMaterial2D* tyre) {
    GameObject& wheel = Child(root, name, at);
    auto& body = wheel.AddComponent<Engine::Rigidbody2D>();
    body.SetMass(kWheelMass);
    auto& collider = wheel.AddComponent<Engine::CircleCollider2D>();
    collider.SetRadius(kWheelRadius);
    collider.SetSharedMaterial(tyre);
    AddArt(wheel, art.wheel, kWheelOrder);

    auto& joint = root.AddComponent<Engine::WheelJoint2D>();
    joint.SetConnectedBody(&body);
    joint.SetAnchor(at);
    joint.SetConnectedAnchor({0.0f, 0.0f});
    joint.SetFrequency(kSuspensionFrequency);
    joint.SetDampingRatio(kSuspensionDamping);
    joint.SetAngle(90.0f);
    // Parked: the engine is off and the wheels roll freely until the chase starts.
    joint.SetUseMotor(false);
    joint.SetMotorSpeed(0.0f);
    joint.SetMaxMotorTorque(0.0f);
    return joint;
}

Engine::ParticleSystem& BuildExhaust(GameObject& root) {
    GameObject& exhaust = Child(root, "Exhaust", kExhaust);
    // The emitter sends its particles along its up direction; turned a quarter left, that is backwards.
    exhaust.transform().SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
    auto& smoke = exhaust.AddComponent<Engine::ParticleSystem>();
    smoke.playOnAwake = false;
    smoke.rateOverTime = 25.0f;
    smoke.startLifetime = {0.4f, 0.9f};
    smoke.startSpeed = {0.6f, 1.4f};
    smoke.startSize = {0.12f, 0.3f};
    smoke.startColor = {{0.55f, 0.55f, 0.58f, 0.7f}, {0.8f, 0.8f, 0.82f, 0.5f}};
    smoke.spreadAngle = 25.0f;
    smoke.gravityModifier = -0.05f;
    return smoke;
}

void BuildPolice(GameObject& root, const GameChannels& channels, bool isE03) {
    Engine::Runtime& runtime = root.runtime();
    const PoliceArt art = FindArt(runtime);
    Engine::PhysicsMaterial2D* tyre = TyreMaterial(runtime);

    root.SetTag(PoliceTemplates::kEnemyTag);
    root.SetLayer(Engine::LayerMask::Vehicle);
    auto& chassis = root.AddComponent<Engine::Rigidbody2D>();
    chassis.SetMass(kChassisMass);
    chassis.SetCenterOfMass(kCenterOfMass);
    AddArt(root, art.body);

    auto& police = root.AddComponent<EnemyVehicleController>();
    police._maxSpeed = PoliceTemplates::kAuthoredChaseSpeed;
    police._gameEndedChannel = channels.gameEnded;
    police._gameStateChannel = channels.gameState;

    Engine::WheelJoint2D& back = BuildWheel(root, "BackWheel", kBackWheel, art, tyre);
    Engine::WheelJoint2D& front = BuildWheel(root, "FrontWheel", kFrontWheel, art, tyre);
    police._wheels = {&back, &front};
    police._exhaust = &BuildExhaust(root);

    GameObject& driver = Child(root, "Driver", kDriver);
    AddArt(driver, art.driver, kDriverOrder);
    GameObject& lightBar = Child(root, "LightBar", kLightBar);
    AddArt(lightBar, art.lightBar, kDriverOrder);
    GameObject& lights = Child(root, PoliceTemplates::kLightsName, kLightBar);
    AddArt(lights, art.lights, kDriverOrder - 1);
    lights.AddComponent<Engine::Animator>().SetController(LightsFlash());
    police._ijo = &lights;

    const glm::vec2 detectorAt =
        isE03 ? kDetectorCentreE03 - EnemyVehicleColliderController::kOffsetE03 : kDetectorCentre;
    GameObject& detector = Child(root, PoliceTemplates::kDetectorName, detectorAt);
    auto& capsule = detector.AddComponent<Engine::CapsuleCollider2D>();
    capsule.SetDirection(Engine::CapsuleDirection2D::Horizontal);
    capsule.SetSize(kDetectorSize);
    capsule.SetIsTrigger(true);
    auto& collider = detector.AddComponent<EnemyVehicleColliderController>();
    collider._enemyVehicleController = &police;
    collider._enemyCollider = &capsule;
    collider.isE03 = isE03;
    for (Engine::WheelJoint2D* joint : police._wheels)
        if (auto* wheel = joint->connectedBody())
            if (auto* circle = wheel->GetComponent<Engine::CircleCollider2D>())
                collider._parentColliders.push_back(circle);
}

void BuildChaseZone(GameObject& root) {
    root.SetLayer(Engine::LayerMask::Layer01);
    auto& zone = root.AddComponent<Engine::BoxCollider2D>();
    zone.SetSize({PoliceTemplates::kZoneWidth, PoliceTemplates::kZoneHeight});
    // The zone stands on the point where it is placed.
    zone.SetOffset({0.0f, PoliceTemplates::kZoneHeight * 0.5f - 1.0f});
    zone.SetIsTrigger(true);
    root.AddComponent<PoliceChaseOnCollisionController>();
}

}  // namespace

void PoliceTemplates::Register(Engine::Runtime& runtime, const GameChannels& channels) {
    auto& resources = runtime.resources();
    resources.Register(kPolicePath, Engine::Prefab(kPoliceName, [channels](GameObject& root) {
                           BuildPolice(root, channels, false);
                       }));
    resources.Register(kPoliceE03Path, Engine::Prefab(kPoliceE03Name, [channels](GameObject& root) {
                           BuildPolice(root, channels, true);
                       }));
    resources.Register(kChaseZonePath, Engine::Prefab(kChaseZoneName, BuildChaseZone));
}

}  // namespace Tamberlo
