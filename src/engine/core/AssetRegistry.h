#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Asset.h"

namespace Tamberlo::Engine {

/// Owns the data assets by name for the whole run. Referred to by plain pointers.
class AssetRegistry {
public:
    AssetRegistry() = default;
    AssetRegistry(const AssetRegistry&) = delete;
    AssetRegistry& operator=(const AssetRegistry&) = delete;

    /// Takes ownership of an asset under a name, replacing any earlier asset of that name.
    template <class T>
    T& Add(std::string name, std::unique_ptr<T> asset) {
        T& ref = *asset;
        Store(std::move(name), std::move(asset));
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
        using Bare = std::remove_cv_t<T>;
        const Entry* entry = Find(name);
        if (!entry)
            return nullptr;
        // The answer for one asset and one type never changes, and the same few assets are asked
        // for by the same type every frame: the cast is kept with the asset.
        if (entry->castType != &typeid(Bare)) {
            entry->cast = dynamic_cast<Bare*>(entry->asset.get());
            entry->castType = &typeid(Bare);
        }
        return static_cast<Bare*>(entry->cast);
    }
    /// Destroys the asset of that name; false when there is none.
    bool Remove(std::string_view name);
    /// Number of assets held.
    int count() const { return static_cast<int>(assets_.size()); }

private:
    struct Entry {
        std::unique_ptr<Asset> asset;
        mutable const std::type_info* castType = nullptr;  ///< the type cast was worked out for
        mutable void* cast = nullptr;                      ///< asset as castType, null when it is not one
    };
    using Map = std::map<std::string, Entry, std::less<>>;
    /// A name found lately and its entry; the key lives in the map's node, which stays put.
    struct RecentHit {
        std::string_view name;
        const Entry* entry = nullptr;
    };
    static constexpr std::size_t kRecentHits = 8;

    void Store(std::string name, std::unique_ptr<Asset> asset);
    /// The entry of that name, null when none; names asked for lately skip the map.
    const Entry* Find(std::string_view name) const;

    Map assets_;
    mutable std::array<RecentHit, kRecentHits> recent_{};
    mutable std::size_t nextRecent_ = 0;  ///< slot the next miss overwrites
};

}  // namespace Tamberlo::Engine
