#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "core/EventList.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineHandle.h"
#include "selection/ScrollerStyle.h"

namespace Tamberlo::Engine {
class GameObject;
class Image;
class Label;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

class VehicleData;
class VehicleSelectionChannel;

/// The vehicle carousel of the menu: builds one live instance of every vehicle on its first frame,
/// lets the player drag it sideways with the primary pointer, snaps the vehicle nearest to the centre
/// into the centre when the pointer lifts, turns the centred vehicle slowly, and announces on the
/// vehicle-selection channel that the carousel moves and which vehicle is selected.
class ObjectScroller : public Engine::Behaviour {
public:
    /// Declared for listeners of a character change; never raised.
    static EventList<int> ChangeCharacter;

    /// Local y, carousel units, from which the vehicles drop each time the carousel is enabled.
    static constexpr float kDropHeight = 1.5f;
    /// Angle distance, radians, below which the ring snap has arrived.
    static constexpr float kCircleSnapTolerance = 0.01f;

    Engine::GameObject* characterScrollerCamera = nullptr;  ///< the object with the camera that shows the carousel
    float minScale = 1.0f;              ///< scale factor of vehicles away from the centre
    float maxScale = 1.5f;              ///< scale factor of the centred vehicle
    float characterSpace = 3.0f;        ///< Line: spacing between neighbours, carousel-local units
    float moveForwardAmount = 2.0f;     ///< Line: how far along local +Z the centred vehicle comes, units
    float swipeThresholdX = 5.0f;       ///< smallest horizontal pointer travel of a drag sample, pixels
    float swipeThresholdY = 30.0f;      ///< nothing reads it
    float rotateSpeed = 30.0f;          ///< turning of the centred vehicle about its Y axis, degrees per second
    float snapTime = 0.3f;              ///< duration scale of a snap, seconds
    float resetRotateSpeed = 180.0f;    ///< speed of turning a vehicle back to originalRotation, degrees per second
    ScrollerStyle scrollerStyle = ScrollerStyle::Line;  ///< layout
    float characterScrollerRadius = 100.0f;  ///< Circle: radius of the ring, carousel-local units
    float scrollSpeedFactor = 0.25f;         ///< drag sensitivity
    glm::vec3 centerPoint{0.0f};             ///< carousel-local when authored; world coordinates from the first frame
    glm::vec3 originalScale{1.0f};           ///< base scale of a vehicle
    glm::vec3 originalRotation{0.0f};        ///< base rotation of a vehicle, Euler degrees
    Engine::Label* totalCoins = nullptr;     ///< nothing reads it
    Engine::Label* priceText = nullptr;      ///< nothing reads it
    Engine::Image* priceImg = nullptr;       ///< nothing reads it
    Engine::GameObject* selectButon = nullptr;   ///< nothing reads it
    Engine::GameObject* unlockButton = nullptr;  ///< nothing reads it
    Engine::GameObject* lockButton = nullptr;    ///< nothing reads it
    glm::vec4 lockColor{0.0f, 0.0f, 0.0f, 1.0f};  ///< nothing reads it
    std::vector<Engine::GameObject*> objectList;  ///< the vehicle instances, in vehicle-index order
    Engine::GameObject* currentObject = nullptr;      ///< the selected (centred) vehicle
    Engine::GameObject* lastCurrentObject = nullptr;  ///< the selection before the latest snap
    Engine::RoutineHandle rotateCoroutine;            ///< the turning sequence of the centred vehicle
    glm::vec3 startPos{0.0f};  ///< pointer position of the last accepted sample, pixels
    glm::vec3 endPos{0.0f};    ///< pointer position of this frame, pixels
    float startTime = 0.0f;    ///< game time of the last accepted sample, seconds
    float endTime = 0.0f;      ///< game time of this frame's sample, seconds
    bool isCurrentObjectRotating = false;  ///< the centred vehicle is turning
    bool hasMoved = false;                 ///< the current touch has produced a drag sample
    VehicleSelectionChannel* _vehicleSelectionChannel = nullptr;  ///< where moving and selection are announced
    std::vector<VehicleData*> vehicleDataList;  ///< the vehicles, in vehicle-index order, from the first frame
    float characterAngleSpace = 1.0f;  ///< angle between neighbours, radians
    float currentAngle = 0.0f;         ///< carousel angle, radians, within 0 to 2π

    /// Builds the carousel once the first time it is enabled (turning and dropping come with it).
    void OnStart() override;
    /// Restarts the turning of the centred vehicle and drops every vehicle from kDropHeight.
    void OnEnable() override;
    /// Reads the primary pointer: drag samples while held, the snap when it lifts after a drag. A touch
    /// that lands on an interface element is left to it.
    void OnUpdate() override;

    /// The carousel-local point the vehicles are centred on.
    glm::vec3 LocalCenter() const;
    /// Line: moves one instance by move (carousel-local units), scales it by its distance from the
    /// centre and announces that the carousel moves.
    void MoveAndScale(Engine::GameObject& instance, glm::vec3 move);
    /// Circle: places instance index on the ring at the current angle and scales it by how near it is to
    /// the front.
    void PlaceOnCircle(int index);
    /// Starts turning the centred vehicle (any earlier turning stops).
    void StartRotate();
    /// Stops the turning; with reset, turns the centred vehicle back to originalRotation.
    void StopRotate(bool reset);

private:
    void Build();
    void Release();
    glm::vec3 CirclePosition(int index) const;
    void WrapAngle();
    Engine::Routine Rotate(Engine::Ref<Engine::GameObject> target);
    Engine::Routine ResetRotation(Engine::Ref<Engine::GameObject> target);
    Engine::Routine LineSnap(float distance);
    Engine::Routine CircleSnap();
    void AnnounceSelection();

    Engine::RoutineHandle resetRoutine_;
    bool centerInWorld_ = false;       ///< centerPoint has been converted to world coordinates
    bool tracking_ = false;            ///< a pointer is being followed
    std::int64_t trackedPointer_ = 0;  ///< the id of that pointer
};

}  // namespace Tamberlo
