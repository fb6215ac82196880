/*
 * Groups sleeping tiles by camera and wakes a tile once the view leaves its band. Each group
 * stores the intersection of its bands, so a view inside it settles the whole group with one test.
 * Adding an entry only narrows that intersection, but removing one requires a rebuild, because the
 * limit it imposed cannot be taken back out of the result.
 */
#include "level/TileWatch.h"

#include <algorithm>
#include <limits>

#include "engine/camera/Camera.h"
#include "engine/core/Transform.h"
#include "level/TilingSystem.h"

namespace Tamberlo {

namespace {
constexpr float kInf = std::numeric_limits<float>::infinity();

// Narrows shared to the part it has in common with band.
void Narrow(TileWatch::Band& shared, const TileWatch::Band& band) {
    // Right-edge ranges 0 to 10 and 4 to 15 leave 4 to 10. Bands that do not overlap leave an
    // empty range, which Holds rejects, so such a group is tested entry by entry.
    shared.rightLow = std::max(shared.rightLow, band.rightLow);
    shared.rightHigh = std::min(shared.rightHigh, band.rightHigh);
    shared.leftLow = std::max(shared.leftLow, band.leftLow);
    shared.leftHigh = std::min(shared.leftHigh, band.leftHigh);
}
}  // namespace

void TileWatch::Watch(TilingSystem& tile, Engine::Camera& camera, const Band& band) {
    Forget(tile);
    auto group = std::find_if(groups_.begin(), groups_.end(), [&](const Group& g) { return g.camera == &camera; });
    if (group == groups_.end()) {
        groups_.push_back(Group{Engine::Ref<Engine::Camera>(&camera), &camera, Band{-kInf, kInf, -kInf, kInf}, {}});
        group = groups_.end() - 1;
    }
    group->entries.push_back(Entry{Engine::Ref<TilingSystem>(&tile), &tile, band});
    Narrow(group->shared, band);
}

void TileWatch::Forget(const TilingSystem& tile) {
    for (Group& group : groups_) {
        const auto gone = std::remove_if(group.entries.begin(), group.entries.end(),
                                         [&](const Entry& e) { return e.tile == &tile; });
        // Watch forgets a tile before adding it, so there is at most one entry and the search can
        // end here.
        if (gone != group.entries.end()) {
            group.entries.erase(gone, group.entries.end());
            Reshare(group);
            return;
        }
    }
}

void TileWatch::WakeDue() {
    for (Group& group : groups_) {
        if (group.entries.empty())
            continue;
        const Engine::Camera* camera = group.ref.get();
        if (!camera) {
            for (const Entry& entry : group.entries) Wake(entry);
            group.entries.clear();
            Reshare(group);
            continue;
        }
        // The same sums the tiles' own checks start from.
        const float c = camera->transform().position().x;
        // With an orthographic size of 5 and an aspect of 1.6 this is 8, so a camera at x 50 sees
        // 42 to 58.
        const float h = camera->orthographicSize() * camera->aspect();
        const float rightEdge = c + h;
        const float leftEdge = c - h;
        if (group.shared.Holds(rightEdge, leftEdge))
            continue;
        std::erase_if(group.entries, [&](const Entry& entry) {
            if (entry.band.Holds(rightEdge, leftEdge))
                return false;
            Wake(entry);
            return true;
        });
        Reshare(group);
    }
}

void TileWatch::WakeAll() {
    // Moved out first: a woken tile may ask to be watched again.
    std::vector<Group> groups = std::move(groups_);
    groups_.clear();
    for (const Group& group : groups)
        for (const Entry& entry : group.entries) Wake(entry);
}

std::size_t TileWatch::size() const {
    std::size_t count = 0;
    for (const Group& group : groups_) count += group.entries.size();
    return count;
}

void TileWatch::Reshare(Group& group) {
    // Infinite limits leave the first band unchanged when it is narrowed in.
    group.shared = Band{-kInf, kInf, -kInf, kInf};
    for (const Entry& entry : group.entries) Narrow(group.shared, entry.band);
}

void TileWatch::Wake(const Entry& entry) {
    if (TilingSystem* tile = entry.ref.get())
        tile->WakeHooks(Engine::Behaviour::kUpdateHook);
}

}  // namespace Tamberlo
