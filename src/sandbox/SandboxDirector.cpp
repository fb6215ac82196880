/*
 * Lays a drivable strip of ground with its backdrop and keeps one car on it. An episode is chosen
 * before a vehicle, because the car's start position and drop height are read from the route's
 * span and ground points. Changing episode empties the anchors, lays the route, then the scenery
 * that is sized from it, then the sky, and rebuilds the car at the start; changing vehicle
 * replaces only the car. Both paths end in SpawnCar, which also hands the new car to the camera.
 * Each frame handles the keys first and then checks whether the car has dropped too far below the
 * route.
 */
#include "sandbox/SandboxDirector.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "content/scenes/GameSceneBuilder.h"
#include "content/tiles/TileTemplates.h"
#include "content/vehicles/VehicleBodyData.h"
#include "content/vehicles/VehicleCatalogLoader.h"
#include "engine/camera/CameraRig2D.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/ui/GuiStyle.h"
#include "engine/ui/ImmediateGui.h"
#include "level/SpawnData.h"
#include "level/TilingSystem.h"
#include "sandbox/CarController.h"
#include "sandbox/SandboxCar.h"
#include "vehicle/VehicleData.h"

namespace Tamberlo {

namespace {

// Layer numbers index the anchors array, and for scenery they also pick the parallax factor and
// the prefab list's name.
constexpr int kRouteLayer = 1;
constexpr int kSkyLayer = 5;
constexpr int kSceneryLayers[] = {2, 3, 4};
constexpr glm::vec2 kSunPosition{3.0f, 4.0f};
constexpr glm::vec2 kCameraOffset{5.0f, 1.4f};
// Distance to each side of the spawn point at which the ground is sampled as well, so that a slope
// under a wheel is taken into account.
constexpr float kClearanceReach = 1.5f;
// The position in this list is the vehicle index: key 1 picks index 0, key 8 picks index 7.
constexpr SDL_Keycode kVehicleKeys[] = {SDLK_1, SDLK_2, SDLK_3, SDLK_4, SDLK_5, SDLK_6, SDLK_7, SDLK_8};

// Tiles are laid by the sandbox itself, so their own growing and hiding stays off.
void StopTiling(Engine::GameObject& tile) {
    if (auto* tiling = tile.GetComponent<TilingSystem>())
        tiling->SetEnabled(false);
}

// Gives 0 for a tile without a TilingSystem, which LayScenery treats as a tile it cannot lay.
float Width(const Engine::GameObject& tile) {
    const auto* tiling = tile.GetComponent<TilingSystem>();
    return tiling ? tiling->tileWidth : 0.0f;
}

// Finds the first segment that covers x and interpolates along it: between (0, 1) and (4, 3), x =
// 1 gives 1 + 2 * 1 / 4 = 1.5. The points must run left to right, since a segment that runs
// backwards is skipped. The result is NaN when no segment covers x, which includes lists of fewer
// than two points.
float HeightOn(const std::vector<glm::vec2>& points, float x) {
    for (std::size_t i = 1; i < points.size(); ++i) {
        const glm::vec2 a = points[i - 1];
        const glm::vec2 b = points[i];
        if (x < a.x || x > b.x)
            continue;
        const float span = b.x - a.x;
        // A vertical segment has no width to divide by, so its higher end is taken.
        return span > 0.0f ? a.y + (b.y - a.y) * (x - a.x) / span : std::max(a.y, b.y);
    }
    return std::numeric_limits<float>::quiet_NaN();
}

}  // namespace

// Null stands both for missing spawn data and for an episode it does not have, so callers test a
// single pointer.
const EpisodeSpawnData* SandboxDirector::EpisodeData(GameEpisode episode) const {
    return spawnData ? spawnData->GetEpisodeSpawnData(episode) : nullptr;
}

// Lists the episodes that can be laid, in the order of the enum's values; this is also the order
// NextEpisode steps through.
std::vector<GameEpisode> SandboxDirector::Episodes() const {
    std::vector<GameEpisode> out;
    for (std::int32_t i = 0; i < kGameEpisodeCount; ++i) {
        const auto episode = static_cast<GameEpisode>(i);
        const EpisodeSpawnData* data = EpisodeData(episode);
        if (data && !data->GetTileRoutes().empty())
            out.push_back(episode);
    }
    return out;
}

void SandboxDirector::OnStart() {
    if (!spawnData) {
        Engine::Log::Error("SandboxDirector has no spawn data; there is nothing to drive on.");
        return;
    }
    // If the start episode cannot be laid, the first one that can takes its place. With none at
    // all, no vehicle is chosen either, as there would be no ground to put it on.
    if (!SelectEpisode(startEpisode)) {
        const std::vector<GameEpisode> episodes = Episodes();
        if (episodes.empty() || !SelectEpisode(episodes.front())) {
            Engine::Log::Error("The spawn data has no episode with route tiles; the sandbox stays empty.");
            return;
        }
    }
    if (!SelectVehicle(startVehicleIndex)) {
        const int count = static_cast<int>(spawnData->vehicles.size());
        // Tries the vehicles in list order and stops at the first that yields a car.
        for (int i = 0; i < count && !car(); ++i) SelectVehicle(i);
        if (!car())
            Engine::Log::Error("No vehicle of the spawn data has a body; the sandbox has no car.");
    }
}

void SandboxDirector::OnUpdate() {
    Engine::Input& input = Engine::Input::Of(runtime());
    for (int i = 0; i < static_cast<int>(std::size(kVehicleKeys)); ++i)
        if (input.KeyPressed(kVehicleKeys[i]))
            SelectVehicle(i);
    if (input.KeyPressed(SDLK_TAB))
        NextVehicle(input.KeyHeld(SDLK_LSHIFT) || input.KeyHeld(SDLK_RSHIFT) ? -1 : 1);
    if (input.KeyPressed(SDLK_PAGEDOWN))
        NextEpisode(1);
    if (input.KeyPressed(SDLK_PAGEUP))
        NextEpisode(-1);
    if (input.KeyPressed(SDLK_r))
        ResetCar();
    // The car is fetched after the keys are handled, since they may have replaced it. Its height
    // is compared with the lowest point of the whole route, not the ground beneath it: with that
    // point at -4, the car goes back once it is below -19.
    if (CarController* driven = car(); driven && driven->transform().position().y < lowestGround_ - kFallDepth)
        ResetCar();
}

bool SandboxDirector::SelectVehicle(int index) {
    const int count = spawnData ? static_cast<int>(spawnData->vehicles.size()) : 0;
    // An empty slot is refused just like an index out of range. The warning counts from 1, as the
    // keys do.
    if (index < 0 || index >= count || !spawnData->vehicles[static_cast<std::size_t>(index)]) {
        Engine::Log::Warning("The sandbox has no vehicle " + std::to_string(index + 1) + ".");
        return false;
    }
    // A switch keeps only the x position; the height is worked out again from the ground there.
    const float x = car() ? car()->transform().position().x : routeSpan_.x + kStartInset;
    return SpawnCar(index, x);
}

void SandboxDirector::NextVehicle(int step) {
    const int count = spawnData ? static_cast<int>(spawnData->vehicles.size()) : 0;
    if (count == 0)
        return;
    int index = vehicleIndex_ < 0 ? 0 : vehicleIndex_;
    // Vehicles that cannot be built are passed over. With steps of one, count tries visit each
    // index once and end on the current one, so the loop finishes even if none works.
    for (int tried = 0; tried < count; ++tried) {
        // Adding count before the second remainder keeps the index from going negative: with 5
        // vehicles, stepping -1 from 0 gives (-1 + 5) % 5 = 4.
        index = ((index + step) % count + count) % count;
        if (SelectVehicle(index))
            return;
    }
}

bool SandboxDirector::SelectEpisode(GameEpisode episode) {
    // Checked before anything is cleared, so a refused episode leaves the present one standing.
    const EpisodeSpawnData* data = EpisodeData(episode);
    if (!data || data->GetTileRoutes().empty()) {
        Engine::Log::Warning("The spawn data has no route tiles for " + ToString(episode) + ".");
        return false;
    }
    episode_ = episode;
    for (int layer = 0; layer < static_cast<int>(anchors.size()); ++layer) ClearAnchor(layer);
    LayRoute(*data);
    for (int layer : kSceneryLayers)
        LayScenery(*data, layer, GameSceneBuilder::kLayerFactors[layer]);
    LaySky(*data);
    // During start-up no vehicle has been chosen yet and OnStart builds the car afterwards. Later
    // on, the ground under the car has just been replaced, so it must be placed anew.
    if (vehicleIndex_ >= 0)
        ResetCar();
    return true;
}

void SandboxDirector::NextEpisode(int step) {
    const std::vector<GameEpisode> episodes = Episodes();
    if (episodes.empty())
        return;
    const auto at = std::find(episodes.begin(), episodes.end(), episode_);
    const int count = static_cast<int>(episodes.size());
    // An episode that is not in the list counts as the first one, and stepping goes on from there.
    const int current = at == episodes.end() ? 0 : static_cast<int>(at - episodes.begin());
    SelectEpisode(episodes[static_cast<std::size_t>(((current + step) % count + count) % count)]);
}

// Builds a new car instead of moving the old one, so no speed, spin or motor command carries over.
void SandboxDirector::ResetCar() {
    if (vehicleIndex_ >= 0)
        SpawnCar(vehicleIndex_, routeSpan_.x + kStartInset);
}

// The index must be in range and its slot filled, because neither is checked here. SelectVehicle
// checks both, and ResetCar passes vehicleIndex_, which is set only after a car has been built.
bool SandboxDirector::SpawnCar(int index, float x) {
    const VehicleData* tuning = spawnData->vehicles[static_cast<std::size_t>(index)];
    const VehicleBodyData* body = VehicleCatalogLoader::FindBody(runtime().assets(), *tuning);
    // The body is looked up before the old car is destroyed, so a vehicle without one leaves the
    // current car driving.
    if (!body) {
        Engine::Log::Warning("Vehicle \"" + tuning->vehicleName + "\" has no body to drive.");
        return false;
    }
    // Removed at once because the new car may be placed at the same x, where the two would
    // overlap.
    if (CarController* old = car())
        runtime().DestroyImmediate(old->gameObject());
    // The highest of three samples counts. On a slope with heights 2.0, 2.3 and 2.6 the car is
    // placed from 2.6, which keeps the uphill wheel out of the ground.
    const float ground = std::max({GroundHeightAt(x - kClearanceReach), GroundHeightAt(x),
                                   GroundHeightAt(x + kClearanceReach)});
    // With ground at 2.6 and a ride height of 0.75, the origin starts at 2.6 + 0.75 + 0.5 = 3.85.
    const glm::vec2 position{x, ground + SandboxCar::RideHeight(*body) + kDropHeight};
    car_ = &SandboxCar::Spawn(runtime(), gameObject().scene(), *body, tuning, position);
    vehicleIndex_ = index;
    FollowCar();
    return true;
}

void SandboxDirector::FollowCar() {
    CarController* driven = car();
    // The rig is optional; without one the car still spawns and drives.
    if (!cameraRig || !driven)
        return;
    cameraRig->AddCameraTarget(driven->transform(), 1.0f, 1.0f, 0.0f, kCameraOffset);
    cameraRig->CenterOnTargets();
}

void SandboxDirector::ClearAnchor(int layer) {
    Engine::Transform* anchor = anchors[static_cast<std::size_t>(layer)];
    if (!anchor)
        return;
    // The children are gathered first, because destroying them while walking the anchor's own list
    // would change it mid-loop. They are held as Refs so that one already gone reads as null and
    // is skipped.
    std::vector<Engine::Ref<Engine::GameObject>> children;
    for (Engine::Transform* child : anchor->children()) children.emplace_back(&child->gameObject());
    for (auto& child : children)
        if (Engine::GameObject* object = child.get())
            runtime().DestroyImmediate(*object);
}

// Returns null when the layer has no anchor. Callers that need the tile's width place it at the
// origin first, since the width is read from the instance, and then move it.
Engine::GameObject* SandboxDirector::Place(const Engine::Prefab& prefab, int layer, glm::vec2 localPosition) {
    Engine::Transform* anchor = anchors[static_cast<std::size_t>(layer)];
    if (!anchor)
        return nullptr;
    Engine::GameObject& tile = runtime().Instantiate(prefab, anchor);
    StopTiling(tile);
    tile.transform().SetLocalPosition({localPosition, 0.0f});
    return &tile;
}

// Lays the tiles from left to right, with left as the running edge and height as the running end
// height, both in the anchor's space. It also refills the ground points, span and lowest height
// that spawning and the fall check depend on.
void SandboxDirector::LayRoute(const EpisodeSpawnData& data) {
    routeTiles_.clear();
    groundPoints_.clear();
    Engine::Transform* anchor = anchors[kRouteLayer];
    // Moved before any tile is laid, because the ground points are stored in world space and would
    // be wrong if the anchor shifted later.
    if (anchor)
        anchor->SetLocalPosition(data.layerAnchorValuesData.layer01);
    TilingSystem* previous = nullptr;
    float left = 0.0f;
    float height = 0.0f;
    for (const Engine::Prefab* prefab : data.GetTileRoutes()) {
        if (!prefab)
            continue;
        Engine::GameObject* tile = Place(*prefab, kRouteLayer, {0.0f, 0.0f});
        auto* tiling = tile ? tile->GetComponent<TilingSystem>() : nullptr;
        // Without a TilingSystem there is no width or end height to continue from. The tile is
        // dropped and the next one joins the last tile that was laid, leaving no gap.
        if (!tiling) {
            if (tile)
                runtime().DestroyImmediate(*tile);
            Engine::Log::Warning("Route tile '" + prefab->name() + "' cannot be laid in the sandbox.");
            continue;
        }
        // Each tile starts at the height where the one before it ends.
        const float y = previous ? height - tiling->startYPosition : 0.0f;
        // A tile's origin is at the middle of its width: widths of 20 and 30 put the centres at 10
        // and 35.
        tile->transform().SetLocalPosition({left + tiling->tileWidth / 2.0f, y, 0.0f});
        if (previous)
            TilingSystem::JoinGrounds(*previous, *tiling);
        left += tiling->tileWidth;
        // If the previous tile ended at 3 and this one starts at 1 in its own space, y is 2; an
        // own end of 4 then makes the new height 6.
        height = y + tiling->endYPosition;
        previous = tiling;
        routeTiles_.emplace_back(tile);

        std::vector<glm::vec2> world;
        if (Engine::Transform* ground = tile->transform().Find(TileTemplates::kGroundNode))
            if (auto* edge = ground->gameObject().GetComponent<Engine::EdgeCollider2D>())
                for (glm::vec2 p : edge->points()) world.emplace_back(ground->TransformPoint({p, 0.0f}));
        // A tile without a ground edge still adds an empty list, so that groundPoints_ and
        // routeTiles_ keep matching indices.
        groundPoints_.push_back(std::move(world));
    }
    const float anchorX = anchor ? anchor->position().x : 0.0f;
    routeSpan_ = {anchorX, anchorX + left};
    lowestGround_ = std::numeric_limits<float>::max();
    for (const auto& points : groundPoints_)
        for (glm::vec2 p : points) lowestGround_ = std::min(lowestGround_, p.y);
    // If no point was found, the starting maximum would remain and every car would count as fallen
    // on every frame; 0 replaces it.
    if (groundPoints_.empty() || lowestGround_ == std::numeric_limits<float>::max())
        lowestGround_ = 0.0f;
}

void SandboxDirector::LayScenery(const EpisodeSpawnData& data, int layer, float parallaxFactor) {
    Engine::Transform* anchor = anchors[static_cast<std::size_t>(layer)];
    const EpisodeSpawnData::PrefabList* list = data.GetPrefabsByLayer("Layer_0" + std::to_string(layer));
    if (!anchor || !list || list->empty())
        return;
    // Listed in layer order so that the layer number can serve as the index; it must lie between 0
    // and 5.
    const glm::vec3 anchorValues[] = {data.layerAnchorValuesData.layer00, data.layerAnchorValuesData.layer01,
                                      data.layerAnchorValuesData.layer02, data.layerAnchorValuesData.layer03,
                                      data.layerAnchorValuesData.layer04, data.layerAnchorValuesData.layer05};
    anchor->SetLocalPosition(anchorValues[layer]);
    // The layer's camera travels parallaxFactor times as far as the main one.
    const float from = routeSpan_.x * parallaxFactor - kSceneryMargin;
    // For a route from 0 to 200 and a factor of 0.5, the strip runs from -60 to 160.
    const float to = routeSpan_.y * parallaxFactor + kSceneryMargin;
    float x = from;
    while (x < to) {
        // Each pick is independent, so the same prefab can appear several times in a row.
        const auto pick = runtime().random().Range(0, static_cast<int>(list->size()));
        const Engine::Prefab* prefab = (*list)[static_cast<std::size_t>(pick)];
        Engine::GameObject* tile = prefab ? Place(*prefab, layer, {0.0f, 0.0f}) : nullptr;
        const float width = tile ? Width(*tile) : 0.0f;
        // A tile without width would never move x forward and the loop would not end. Laying stops
        // here and keeps the tiles already placed.
        if (!tile || width <= 0.0f) {
            if (tile)
                runtime().DestroyImmediate(*tile);
            return;
        }
        tile->transform().SetLocalPosition({x + width / 2.0f, 0.0f, 0.0f});
        x += width;
    }
}

void SandboxDirector::LaySky(const EpisodeSpawnData& data) {
    Engine::Transform* anchor = anchors[kSkyLayer];
    const EpisodeSpawnData::PrefabList* list = data.GetPrefabsByLayer("Layer_05");
    if (!anchor || !list)
        return;
    anchor->SetLocalPosition(data.layerAnchorValuesData.layer05);
    // Each sky prefab is placed just once, with no repeating along the route.
    for (const Engine::Prefab* prefab : *list) {
        if (!prefab)
            continue;
        const bool sun = prefab->name().ends_with("_Sun");
        Place(*prefab, kSkyLayer, sun ? kSunPosition : glm::vec2(0.0f));
    }
}

// The first tile whose ground covers x answers, so at a shared seam it is the left one. Elsewhere,
// gaps within the route included, the closest end point of any tile's ground is used: if the route
// ends at x 50 with height 3, x 53 also gives 3. With no ground points at all the result is 0.
float SandboxDirector::GroundHeightAt(float x) const {
    float nearestHeight = 0.0f;
    float nearestDistance = std::numeric_limits<float>::max();
    for (const auto& points : groundPoints_) {
        if (points.empty())
            continue;
        const float height = HeightOn(points, x);
        if (!std::isnan(height))
            return height;
        for (const glm::vec2 end : {points.front(), points.back()}) {
            const float distance = std::abs(end.x - x);
            if (distance < nearestDistance) {
                nearestDistance = distance;
                nearestHeight = end.y;
            }
        }
    }
    return nearestHeight;
}

std::string SandboxDirector::HelpText() const {
    const int count = spawnData ? static_cast<int>(spawnData->vehicles.size()) : 0;
    // Stays null while no vehicle has been driven, which the text reports as "no vehicle".
    const VehicleData* tuning =
        vehicleIndex_ >= 0 && vehicleIndex_ < count ? spawnData->vehicles[static_cast<std::size_t>(vehicleIndex_)]
                                                    : nullptr;
    const EpisodeSpawnData* data = EpisodeData(episode_);
    std::string text = ToString(episode_);
    if (data && !data->name.empty())
        text += " " + data->name;
    text += " | " + (tuning ? tuning->vehicleName : std::string("no vehicle"));
    if (tuning)
        text += " (" + std::to_string(vehicleIndex_ + 1) + "/" + std::to_string(count) + ")";
    // Only as many number keys are offered as there are vehicles to pick: 12 vehicles give "1-8",
    // 3 give "1-3", and a single one leaves just Tab.
    const int keys = std::min(count, static_cast<int>(std::size(kVehicleKeys)));
    text += " | Left/Right or A/D: drive | ";
    text += keys > 1 ? "1-" + std::to_string(keys) + ", Tab: vehicle" : std::string("Tab: vehicle");
    text += " | PageUp/PageDown: episode | R: back to start";
    return text;
}

void SandboxDirector::OnGui(Engine::ImmediateGui& gui) {
    Engine::GuiStyle style = Engine::ImmediateGui::DefaultBoxStyle();
    style.fontSize = 18;
    style.alignment = Engine::TextAnchor::MiddleLeft;
    // The text is put together again on each call, so a switch of vehicle or episode shows up
    // without any notification.
    gui.Box({12.0f, 12.0f, 1100.0f, 34.0f}, HelpText(), style);
}

}  // namespace Tamberlo
