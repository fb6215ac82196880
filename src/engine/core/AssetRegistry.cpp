#include "engine/core/AssetRegistry.h"

#include <utility>

namespace Tamberlo::Engine {

void AssetRegistry::Store(std::string name, std::unique_ptr<Asset> asset) {
    auto it = assets_.find(name);
    if (it == assets_.end()) {
        assets_.emplace(std::move(name), Entry{std::move(asset)});
        return;
    }
    // The node stays, so recent hits on it stay right; only the kept cast belongs to the old asset.
    // The old asset is freed after the entry holds the new one, as a plain assignment would.
    std::unique_ptr<Asset> old = std::exchange(it->second.asset, std::move(asset));
    it->second.castType = nullptr;
    it->second.cast = nullptr;
    old.reset();
}

bool AssetRegistry::Remove(std::string_view name) {
    auto it = assets_.find(name);
    if (it == assets_.end())
        return false;
    for (RecentHit& hit : recent_)
        if (hit.entry == &it->second)
            hit = RecentHit{};
    std::unique_ptr<Asset> doomed = std::move(it->second.asset);
    assets_.erase(it);
    doomed.reset();
    return true;
}

const AssetRegistry::Entry* AssetRegistry::Find(std::string_view name) const {
    for (const RecentHit& hit : recent_)
        if (hit.entry && hit.name == name)
            return hit.entry;
    auto it = assets_.find(name);
    if (it == assets_.end())
        return nullptr;
    recent_[nextRecent_] = RecentHit{it->first, &it->second};
    nextRecent_ = (nextRecent_ + 1) % kRecentHits;
    return &it->second;
}

}  // namespace Tamberlo::Engine
