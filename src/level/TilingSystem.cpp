/*
 * Extends a layer one tile at a time as its camera nears an end, and hides parts of route tiles
 * that are far out of view. Creation reads the layer from the object's name, start picks the
 * camera and decides whether the tile grows, and updates test the view before the tile sleeps
 * under the spawner's watch. A new neighbour receives its place, its order, a mark for the side
 * already filled and the same watch; on the route its ground is also joined and its level data
 * applied.
 */
#include "level/TilingSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "core/GameController.h"
#include "core/GameLevelData.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "level/GameSpawner.h"
#include "level/ParallaxCameraController.h"
#include "level/SpawnData.h"

namespace Tamberlo {

namespace {

constexpr const char* kGroundNode = "Ground";
constexpr const char* kDebrisTag = "Debris";

// Growing tile by tile, the camera comes past the first and the last tile of every level; the
// route simply ends there, which is no fault of the level data.
bool PastTheEndsOfTheChain(int order) {
    // Only growth in chain order can run off the ends, so other modes and missing level data
    // answer false. With orders 0 to 9, -1 and 10 are past the ends, while a gap at 5 is not and
    // still leads to the caller's warning.
    const GameController* controller = GameController::Instance;
    if (!controller || controller->routeGenerationMode != RouteGenerationMode::ROUTE_GENERATE_NEXT_TILE)
        return false;
    const GameLevelData* level = controller->currentGameLevelData;
    if (!level || level->tileChainList.empty())
        return false;
    const auto [lowest, highest] = std::minmax_element(
        level->tileChainList.begin(), level->tileChainList.end(),
        [](const GameTileData& a, const GameTileData& b) { return a.tileOrder < b.tileOrder; });
    return order < lowest->tileOrder || order > highest->tileOrder;
}

void SetNodeActive(Engine::Transform* node, bool active) {
    if (node)
        node->gameObject().SetActive(active);
}

Engine::EdgeCollider2D* GroundOf(TilingSystem& tile) {
    Engine::Transform* ground = tile.transform().Find(kGroundNode);
    return ground ? ground->gameObject().GetComponent<Engine::EdgeCollider2D>() : nullptr;
}

// Lists parents before their children and leaves out the start node; with activeOnly an inactive
// child cuts off its whole subtree. Callers change activity after the walk, since switching off a
// parent midway would hide its children from the test.
void CollectBelow(Engine::Transform& node, bool activeOnly, std::vector<Engine::GameObject*>& out) {
    for (Engine::Transform* child : node.children()) {
        Engine::GameObject& object = child->gameObject();
        if (activeOnly && !object.activeInHierarchy())
            continue;
        out.push_back(&object);
        CollectBelow(*child, activeOnly, out);
    }
}

}  // namespace

// Takes the text between the first two underscores, or up to the end, and keeps the digits after
// its first 'L': "Hill_L02_a" gives "Layer_02" and "Sky_L05(Clone)" gives "Layer_05". Digits are
// copied as written, so "L2" gives "Layer_2", which matches no camera. Without an underscore, an
// 'L' or a digit the result is empty.
std::string TilingSystem::LayerNameOf(const std::string& objectName) {
    const std::size_t first = objectName.find('_');
    if (first == std::string::npos)
        return {};
    const std::size_t secondEnd = objectName.find('_', first + 1);
    const std::string piece = objectName.substr(
        first + 1, secondEnd == std::string::npos ? std::string::npos : secondEnd - first - 1);
    const std::size_t letter = piece.find('L');
    if (letter == std::string::npos)
        return {};
    // Only the digits count: in a two-part name the clone suffix follows them in the same piece.
    std::size_t end = letter + 1;
    while (end < piece.size() && piece[end] >= '0' && piece[end] <= '9') ++end;
    if (end == letter + 1)
        return {};
    return "Layer_" + piece.substr(letter + 1, end - letter - 1);
}

void TilingSystem::OnCreate() {
    myTransform = &transform();
    decoTransform = transform().Find("Deco");
    fixedTransform = transform().Find("Fixed");
    customTransform = transform().Find("Custom");
    layerName_ = LayerNameOf(gameObject().name());
    if (layerName_.empty())
        Engine::Log::Warning("Tile '" + gameObject().name() + "' carries no layer in its name.");
    if (isSpriteBasedWidth)
        if (auto* sprite = GetComponent<Engine::SpriteRenderer>())
            tileWidth = sprite->bounds().size().x;
}

void TilingSystem::OnStart() {
    isRouteLayer = layerName_ == "Layer_01";
    GameController* controller = GameController::Instance;
    // Scenery grows in every route mode and even without a controller; the mode matters to route
    // tiles alone.
    if (!isRouteLayer) {
        _generateRuntimeTiles = true;
    } else if (controller) {
        _generateRuntimeTiles =
            controller->routeGenerationMode == RouteGenerationMode::ROUTE_GENERATE_NEXT_TILE ||
            controller->routeGenerationMode == RouteGenerationMode::ROUTE_GENERATE_RANDOM_TILE;
    } else {
        Engine::Log::Warning("GameController is null");
        _generateRuntimeTiles = false;
    }
    // A registry without a camera for this layer is as good as none: the tile could not measure its view.
    cam = ParallaxCameraController::Instance
              ? ParallaxCameraController::Instance->GetCameraByLayerName(layerName_)
              : nullptr;
    if (!cam) {
        Engine::Log::Warning("Can't assign camera to the layer.");
        _generateRuntimeTiles = false;
    }
    if (controller && controller->currentGameLevelData)
        isPoliceChaseLevel = controller->currentGameLevelData->levelTasks.HasPoliceChaseTask();
    _initialized = true;
}

void TilingSystem::OnUpdate() {
    if (!_initialized)
        return;
    // Nothing below changes these after the start: a tile that does not grow (every route tile
    // when all tiles are placed at once) has nothing more to do.
    if (!_generateRuntimeTiles || !cam) {
        SleepHooks(kUpdateHook);
        return;
    }
    const float h = cam->orthographicSize() * cam->aspect();
    const float x = WorldX();
    const float c = cam->transform().position().x;

    if (!(hasRightTile && hasLeftTile)) {
        // One side at most grows per update, the right one first. If both ends are near, the tile
        // stays awake and the left side follows in the next update.
        if (ViewNearsRightEdge(c, h, x) && !hasRightTile) {
            CreateNewTile(1);
            // Set even when no tile was made, so the end of the route or a missing template is
            // tried once and not in every frame.
            hasRightTile = true;
        } else if (ViewNearsLeftEdge(c, h, x) && !hasLeftTile) {
            CreateNewTile(-1);
            hasLeftTile = true;
        }
    }

    if (!isRouteLayer) {
        // A scenery tile with both neighbours grown is done.
        if (hasRightTile && hasLeftTile) {
            LeaveWatch();
            SleepHooks(kUpdateHook);
        } else {
            SleepUnderWatch(c, h, x);
        }
        return;
    }
    if (ViewFarAway(c, h, x)) {
        HideTileElements();
    } else {
        ShowTileElements();
    }
    // Must come after hiding or showing, because both wake the update hook and would undo the
    // sleep.
    SleepUnderWatch(c, h, x);
}

// Tests whether the view's right edge, c + h, has come within offsetScreenX of the tile's right
// end. With x 0, tileWidth 20, h 5 and offsetScreenX 2 this holds from c = 3 upwards; the left
// test mirrors it from c = -3 downwards.
bool TilingSystem::ViewNearsRightEdge(float c, float h, float x) const {
    return c >= x + tileWidth / 2.0f - h - static_cast<float>(offsetScreenX);
}

bool TilingSystem::ViewNearsLeftEdge(float c, float h, float x) const {
    return c <= x - tileWidth / 2.0f + h + static_cast<float>(offsetScreenX);
}

bool TilingSystem::ViewFarAway(float c, float h, float x) const {
    return c + h + OFFSCREEN_HIDE_MARGIN < x - tileWidth / 2.0f || c - h - OFFSCREEN_HIDE_MARGIN > x + tileWidth / 2.0f;
}

// Turns the tests of OnUpdate into limits on the view's edges and sleeps while the view is inside
// them. Without an enabled spawner nobody would check the band, so the tile stays awake and tests
// the view itself.
void TilingSystem::SleepUnderWatch(float c, float h, float x) {
    GameSpawner* spawner = growthWatch.get();
    if (!spawner || !spawner->isActiveAndEnabled())
        return;
    constexpr float kInf = std::numeric_limits<float>::infinity();
    const float w = tileWidth;
    const float offset = static_cast<float>(offsetScreenX);
    // The band is drawn this far inside the thresholds, which covers any rounding by which the
    // checks above, summed in another order, could differ from the watch's edge sums.
    const float slack =
        1e-3f + 1e-4f * (std::abs(x) + std::abs(w) + std::abs(offset) + OFFSCREEN_HIDE_MARGIN + 4.0f * std::abs(h) + 64.0f);
    TileWatch::Band band{-kInf, kInf, -kInf, kInf};
    // This is the growth test solved for c + h: with x 0, tileWidth 20 and offsetScreenX 2 the
    // tile grows once the right edge reaches 8, so the band ends just below 8. The left limit lies
    // just above -8.
    if (!hasRightTile)
        band.rightHigh = x + w / 2.0f - offset - slack;
    if (!hasLeftTile)
        band.leftLow = x - w / 2.0f + offset + slack;
    const float rightEdge = c + h;
    const float leftEdge = c - h;
    if (isRouteLayer && !alwaysShown) {
        const float hideRight = x - w / 2.0f - OFFSCREEN_HIDE_MARGIN;
        const float hideLeft = x + w / 2.0f + OFFSCREEN_HIDE_MARGIN;
        // A shown tile must wake when the view gets too far away on either side. A hidden one must
        // wake when the view returns, which from the left means its right edge rising towards
        // hideRight. If the view is neither clearly left nor clearly right, the tile stays awake
        // and OnUpdate decides.
        if (!elementsHidden) {
            band.rightLow = hideRight + slack;
            band.leftHigh = hideLeft - slack;
        } else if (rightEdge < hideRight - slack) {
            band.rightHigh = std::min(band.rightHigh, hideRight - slack);
        } else if (leftEdge > hideLeft + slack) {
            band.leftLow = std::max(band.leftLow, hideLeft + slack);
        } else {
            LeaveWatch();
            return;
        }
    }
    // The view is within slack of a limit, or an end is still waiting to grow. The watch would end
    // such a sleep at once, so the tile goes on checking for itself.
    if (!band.Holds(rightEdge, leftEdge)) {
        LeaveWatch();
        return;
    }
    // The limits depend on the tile's position, so a move makes them stale; the observer wakes the
    // tile to work out new ones.
    myTransform->AddPoseObserver(moveWake_);
    SleepHooks(kUpdateHook);
    spawner->tileWatch().Watch(*this, *cam, band);
    watched_ = true;
}

void TilingSystem::LeaveWatch() {
    if (!watched_)
        return;
    // The flag can still be set after the watch woke the tile and dropped its entry; Forget then
    // finds nothing.
    watched_ = false;
    if (GameSpawner* spawner = growthWatch.get())
        spawner->tileWatch().Forget(*this);
}

void TilingSystem::OnDestroy() {
    LeaveWatch();
    // The observer refers back to this tile, so a transform that kept it could call into a
    // destroyed object.
    if (myTransform)
        myTransform->RemovePoseObserver(moveWake_);
}

void TilingSystem::MoveWake::OnPoseInvalidated(Engine::Transform&) { tile_.WakeHooks(kUpdateHook); }

float TilingSystem::WorldX() {
    const Engine::Transform& node = transform();
    if (worldXKnown_ && node.poseVersion() == worldXVersion_)
        return worldX_;
    // Reading the rotation brings the pose of the node and its ancestors up to date, so the next
    // move of any of them changes the version again.
    node.rotation();
    worldX_ = node.position().x;
    worldXVersion_ = node.poseVersion();
    worldXKnown_ = true;
    return worldX_;
}

void TilingSystem::CreateNewTile(int rightOrLeft) {
    const int nextOrder = tileOrder + rightOrLeft;
    if (isRouteLayer && PastTheEndsOfTheChain(nextOrder))
        return;
    GameSpawner* spawner = GameSpawner::Instance;
    const Engine::Prefab* prefab =
        spawner ? spawner->GetNextPrefabByEpisodeAndLayerName(layerName_, nextOrder) : nullptr;
    if (!prefab) {
        Engine::Log::Warning("No template for tile " + std::to_string(nextOrder) + " of " + layerName_ + ".");
        return;
    }

    const glm::vec3 p = transform().position();
    const glm::quat rotation = transform().rotation();
    const float w = tileWidth;
    Engine::Transform* parent = transform().parent();
    Engine::GameObject& created = parent ? runtime().Instantiate(*prefab, parent)
                                         : runtime().Instantiate(*prefab, gameObject().scene());
    auto* neighbour = created.GetComponent<TilingSystem>();
    if (!neighbour) {
        Engine::Log::Error("Template '" + prefab->name() + "' has no TilingSystem; it cannot extend " +
                           layerName_ + ".");
        runtime().DestroyImmediate(created);
        return;
    }

    glm::vec3 position{p.x + w * static_cast<float>(rightOrLeft), p.y, p.z};
    if (isRouteLayer) {
        const float newWidth = neighbour->tileWidth;
        // Half of each width makes the ends meet: from p.x 0 with widths 20 and 30 the right
        // neighbour's centre is at 25 and its left end at 10. For the height, p.y 1, endYPosition
        // 3 and a neighbour startYPosition of 0.5 give 3.5, which puts both ends at 4.
        position.x = p.x + (newWidth / 2.0f + w / 2.0f) * static_cast<float>(rightOrLeft);
        // Either way the two ends that touch lie at the same height.
        position.y = rightOrLeft > 0 ? p.y + endYPosition - neighbour->startYPosition
                                     : p.y + startYPosition - neighbour->endYPosition;
    }
    created.transform().SetPosition(position);
    created.transform().SetRotation(rotation);

    // The side facing this tile is taken; without the mark the neighbour would grow another tile
    // on top of this one.
    if (rightOrLeft > 0) {
        neighbour->hasLeftTile = true;
    } else {
        neighbour->hasRightTile = true;
    }
    // InitSetsAndCustomObjects finds the level data by this order, so it has to be set before that
    // call.
    neighbour->tileOrder = nextOrder;
    neighbour->growthWatch = growthWatch;

    if (isRouteLayer) {
        if (rightOrLeft > 0) {
            JoinGrounds(*this, *neighbour);
        } else {
            JoinGrounds(*neighbour, *this);
        }
        neighbour->InitSetsAndCustomObjects();
    }
}

// Gives each ground the other's first point beyond the seam: of a left chain with four points,
// point 2 goes to the right collider, and the right chain's point 1 goes to the left one. Points
// are taken to run from left to right. Both tiles must already stand in place, because the points
// are converted through world space.
void TilingSystem::JoinGrounds(TilingSystem& left, TilingSystem& right) {
    Engine::EdgeCollider2D* a = GroundOf(left);
    Engine::EdgeCollider2D* b = GroundOf(right);
    // A chain this short has no such point, and size() - 2 could wrap below zero.
    if (!a || !b || a->points().size() < 2 || b->points().size() < 2)
        return;
    const Engine::Transform& at = a->transform();
    const Engine::Transform& bt = b->transform();
    const glm::vec2 bInner = b->points()[1];
    const glm::vec2 aInner = a->points()[a->points().size() - 2];
    const glm::vec3 bInnerInA = at.InverseTransformPoint(bt.TransformPoint({bInner, 0.0f}));
    const glm::vec3 aInnerInB = bt.InverseTransformPoint(at.TransformPoint({aInner, 0.0f}));
    a->SetAdjacentEnd(glm::vec2(bInnerInA));
    b->SetAdjacentStart(glm::vec2(aInnerInB));
}

void TilingSystem::InitSetsAndCustomObjects() {
    GameController* controller = GameController::Instance;
    if (!controller)
        return;
    GameSpawner* spawner = GameSpawner::Instance;
    if (spawner && spawner->testTileMode) {
        Engine::Log::Warning("No need to init sets in test tile mode.");
        return;
    }
    gameTileData = controller->currentGameLevelData
                       ? controller->currentGameLevelData->GetTileDataByOrder(tileOrder)
                       : nullptr;
    if (!gameTileData)
        return;

    // Stops at the shorter list: with three sets and two values the third group keeps the state
    // its template gave it.
    for (std::size_t i = 0; i < gameTileData->sets.size() && i < gameTileData->setValues.size(); ++i) {
        Engine::Transform* set = transform().Find(std::string(SET_PREFAB_PATH) + gameTileData->sets[i]);
        if (set)
            set->gameObject().SetActive(gameTileData->setValues[i]);
    }

    if (gameTileData->customObjects.empty())
        return;
    const SpawnData* spawnData = spawner ? spawner->spawnData : nullptr;
    for (const CustomObjectData& custom : gameTileData->customObjects) {
        const Engine::Prefab* prefab =
            spawnData ? spawnData->GetCommonPrefabByName(custom.prefabName) : nullptr;
        if (!prefab || !customTransform) {
            Engine::Log::Warning("Custom object '" + custom.prefabName + "' of tile " +
                                 std::to_string(tileOrder) + " cannot be placed: " +
                                 (prefab ? "the tile has no Custom node." : "no such common template."));
            continue;
        }
        Engine::GameObject& object = runtime().Instantiate(*prefab, customTransform);
        // These values are relative to the Custom node, so the object moves with the tile and
        // disappears when that node is hidden.
        object.transform().SetLocalPosition(custom.customLocalPosition);
        object.transform().SetLocalScale(custom.customLocalScale);
        object.transform().SetLocalRotation(custom.customLocalRotation);
    }
}

void TilingSystem::HideTileElements() {
    if (alwaysShown || elementsHidden)
        return;
    elementsHidden = true;
    // A sleeping tile checks again whether this still matches its view.
    WakeHooks(kUpdateHook);
    SetNodeActive(decoTransform, false);
    SetNodeActive(fixedTransform, false);
    if (!isPoliceChaseLevel)
        SetNodeActive(customTransform, false);
}

void TilingSystem::ShowTileElements() {
    if (alwaysShown || !elementsHidden)
        return;
    SetNodeActive(decoTransform, true);
    SetNodeActive(fixedTransform, true);
    SetNodeActive(customTransform, true);
    elementsHidden = false;
    WakeHooks(kUpdateHook);
}

void TilingSystem::HideCustomObjects() {
    if (!customTransform)
        return;
    std::vector<Engine::GameObject*> nodes;
    CollectBelow(*customTransform, true, nodes);
    for (Engine::GameObject* node : nodes)
        if (!node->CompareTag(kDebrisTag))
            node->SetActive(false);
}

void TilingSystem::ShowCustomObjects() {
    if (!customTransform)
        return;
    // Inactive nodes are included: the ones to bring back are exactly those that hiding switched off.
    std::vector<Engine::GameObject*> nodes;
    CollectBelow(*customTransform, false, nodes);
    // Each node is switched on by itself, because HideCustomObjects switches off nodes at every
    // depth and activating a parent alone would leave its children off.
    for (Engine::GameObject* node : nodes) node->SetActive(true);
}

}  // namespace Tamberlo
