#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Ref.h"

namespace Tamberlo::Engine {
class Camera;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

class TilingSystem;

/// Holds the view checks of sleeping tiles. Each tile leaves the band of view positions in which its
/// update would do nothing; once per frame the watch compares every camera's view with the band
/// shared by all its tiles, and only when the view leaves it does it look at the tiles one by one and
/// wake those whose own band the view has left. A woken tile is forgotten until it asks again.
/// The owner runs WakeDue in an update that comes before the tiles' own: cameras move in late update
/// (the rig and the parallax followers), so the view read here is the one the tiles would read.
class TileWatch {
public:
    /// Where a camera's view may stand while a tile's update would do nothing: its right edge
    /// (camera x plus half the view width) strictly between rightLow and rightHigh, its left edge
    /// (camera x minus half the view width) strictly between leftLow and leftHigh; world units.
    struct Band {
        float rightLow;   ///< lowest right edge, excluded
        float rightHigh;  ///< highest right edge, excluded
        float leftLow;    ///< lowest left edge, excluded
        float leftHigh;   ///< highest left edge, excluded
        /// True when a view with these edges lies inside the band.
        bool Holds(float rightEdge, float leftEdge) const {
            return rightEdge > rightLow && rightEdge < rightHigh && leftEdge > leftLow && leftEdge < leftHigh;
        }
    };

    /// Watches tile (already asleep) through camera's view until the view leaves band; a tile
    /// watched already takes the new camera and band.
    void Watch(TilingSystem& tile, Engine::Camera& camera, const Band& band);
    /// Stops watching tile (nothing when it is not watched).
    void Forget(const TilingSystem& tile);
    /// Wakes and forgets the tiles whose band the view of their camera has left, and those whose
    /// camera is gone.
    void WakeDue();
    /// Wakes and forgets every watched tile.
    void WakeAll();
    /// The tiles watched.
    std::size_t size() const;

private:
    struct Entry {
        Engine::Ref<TilingSystem> ref;
        const TilingSystem* tile;
        Band band;
    };
    struct Group {
        Engine::Ref<Engine::Camera> ref;
        const Engine::Camera* camera;
        Band shared;  // the part common to every entry's band
        std::vector<Entry> entries;
    };
    static void Reshare(Group& group);
    static void Wake(const Entry& entry);

    std::vector<Group> groups_;
};

}  // namespace Tamberlo
