#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "content/art/DriverArt.h"
#include "content/art/EpisodePalette.h"
#include "content/art/SpriteEntry.h"
#include "content/art/VehicleArtLayout.h"
#include "core/GameEpisode.h"
#include "engine/core/Asset.h"
#include "engine/core/AssetRegistry.h"
#include "engine/render/Sprite.h"

namespace Tamberlo {

/// Every sprite of the game, created once from assets/sprites/sprites.json and kept for the whole run,
/// with the episodes' palettes and the vehicles' art layouts (manifest layout described in the .cpp).
class SpriteLibrary : public Engine::Asset {
public:
    /// Registry name the library is kept under.
    static constexpr const char* kAssetName = "SpriteLibrary";

    /// What a load produced: the library, and every problem found on the way.
    struct LoadResult {
        std::unique_ptr<SpriteLibrary> library;  ///< never null; holds what could be read
        std::vector<std::string> problems;       ///< each "file:line:column: message", in the order found
    };

    /// The manifest the build was configured with (the repository's assets/sprites/sprites.json).
    static std::filesystem::path DefaultManifestFile();
    /// Reads a manifest and creates its sprites from the SVG files beside it.
    static LoadResult Load(const std::filesystem::path& manifestFile = DefaultManifestFile());
    /// Loads the manifest into the registry under kAssetName and returns the problems; a library already
    /// there is kept and nothing is read.
    static std::vector<std::string> Install(
        Engine::AssetRegistry& registry, const std::filesystem::path& manifestFile = DefaultManifestFile());
    /// The library in the registry, or null.
    static SpriteLibrary* Find(const Engine::AssetRegistry& registry);

    /// The sprite of that name; null, with one warning per name however often it is asked, when the
    /// manifest has none. A listed sprite whose file is unreadable is the magenta placeholder.
    const Engine::Sprite* Get(std::string_view name) const;
    /// How the manifest lists the sprite, or null; never warns.
    const SpriteEntry* Entry(std::string_view name) const;
    /// Every sprite name, in manifest order.
    const std::vector<std::string>& Names() const { return order_; }
    /// Number of sprites held.
    int count() const { return static_cast<int>(order_.size()); }

    /// The driver's head and eyes.
    const DriverArt& driver() const { return driver_; }
    /// Every vehicle layout, in manifest order.
    const std::vector<VehicleArtLayout>& vehicles() const { return vehicles_; }
    /// The layout of the vehicle with that id, or null.
    const VehicleArtLayout* Vehicle(std::string_view id) const;
    /// The layout of the shop vehicle with that index, or null.
    const VehicleArtLayout* VehicleAt(std::int32_t index) const;
    /// Every episode palette, in manifest order.
    const std::vector<EpisodePalette>& palettes() const { return palettes_; }
    /// The palette of an episode, or null.
    const EpisodePalette* Palette(GameEpisode episode) const;

private:
    struct Record {
        SpriteEntry entry;
        std::unique_ptr<Engine::Sprite> sprite;
    };

    std::map<std::string, Record, std::less<>> records_;
    std::vector<std::string> order_;
    DriverArt driver_;
    std::vector<VehicleArtLayout> vehicles_;
    std::vector<EpisodePalette> palettes_;
    mutable std::set<std::string, std::less<>> warned_;
};

}  // namespace Tamberlo
