/*
 * Assembles a two-wheeled car from a body record and an optional tuning record, and hands back its
 * controller. Spawning wraps the build in a local prefab whose callback fills in the new root:
 * chassis, controller and outlines first, then the wheels and the driver as child objects. The
 * controller has to exist before the wheels, because each wheel's reporter keeps a pointer to it
 * and the joints made for the wheels are stored back in it. The ride height comes from the body
 * record alone, so a caller can work out where to place the car before building one.
 */
#include "sandbox/SandboxCar.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "content/art/SpriteLibrary.h"
#include "content/vehicles/VehicleBodyData.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Prefab.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/WheelJoint2D.h"
#include "engine/render/SpriteRenderer.h"
#include "sandbox/CarController.h"
#include "sandbox/WheelController.h"
#include "vehicle/VehicleData.h"
#include "content/TemplateParts.h"

namespace Tamberlo {

namespace {

using Engine::GameObject;

// The driver shows through the body's window; the wheels cover the body.
constexpr int kDriverOrder = -1;
constexpr int kWheelOrder = 1;

// The library's sprite made from a file, found by the file's name; null when the library has none.
const Engine::Sprite* ArtByFile(const SpriteLibrary* library, std::string_view file) {
    // An empty name is refused early, as it would otherwise match an entry whose path has no file
    // name.
    if (!library || file.empty())
        return nullptr;
    for (const std::string& name : library->Names()) {
        const SpriteEntry* entry = library->Entry(name);
        // Only the last part of the path is compared, so "cars/body.png" answers to "body.png". If
        // two folders hold the same file name, the first in Names() order wins.
        if (entry && entry->file.filename() == file)
            return library->Get(name);
    }
    return nullptr;
}

GameObject& Child(GameObject& parent, const std::string& name, glm::vec2 localPosition) {
    return TemplateParts::Child(parent, name, localPosition, true);
}

void AddArt(GameObject& object, const Engine::Sprite* sprite, int sortingOrder) {
    TemplateParts::AddArt(object, sprite, sortingOrder);
}

// Makes one wheel as a child of root, but puts its joint on root. Both joints therefore sit on the
// same object, and the returned reference is how the caller tells back from front.
Engine::WheelJoint2D& BuildWheel(GameObject& root, const char* name, const VehicleWheelBody& wheel, bool front,
                                 CarController& car, const VehicleData* tuning, const Engine::Sprite* art) {
    GameObject& object = Child(root, name, wheel.position);
    auto& body = object.AddComponent<Engine::Rigidbody2D>();
    body.SetMass(wheel.mass);
    auto& collider = object.AddComponent<Engine::CircleCollider2D>();
    collider.SetRadius(wheel.radius);
    // The setter takes a non-const pointer, hence the cast; nothing here writes to the material.
    if (tuning && tuning->wheelsMaterial)
        collider.SetSharedMaterial(const_cast<Engine::PhysicsMaterial2D*>(tuning->wheelsMaterial));
    auto& reporter = object.AddComponent<WheelController>();
    reporter.carController = &car;
    reporter.frontWheel = front;
    AddArt(object, art, kWheelOrder);

    auto& joint = root.AddComponent<Engine::WheelJoint2D>();
    joint.SetConnectedBody(&body);
    // The joint ties this point of the chassis to the wheel's own origin, so the wheel turns about
    // its centre.
    joint.SetAnchor(wheel.anchor);
    joint.SetConnectedAnchor({0.0f, 0.0f});
    joint.SetMaxMotorTorque(CarController::kMotorTorque);
    // A frequency of 0 or less counts as not set: the joint then keeps its own suspension values,
    // and the record's damping ratio is ignored too.
    if (tuning && tuning->frequency > 0.0f) {
        joint.SetFrequency(tuning->frequency);
        joint.SetDampingRatio(tuning->dampingRatio);
    }
    return joint;
}

void BuildCar(GameObject& root, const VehicleBodyData& body, const VehicleData* tuning,
              const SpriteLibrary* library, glm::vec2 position) {
    root.SetName(SandboxCar::kName);
    root.SetTag(SandboxCar::kVehicleTag);
    root.SetLayer(Engine::LayerMask::Vehicle);
    root.transform().SetPosition({position, 0.0f});
    auto& chassis = root.AddComponent<Engine::Rigidbody2D>();
    chassis.SetMass(body.chassisMass);
    if (tuning)
        chassis.SetCenterOfMass(tuning->centerOfMass);
    auto& car = root.AddComponent<CarController>();
    // A chassis can consist of several outlines. Each becomes a collider on the root itself, so
    // they all belong to the one chassis body.
    for (const auto& outline : body.chassisParts) {
        auto& part = root.AddComponent<Engine::PolygonCollider2D>();
        part.SetPoints(outline);
        car.carColliders.push_back(&part);
    }
    AddArt(root, ArtByFile(library, body.chassisArt), 0);
    if (tuning) {
        // Copied without a sign change; the controller negates the forward limit when it steers.
        car.maxFrontSpeed = tuning->maxFrontSpeed;
        car.maxBackSpeed = tuning->maxBackSpeed;
    }

    const Engine::Sprite* wheelArt = ArtByFile(library, body.wheelArt);
    car.backWheel = &BuildWheel(root, "BackWheel", body.backWheel, false, car, tuning, wheelArt);
    car.frontWheel = &BuildWheel(root, "FrontWheel", body.frontWheel, true, car, tuning, wheelArt);

    GameObject& driver = Child(root, "Driver", body.driverPosition);
    AddArt(driver, ArtByFile(library, body.driverArt), kDriverOrder);
}

}  // namespace

CarController& SandboxCar::Spawn(Engine::Runtime& runtime, Engine::Scene& scene, const VehicleBodyData& body,
                                 const VehicleData* tuning, glm::vec2 position) {
    const SpriteLibrary* library = SpriteLibrary::Find(runtime.assets());
    // Capturing body by reference is enough because the prefab is used once, while the caller's
    // record is still alive.
    const Engine::Prefab prefab(kName, [&body, tuning, library, position](GameObject& root) {
        BuildCar(root, body, tuning, library, position);
    });
    GameObject& root = runtime.Instantiate(prefab, scene);
    // BuildCar has added the controller by now, so the result is used without a null check.
    return *root.GetComponent<CarController>();
}

// The wheel that reaches lowest decides. With centres at y -0.4 and -0.3 and radii of 0.35, the
// lowest points are -0.75 and -0.65, so the origin rides 0.75 above the ground. Suspension travel
// is not counted.
float SandboxCar::RideHeight(const VehicleBodyData& body) {
    return -std::min(body.backWheel.position.y - body.backWheel.radius,
                     body.frontWheel.position.y - body.frontWheel.radius);
}

}  // namespace Tamberlo
