/*
 * Lays the vehicles out in a row or on a ring and lets one pointer drag them past a centre. Build
 * creates the instances; OnUpdate turns pointer travel into movement; Release then picks the
 * nearest vehicle and starts a snap routine that finishes the move over several frames. The row
 * keeps its state in the instances' own positions, the ring in currentAngle, from which each
 * position is computed afresh. objectList and vehicleDataList share one index, so their order must
 * stay the same.
 */
#include "selection/ObjectScroller.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/GameSettings.h"
#include "core/VehicleSelectionChannel.h"
#include "engine/camera/Camera.h"
#include "engine/core/ArgumentOutOfRangeError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/Wait.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/EventSystem.h"
#include "level/SpawnData.h"
#include "selection/VehicleSelector.h"
#include "ui/menu/MenuController.h"
#include "vehicle/VehicleController.h"
#include "vehicle/VehicleData.h"

namespace Tamberlo {

EventList<int> ObjectScroller::ChangeCharacter;

namespace {

constexpr float kTwoPi = glm::two_pi<float>();

// Halves go to the even neighbour, as the ring's snap target is defined.
float RoundHalfToEven(float value) {
    // 2.5 gives 2 and 3.5 gives 4; for -0.5 the floor is -1, which is odd, so the result is 0.
    const float lower = std::floor(value);
    const float fraction = value - lower;
    if (fraction < 0.5f) return lower;
    if (fraction > 0.5f) return lower + 1.0f;
    return std::fmod(lower, 2.0f) == 0.0f ? lower : lower + 1.0f;
}

glm::quat FromEulerDegrees(glm::vec3 degrees) { return glm::quat(glm::radians(degrees)); }

}  // namespace

// After Build the centre is fixed in world space, so it is converted back on each call and stays
// put even if the carousel's transform moves.
glm::vec3 ObjectScroller::LocalCenter() const {
    return centerInWorld_ ? transform().InverseTransformPoint(centerPoint) : centerPoint;
}

void ObjectScroller::OnStart() { Build(); }

// Without vehicles it returns before the centre is converted and leaves objectList empty, which
// OnUpdate takes as the sign to do nothing.
void ObjectScroller::Build() {
    const MenuController* menu = MenuController::Instance;
    if (!menu || !menu->spawnData) {
        Engine::Log::Error("ObjectScroller on '" + gameObject().name() +
                           "': no menu controller with spawn data; the carousel stays empty");
        return;
    }
    vehicleDataList = menu->spawnData->vehicles;
    const int n = static_cast<int>(vehicleDataList.size());
    if (n == 0) {
        Engine::Log::Warning("ObjectScroller on '" + gameObject().name() + "': the vehicle list is empty");
        return;
    }
    // A stored index can be out of range: 9 with five vehicles becomes 4.
    const int s = std::clamp(GameSettings::GetVehicleSetIndex(), 0, n - 1);

    // Must happen once only, since a second pass would transform a point that is already in world
    // space.
    centerPoint = transform().TransformPoint(centerPoint);
    centerInWorld_ = true;
    if (characterScrollerCamera) {
        if (auto* camera = characterScrollerCamera->GetComponent<Engine::Camera>()) {
            if (scrollerStyle == ScrollerStyle::Line) camera->SetOrthographic(true);
            if (scrollerStyle == ScrollerStyle::Circle) camera->SetOrthographic(false);
        }
    }
    characterAngleSpace = kTwoPi / static_cast<float>(n);
    // With five vehicles the spacing is about 1.257 radians; for s = 2 the angle starts at 2.513,
    // which puts vehicle 2 at the front.
    currentAngle = characterAngleSpace * static_cast<float>(s);

    for (int i = 0; i < n; ++i) {
        VehicleData* data = vehicleDataList[static_cast<std::size_t>(i)];
        Engine::GameObject* instance = nullptr;
        if (data && data->vehiclePrefab) {
            instance = &runtime().Instantiate(*data->vehiclePrefab, centerPoint, FromEulerDegrees(originalRotation));
        } else {
            // A stand-in keeps every later vehicle at its own index.
            Engine::Log::Error("ObjectScroller: vehicle " + std::to_string(i) + " has no template");
            instance = &runtime().CreateGameObject("MissingVehicle" + std::to_string(i));
            instance->transform().SetPosition(centerPoint);
        }
        auto& selector = instance->AddComponent<VehicleSelector>();
        selector.vehicleIndex = i;
        selector.vehicleData = data;
        if (auto* controller = instance->GetComponent<VehicleController>()) controller->InitMotionParameters();
        // Added to the constraints the body already has, so physics can't push a vehicle sideways
        // out of its place; vertical motion isn't restricted here.
        if (auto* body = instance->GetComponent<Engine::Rigidbody2D>())
            body->SetConstraints(body->constraints() | Engine::RigidbodyConstraints2D::FreezePositionX);

        objectList.push_back(instance);
        Engine::Transform& t = instance->transform();
        t.SetLocalScale({minScale, minScale, 1.0f});
        t.SetParent(&transform(), true);
        switch (scrollerStyle) {
            case ScrollerStyle::Line: {
                glm::vec3 p = t.localPosition();
                p.x += characterSpace * static_cast<float>(i - s);
                t.SetLocalPosition(p);
                break;
            }
            case ScrollerStyle::Circle:
                t.SetLocalPosition(CirclePosition(i));
                break;
            default:
                throw Engine::ArgumentOutOfRangeError("scrollerStyle");
        }
    }

    currentObject = objectList[static_cast<std::size_t>(s)];
    Engine::Transform& current = currentObject->transform();
    current.SetLocalScale(originalScale * maxScale);
    if (scrollerStyle == ScrollerStyle::Line) {
        glm::vec3 p = current.localPosition();
        p.z += moveForwardAmount;
        current.SetLocalPosition(p);
    }
    lastCurrentObject = nullptr;
    StartRotate();
    if (_vehicleSelectionChannel) {
        _vehicleSelectionChannel->RaiseScrollMovingEvent();
        _vehicleSelectionChannel->RaiseEvent(s, vehicleDataList[static_cast<std::size_t>(s)]);
    }
}

void ObjectScroller::OnEnable() {
    if (currentObject) StartRotate();
    for (Engine::GameObject* instance : objectList) {
        glm::vec3 p = instance->transform().localPosition();
        p.y = kDropHeight;
        instance->transform().SetLocalPosition(p);
    }
}

void ObjectScroller::OnUpdate() {
    if (objectList.empty()) return;
    const Engine::Input& input = Engine::Input::Of(runtime());
    const Engine::PointerState* pointer = nullptr;
    if (tracking_) {
        pointer = input.FindPointer(trackedPointer_);
        if (!pointer) tracking_ = false;
    }
    if (!tracking_) {
        // A touch that lands on the interface (a button, a popup) belongs to it, not to the carousel.
        const Engine::EventSystem* events = runtime().GetSystem<Engine::EventSystem>();
        for (const Engine::PointerState& candidate : input.pointers()) {
            if (candidate.pressed && !(events && events->pressedObject(candidate.id))) {
                pointer = &candidate;
                break;
            }
        }
        if (!pointer) return;
        tracking_ = true;
        trackedPointer_ = pointer->id;
    }

    const float now = static_cast<float>(time().time());
    if (pointer->pressed) {
        startPos = {pointer->position, 0.0f};
        startTime = now;
        hasMoved = false;
    } else if (pointer->held) {
        endPos = {pointer->position, 0.0f};
        endTime = now;
        // Travel counts from the last accepted sample, so slow drags add up: at 3 pixels a frame
        // and a threshold of 5, the second frame is accepted with 6.
        const float dx = std::fabs(startPos.x - endPos.x);
        // With game time frozen a sample has no duration and no speed; the travel keeps adding up.
        if (dx >= swipeThresholdX && endTime > startTime) {
            hasMoved = true;
            // StopRotate clears the flag, so the turn back starts once and later samples of the
            // drag don't restart it.
            if (isCurrentObjectRotating) StopRotate(true);
            // 20 pixels in 0.02 s is 1000 pixels per second; at factor 0.25 and the same frame
            // time, m is 0.5 units. For a sample one frame long the time cancels out, leaving
            // travel times factor over 10.
            const float v = dx / (endTime - startTime);
            const float d = endPos.x > startPos.x ? 1.0f : -1.0f;
            const float m = v / 10.0f * scrollSpeedFactor * time().deltaTime();
            // The sign is reversed because a smaller currentAngle moves the vehicles at the front
            // of the ring to the right, with the pointer. An m of 0.5 turns a ring of five by
            // about 0.126 radians.
            currentAngle += d * m * characterAngleSpace / -5.0f;
            WrapAngle();
            if (scrollerStyle == ScrollerStyle::Line) {
                for (Engine::GameObject* instance : objectList) MoveAndScale(*instance, {d * m, 0.0f, 0.0f});
            } else if (scrollerStyle == ScrollerStyle::Circle) {
                for (int i = 0; i < static_cast<int>(objectList.size()); ++i) PlaceOnCircle(i);
            }
            startPos = endPos;
            startTime = endTime;
        }
    }
    // Tested apart from the press, so a tap that begins and ends in one frame still ends tracking.
    if (pointer->released) {
        tracking_ = false;
        if (hasMoved) Release();
    }
}

void ObjectScroller::Release() {
    // Saved before the choice so that the snap can tell whether the selection changed.
    lastCurrentObject = currentObject;
    const int n = static_cast<int>(objectList.size());
    if (scrollerStyle == ScrollerStyle::Line) {
        float best = std::numeric_limits<float>::infinity();
        for (Engine::GameObject* instance : objectList) {
            const float distance = glm::distance(instance->transform().position(), centerPoint);
            if (distance < best) {
                best = distance;
                currentObject = instance;
            }
        }
        StartRoutine(LineSnap(LocalCenter().x - currentObject->transform().localPosition().x));
    } else if (scrollerStyle == ScrollerStyle::Circle) {
        // Near a full turn the ratio rounds to n, which is vehicle 0 again: with five vehicles,
        // 6.0 / 1.257 is 4.77, rounds to 5 and becomes 0.
        int k = static_cast<int>(RoundHalfToEven(currentAngle / characterAngleSpace));
        if (k < 0) k = n - 1;
        if (k > n - 1) k = 0;
        currentObject = objectList[static_cast<std::size_t>(k)];
        StartRoutine(CircleSnap());
    }
}

// The blend f falls from 1 at the centre to 0 at half the spacing, so at most one vehicle of an
// evenly spaced row is enlarged. With the default numbers, 0.75 off centre gives f = 0.5, scale
// 1.25 and 1 unit forward.
void ObjectScroller::MoveAndScale(Engine::GameObject& instance, glm::vec3 move) {
    Engine::Transform& t = instance.transform();
    glm::vec3 p = t.localPosition() + move;
    const glm::vec3 c = LocalCenter();
    const float dist = std::fabs(p.x - c.x);
    const float h = characterSpace / 2.0f;
    if (dist < h) {
        const float f = std::clamp(1.0f - dist / h, 0.0f, 1.0f);
        t.SetLocalScale(originalScale * (minScale + f * (maxScale - minScale)));
        p.z = c.z + f * moveForwardAmount;
    } else {
        t.SetLocalScale(originalScale * minScale);
        p.z = c.z;
    }
    t.SetLocalPosition(p);
    if (_vehicleSelectionChannel) _vehicleSelectionChannel->RaiseScrollMovingEvent();
}

glm::vec3 ObjectScroller::CirclePosition(int index) const {
    const glm::vec3 c = LocalCenter();
    // Theta is 0 at the front, the point at c.z - r, and grows towards positive x.
    const float theta = characterAngleSpace * static_cast<float>(index) - currentAngle;
    const float r = characterScrollerRadius;
    return {c.x + r * std::sin(theta), c.y, c.z - r * std::cos(theta)};
}

void ObjectScroller::PlaceOnCircle(int index) {
    Engine::Transform& t = objectList[static_cast<std::size_t>(index)]->transform();
    const glm::vec3 p = CirclePosition(index);
    t.SetLocalPosition(p);
    const glm::vec3 offset = p - LocalCenter();
    const float length = glm::length(offset);
    // The angle from the front, without sign, so both sides shrink alike. The clamp keeps rounding
    // from pushing acos out of its domain, and a ring of radius 0 counts as front instead of
    // dividing by zero.
    const float a = length > 0.0f ? std::acos(std::clamp(-offset.z / length, -1.0f, 1.0f)) : 0.0f;
    const float half = characterAngleSpace / 2.0f;
    if (a < half) {
        const float f = std::clamp(1.0f - a / half, 0.0f, 1.0f);
        t.SetLocalScale(originalScale * (minScale + f * (maxScale - minScale)));
    } else {
        t.SetLocalScale(originalScale * minScale);
    }
}

void ObjectScroller::WrapAngle() {
    // One correction is enough for steps of less than a full turn: -0.126 becomes about 6.157.
    if (currentAngle > kTwoPi) currentAngle -= kTwoPi;
    if (currentAngle < 0.0f) currentAngle += kTwoPi;
}

void ObjectScroller::StartRotate() {
    // Both routines write the vehicle's rotation, so the turn back has to end before turning
    // begins.
    StopRoutine(rotateCoroutine);
    StopRoutine(resetRoutine_);
    if (!currentObject) return;
    rotateCoroutine = StartRoutine(Rotate(Engine::Ref<Engine::GameObject>(currentObject)));
    isCurrentObjectRotating = true;
}

void ObjectScroller::StopRotate(bool reset) {
    StopRoutine(rotateCoroutine);
    isCurrentObjectRotating = false;
    if (reset && currentObject) {
        StopRoutine(resetRoutine_);
        resetRoutine_ = StartRoutine(ResetRotation(Engine::Ref<Engine::GameObject>(currentObject)));
    }
}

// The target is fetched again on every frame, and the routine ends by itself once there is none.
Engine::Routine ObjectScroller::Rotate(Engine::Ref<Engine::GameObject> target) {
    while (Engine::GameObject* object = target.get()) {
        Engine::Transform& t = object->transform();
        const float degrees = rotateSpeed * time().deltaTime();
        t.SetLocalRotation(t.localRotation() * glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f)));
        co_await Engine::Wait::NextFrame();
    }
}

Engine::Routine ObjectScroller::ResetRotation(Engine::Ref<Engine::GameObject> target) {
    Engine::GameObject* object = target.get();
    if (!object) co_return;
    const glm::vec3 start = object->transform().localEulerAngles();
    // The y angle alone sets the time, 90 degrees at 180 per second taking 0.5 s; x and z are
    // blended over the same time.
    const float duration = std::fabs(originalRotation.y - start.y) / resetRotateSpeed;
    // Written as a negation so that NaN, from 0 / 0, also lands here.
    if (!(duration > 0.0f)) {
        object->transform().SetLocalEulerAngles(originalRotation);
        co_return;
    }
    float elapsed = 0.0f;
    while (true) {
        object = target.get();
        if (!object) co_return;
        elapsed += time().deltaTime();
        const float t = std::clamp(elapsed / duration, 0.0f, 1.0f);
        object->transform().SetLocalEulerAngles(start + (originalRotation - start) * t);
        if (elapsed >= duration) co_return;
        co_await Engine::Wait::NextFrame();
    }
}

Engine::Routine ObjectScroller::LineSnap(float distance) {
    const float a = std::fabs(distance);
    if (a > 0.0f) {
        // Speed follows distance, so a snap lasts about snapTime whatever the gap: 1.2 units in
        // 0.3 s is 4 per second, or 0.08 in a 0.02 s frame.
        const float speed = a / snapTime;
        const float sign = distance / a;
        float moved = 0.0f;
        while (std::fabs(moved) < a) {
            const float remaining = std::fabs(a - std::fabs(moved));
            // The step is signed, hence bounds on both sides; a long frame stops at the target
            // instead of passing it.
            const float step = std::clamp(sign * speed * time().deltaTime(), -remaining, remaining);
            for (Engine::GameObject* instance : objectList) MoveAndScale(*instance, {step, 0.0f, 0.0f});
            moved += step;
            co_await Engine::Wait::NextFrame();
        }
    }
    if (currentObject != lastCurrentObject || !isCurrentObjectRotating) StartRotate();
    AnnounceSelection();
}

Engine::Routine ObjectScroller::CircleSnap() {
    const float target = characterAngleSpace * RoundHalfToEven(currentAngle / characterAngleSpace);
    // The ring is closed: the way to a target of 2π from just below it, or to 0 from just above 2π,
    // is the short way round, so the difference is taken on the circle.
    auto remaining = [this, target] { return std::remainder(target - currentAngle, kTwoPi); };
    while (std::fabs(remaining()) > kCircleSnapTolerance) {
        // The share of the remaining angle closed per frame is capped at all of it: on a slow frame
        // or a ring of few vehicles a larger share would overshoot further each frame.
        const float share = std::min(1.0f, time().deltaTime() / snapTime * 10.0f * characterAngleSpace);
        // With five vehicles, 0.02 s frames and a snapTime of 0.3 s the share is about 0.84, so
        // 0.5 radians shrink to 0.081, then 0.013, then 0.002, which is under the tolerance.
        currentAngle += remaining() * share;
        WrapAngle();
        for (int i = 0; i < static_cast<int>(objectList.size()); ++i) PlaceOnCircle(i);
        co_await Engine::Wait::NextFrame();
    }
    if (currentObject != lastCurrentObject || !isCurrentObjectRotating) StartRotate();
}

void ObjectScroller::AnnounceSelection() {
    if (!_vehicleSelectionChannel || !currentObject) return;
    const auto* selector = currentObject->GetComponent<VehicleSelector>();
    if (!selector) return;
    // The index comes from the instance's selector; one outside the list is still announced, with
    // null data.
    const int index = selector->vehicleIndex;
    const VehicleData* data =
        index >= 0 && index < static_cast<int>(vehicleDataList.size()) ? vehicleDataList[static_cast<std::size_t>(index)] : nullptr;
    _vehicleSelectionChannel->RaiseEvent(index, data);
}

}  // namespace Tamberlo
