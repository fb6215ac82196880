#pragma once

#include <array>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "core/GameEpisode.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Tamberlo::Engine {
class CameraRig2D;
class GameObject;
class Prefab;
class Transform;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

class CarController;
class EpisodeSpawnData;
class SpawnData;

/// Runs the free-drive sandbox: lays an episode's route tiles end to end with its sky and scenery, puts a
/// CarController car built from the chosen vehicle at the start, points the camera at it, and lets the
/// designer switch vehicle (1-8, Tab, Shift+Tab), episode (PageUp, PageDown) and put the car back (R).
/// A car that falls below the route goes back to the start by itself.
class SandboxDirector : public Engine::Behaviour {
public:
    /// Metres below the route's lowest ground at which a fallen car is put back.
    static constexpr float kFallDepth = 15.0f;
    /// Metres into the first tile where the car starts, from its left end.
    static constexpr float kStartInset = 6.0f;
    /// Metres of air between the wheels and the ground when a car is placed.
    static constexpr float kDropHeight = 0.5f;
    /// Scenery reaches this far beyond what the camera can travel, metres.
    static constexpr float kSceneryMargin = 60.0f;

    const SpawnData* spawnData = nullptr;                ///< tiles, scenery and vehicles to choose from
    Engine::CameraRig2D* cameraRig = nullptr;            ///< the main camera's rig, which follows the car
    std::array<Engine::Transform*, 6> anchors{};         ///< "Anchor_L00".."Anchor_L05" by layer; null: unused
    int startVehicleIndex = 0;                           ///< vehicle driven first
    GameEpisode startEpisode = GameEpisode::E01;         ///< episode shown first

    /// Drives the vehicle at an index of the spawn data's list from where the car is now; false (with a
    /// warning) when there is no such vehicle or it has no body.
    bool SelectVehicle(int index);
    /// Steps through the vehicles, wrapping around (step +1 next, -1 previous).
    void NextVehicle(int step);
    /// Rebuilds the ground and scenery of an episode and puts the car at its start; false (with a warning)
    /// when the spawn data has no such episode or it has no route tiles.
    bool SelectEpisode(GameEpisode episode);
    /// Steps through the episodes the spawn data has, wrapping around.
    void NextEpisode(int step);
    /// Puts the car back at the start of the route, standing still.
    void ResetCar();

    /// The car being driven, null before the first frame or when no vehicle could be built.
    CarController* car() const { return car_.get(); }
    /// Index of the vehicle being driven, -1 when none.
    int vehicleIndex() const { return vehicleIndex_; }
    /// The episode on show.
    GameEpisode episode() const { return episode_; }
    /// The route tiles laid, left to right.
    const std::vector<Engine::Ref<Engine::GameObject>>& routeTiles() const { return routeTiles_; }
    /// Height of the route's ground at a world x, metres; the nearest end's height outside the route.
    float GroundHeightAt(float x) const;
    /// World x of the route's left and right ends, metres.
    glm::vec2 RouteSpan() const { return routeSpan_; }
    /// The help line shown on screen.
    std::string HelpText() const;

    /// Builds the first episode and car.
    void OnStart() override;
    /// Reads the sandbox keys and catches a fallen car.
    void OnUpdate() override;
    /// Draws the help line.
    void OnGui(Engine::ImmediateGui& gui) override;

private:
    const EpisodeSpawnData* EpisodeData(GameEpisode episode) const;
    std::vector<GameEpisode> Episodes() const;
    void ClearAnchor(int layer);
    void LayRoute(const EpisodeSpawnData& data);
    void LayScenery(const EpisodeSpawnData& data, int layer, float parallaxFactor);
    void LaySky(const EpisodeSpawnData& data);
    Engine::GameObject* Place(const Engine::Prefab& prefab, int layer, glm::vec2 localPosition);
    bool SpawnCar(int index, float x);
    void FollowCar();

    Engine::Ref<CarController> car_;
    int vehicleIndex_ = -1;
    GameEpisode episode_ = GameEpisode::UNDEFINED;
    std::vector<Engine::Ref<Engine::GameObject>> routeTiles_;
    std::vector<std::vector<glm::vec2>> groundPoints_;  ///< each route tile's ground in world metres
    glm::vec2 routeSpan_{0.0f};
    float lowestGround_ = 0.0f;
};

}  // namespace Tamberlo
