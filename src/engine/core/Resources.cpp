/*
 * Keeps templates by path and finds them at once through Load or on a later frame through
 * LoadAsync. LoadAsync queues a request stamped with the current frame, and CompletePending
 * finishes those with an older stamp.
 */
#include "engine/core/Resources.h"

#include <utility>

namespace Tamberlo::Engine {

const Prefab& Resources::Register(std::string path, Prefab prefab) {
    auto it = prefabs_.find(path);
    if (it != prefabs_.end()) {
        *it->second = std::move(prefab);
        return *it->second;
    }
    auto owned = std::make_unique<Prefab>(std::move(prefab));
    const Prefab& ref = *owned;
    prefabs_.emplace(std::move(path), std::move(owned));
    return ref;
}

const Prefab* Resources::Load(std::string_view path) const {
    auto it = prefabs_.find(path);
    return it == prefabs_.end() ? nullptr : it->second.get();
}

std::shared_ptr<ResourceRequest> Resources::LoadAsync(std::string_view path) {
    auto request = std::make_shared<ResourceRequest>();
    pending_.push_back({std::string(path), currentFrame_, request});
    return request;
}

void Resources::CompletePending(std::int64_t frame) {
    currentFrame_ = frame;
    if (pending_.empty())
        return;
    std::vector<Pending> due;
    std::vector<Pending> later;
    for (Pending& p : pending_) (p.requestFrame < frame ? due : later).push_back(std::move(p));
    // The queue is settled before any request completes, so a LoadAsync made meanwhile joins
    // pending_ without disturbing the loop over due.
    pending_ = std::move(later);
    for (Pending& p : due) {
        // Looked up now, so a template registered after the request is still found.
        p.request->prefab = Load(p.path);
        p.request->Complete();
    }
}

}  // namespace Tamberlo::Engine
