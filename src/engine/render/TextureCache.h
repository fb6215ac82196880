#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <utility>

#include "engine/render/RenderBackend.h"
#include "engine/render/TextureInfo.h"

namespace Tamberlo::Engine {

class Sprite;

/// The textures of sprites on one back end: each sprite is rasterised once per texture size (its
/// density step, capped by TextureSize) and kept while it is drawn; a texture up to one step larger
/// than asked for is used as it is. After the back end loses its device every texture is made again
/// on use. A texture is dropped when its sprite is gone, when it has not been drawn for
/// kUnusedFrames, or when it has not been drawn for kSupersededFrames while its sprite is drawn at
/// another size.
class TextureCache {
public:
    /// Frames a texture may go undrawn before EndFrame frees it.
    static constexpr int kUnusedFrames = 120;
    /// Frames a texture may go undrawn while its sprite is drawn at another size.
    static constexpr int kSupersededFrames = 30;
    /// Largest ratio of an existing texture's width to the width asked for that is used as it is.
    static constexpr float kReuseLarger = 1.4143f;
    /// Smallest density step (densities are rounded up to steps of 2^(1/2)).
    static constexpr float kMinDensity = 1.0f / 16.0f;
    /// Largest density step.
    static constexpr float kMaxDensity = 16.0f;
    /// Largest width or height of a sprite texture, pixels (what every GPU the game targets takes).
    static constexpr int kMaxTextureSide = 4096;

    /// A cache drawing on backend, which must outlive it.
    explicit TextureCache(RenderBackend& backend) : backend_(backend) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    /// The texture of sprite with each SVG pixel covering density target pixels (rounded up to a
    /// density step; textures are never larger than TextureSize allows), or an existing one at
    /// most kReuseLarger times as wide.
    TextureInfo Get(const Sprite& sprite, float density);
    /// Size of the texture made for art of pixels (target pixels at the chosen density) drawn on a
    /// target of target pixels: scaled down, keeping its shape, so that neither side exceeds the
    /// target's longer side nor kMaxTextureSide (no target size: kMaxTextureSide only); at least 1x1.
    static glm::ivec2 TextureSize(glm::vec2 pixels, glm::ivec2 target);
    /// The density step used for density: the smallest 2^(k/2) at or above it, within the bounds.
    static float QuantizeDensity(float density);
    /// Ends a frame: frees the textures of destroyed sprites and those left undrawn too long.
    void EndFrame();
    /// Frees every texture not drawn since the last EndFrame. Called the frame a scene has gone, it
    /// lets go of what only that scene drew before the next scene's textures are made beside it.
    void ReleaseUndrawn();
    /// Frees every texture.
    void Clear();

    /// Textures held.
    int size() const { return static_cast<int>(entries_.size()); }
    /// Rasterisations done so far (each SVG drawn into pixels counts once).
    int rasterizeCount() const { return rasterizations_; }

private:
    struct Entry {
        TextureInfo texture;
        std::weak_ptr<void> spriteLife;
        std::int64_t lastUsedFrame = 0;
        bool capped = false;  // made smaller to fit the target
    };
    void DropIfDeviceChanged();

    RenderBackend& backend_;
    using Key = std::tuple<const Sprite*, int, int>;  // sprite, texture width and height
    std::map<Key, Entry> entries_;
    glm::ivec2 target_{0};
    std::uint32_t generation_ = 0;
    bool generationKnown_ = false;
    std::int64_t frame_ = 0;
    int rasterizations_ = 0;
};

}  // namespace Tamberlo::Engine
