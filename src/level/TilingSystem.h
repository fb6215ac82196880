#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/PoseObserver.h"
#include "engine/core/Ref.h"

namespace Tamberlo::Engine {
class Camera;
class Transform;
class GameObject;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

class GameSpawner;
struct GameTileData;

/// One tile of a layer (scenery or route). It grows a neighbour tile when its layer's camera nears one of
/// its edges, switches the optional sets of a route tile and places its custom objects as the level data
/// says, and hides the elements of route tiles far outside the view. A tile's origin is its centre in x.
class TilingSystem : public Engine::Behaviour {
public:
    /// Path prefix of the optional sets below the tile.
    static constexpr const char* SET_PREFAB_PATH = "Fixed/SETS/";
    /// Margin beyond the view past which route tile elements are hidden, in world units.
    static constexpr float OFFSCREEN_HIDE_MARGIN = 25.0f;

    std::int32_t tileOrder = 0;  ///< position of the tile in its layer's chain
    std::int32_t offsetScreenX =
        1;  ///< how far before the view reaches an edge the neighbour is grown, world units
    bool hasRightTile = false;                     ///< a right neighbour exists
    bool hasLeftTile = false;                      ///< a left neighbour exists
    Engine::Camera* cam = nullptr;                 ///< the camera that draws this tile's layer
    Engine::Transform* myTransform = nullptr;      ///< the tile's own node
    Engine::Transform* decoTransform = nullptr;    ///< child "Deco"
    Engine::Transform* customTransform = nullptr;  ///< child "Custom"
    Engine::Transform* fixedTransform = nullptr;   ///< child "Fixed"
    bool isRouteLayer = false;                     ///< the tile belongs to "Layer_01"
    bool isSpriteBasedWidth = false;               ///< take the width from the tile's sprite
    float tileWidth = 0.0f;                        ///< the tile's width, world units
    float startYPosition = 0.0f;         ///< height of the left end relative to the origin, world units
    float endYPosition = 0.0f;           ///< height of the right end relative to the origin, world units
    bool _generateRuntimeTiles = false;  ///< this tile grows neighbours
    bool _initialized = false;           ///< the first frame's set-up is done
    const GameTileData* gameTileData = nullptr;  ///< this route tile's entry in the level data
    bool isPoliceChaseLevel = false;             ///< the level has a police-chase task
    bool alwaysShown = false;                    ///< never hide this tile's elements
    bool elementsHidden = false;                 ///< the elements are hidden now
    /// Spawner that checks this tile's view while it sleeps and wakes it in the frame it must act;
    /// null: the tile looks every frame. Only a spawner created before the tile (whose update runs
    /// first) may take this role; a grown neighbour inherits it.
    Engine::Ref<GameSpawner> growthWatch;

    /// "Layer_" and the two digits of the tile's name ("E01_L03_Hills" gives "Layer_03").
    const std::string& LayerName() const { return layerName_; }

    /// Applies the level data's sets and places the custom objects of this route tile.
    void InitSetsAndCustomObjects();
    /// Grows one neighbour: +1 to the right, -1 to the left.
    void CreateNewTile(int rightOrLeft);
    /// Deactivates "Deco", "Fixed" and (outside police chases) "Custom".
    void HideTileElements();
    /// Reactivates "Deco", "Fixed" and "Custom".
    void ShowTileElements();
    /// Deactivates every active node below "Custom" not tagged "Debris".
    void HideCustomObjects();
    /// Activates every node below "Custom".
    void ShowCustomObjects();

    /// Gives the ground chains of two route tiles that meet (left's right end on right's left end) each
    /// other's nearest inner points, so that wheels roll over the seam without catching on it.
    static void JoinGrounds(TilingSystem& left, TilingSystem& right);

    /// Finds the child nodes, derives the layer name and, when asked, the width from the sprite.
    void OnCreate() override;
    /// Decides whether the tile grows and finds its camera.
    void OnStart() override;
    /// Leaves the growth watch.
    void OnDestroy() override;
    /// Grows neighbours near the view and hides route elements far from it; a tile that will do
    /// neither again (it does not grow, or it is scenery with both neighbours) stops being called,
    /// and one with a live growthWatch sleeps until the watch finds it must act.
    void OnUpdate() override;

private:
    static std::string LayerNameOf(const std::string& objectName);
    // The tile's world x, read again only when its pose (or an ancestor's) has changed.
    float WorldX();
    // The view thresholds, shared by the update and the watch so that both decide alike.
    bool ViewNearsRightEdge(float c, float h, float x) const;
    bool ViewNearsLeftEdge(float c, float h, float x) const;
    bool ViewFarAway(float c, float h, float x) const;
    // Sleeps under the growth watch when the view stands clear of every threshold; else stays awake.
    void SleepUnderWatch(float c, float h, float x);
    void LeaveWatch();

    // Wakes the sleeping tile when it or an ancestor moves, so that it measures its thresholds again
    // in the same frame. It only lists the tile's update hook again: no hierarchy change, no pose read.
    class MoveWake : public Engine::PoseObserver {
    public:
        explicit MoveWake(TilingSystem& tile) : tile_(tile) {}
        void OnPoseInvalidated(Engine::Transform&) override;

    private:
        TilingSystem& tile_;
    };

    std::string layerName_;
    float worldX_ = 0.0f;
    std::uint64_t worldXVersion_ = 0;
    bool worldXKnown_ = false;
    bool watched_ = false;
    MoveWake moveWake_{*this};
};

}  // namespace Tamberlo
