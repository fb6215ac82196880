#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Asset.h"

namespace Tamberlo::Engine {

/// Owns the data assets by name for the whole run. Referred to by plain pointers.
class AssetRegistry {
public:
    /// Takes ownership of an asset under a name, replacing any earlier asset of that name.
    template <class T>
    T& Add(std::string name, std::unique_ptr<T> asset) {
        T& ref = *asset;
        assets_[std::move(name)] = std::move(asset);
        return ref;
    }
    /// Creates and owns an asset of type T under a name.
    template <class T, class... Args>
    T& Create(std::string name, Args&&... args) {
        return Add<T>(std::move(name), std::make_unique<T>(std::forward<Args>(args)...));
    }
    /// The asset of that name if it is a T, else null.
    template <class T>
    T* Get(std::string_view name) const {
        auto it = assets_.find(name);
        return it == assets_.end() ? nullptr : dynamic_cast<T*>(it->second.get());
    }
    /// Number of assets held.
    int count() const { return static_cast<int>(assets_.size()); }

private:
    std::map<std::string, std::unique_ptr<Asset>, std::less<>> assets_;
};

}  // namespace Tamberlo::Engine
