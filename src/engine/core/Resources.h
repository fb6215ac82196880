#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Prefab.h"

namespace Tamberlo::Engine {

/// A request for a template by path; `prefab` is set when it completes (null when not found).
class ResourceRequest : public AsyncOperation {
public:
    /// The found template once done.
    const Prefab* prefab = nullptr;
};

/// Templates by resource path ("Popups/PausePopup"). Owns the templates registered with it.
class Resources {
public:
    /// Registers a template under a path; returns it. Registering a path again replaces the template
    /// in place, so pointers obtained earlier see the new one.
    const Prefab& Register(std::string path, Prefab prefab);
    /// The template at a path, null when none (exact, case-sensitive).
    const Prefab* Load(std::string_view path) const;
    /// Looks a template up on a later frame (completes at frame step 5 of the first frame that begins
    /// after the request).
    std::shared_ptr<ResourceRequest> LoadAsync(std::string_view path);

private:
    friend class Runtime;
    /// Completes the requests made before this frame.
    void CompletePending(std::int64_t frame);

    struct Pending {
        std::string path;
        std::int64_t requestFrame;
        std::shared_ptr<ResourceRequest> request;
    };
    std::map<std::string, std::unique_ptr<Prefab>, std::less<>> prefabs_;
    std::vector<Pending> pending_;
    std::int64_t currentFrame_ = 0;
};

}  // namespace Tamberlo::Engine
