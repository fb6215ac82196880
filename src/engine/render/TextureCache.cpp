#include "engine/render/TextureCache.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Sprite.h"
#include "engine/render/SvgRasterizer.h"
#include "engine/render/TextureLifetimes.h"

namespace Tamberlo::Engine {
namespace {

int DensityStep(float density) {
    if (!(density > 0.0f) || !std::isfinite(density))
        density = 1.0f;
    density = std::clamp(density, TextureCache::kMinDensity, TextureCache::kMaxDensity);
    // A small tolerance keeps exact steps (1, 2, sqrt 2) from being pushed up by rounding.
    return static_cast<int>(std::ceil(2.0 * std::log2(static_cast<double>(density)) - 1e-4));
}

float StepDensity(int step) {
    return static_cast<float>(std::exp2(step / 2.0));
}

}  // namespace

TextureCache::~TextureCache() {
    Clear();
}

glm::ivec2 TextureCache::TextureSize(glm::vec2 pixels, glm::ivec2 target) {
    // Art drawn larger than the target is mostly off it; texels beyond the target's longer side
    // would only cost memory and rasterising time for detail that is never on screen at once.
    const int targetSide = std::max(target.x, target.y);
    const float limit = static_cast<float>(targetSide > 0 ? std::min(targetSide, kMaxTextureSide) : kMaxTextureSide);
    const float longest = std::max(pixels.x, pixels.y);
    const float fit = longest > limit ? limit / longest : 1.0f;
    return glm::max(glm::ivec2(glm::round(pixels * fit)), glm::ivec2(1));
}

float TextureCache::QuantizeDensity(float density) {
    return StepDensity(DensityStep(density));
}

void TextureCache::DropIfDeviceChanged() {
    const std::uint32_t generation = backend_.deviceGeneration();
    if (generationKnown_ && generation == generation_)
        return;
    // The old handles died with the device; asking the back end to free them would be wrong.
    entries_.clear();
    generation_ = generation;
    generationKnown_ = true;
}

TextureInfo TextureCache::Get(const Sprite& sprite, float density) {
    DropIfDeviceChanged();
    const int step = DensityStep(density);
    const glm::ivec2 target = backend_.TargetSize();
    if (target != target_) {
        // Textures cut down to the old target's size no longer fit the new one.
        for (auto it = entries_.begin(); it != entries_.end();)
            if (it->second.capped) {
                backend_.DestroyTexture(it->second.texture.handle);
                it = entries_.erase(it);
            } else {
                ++it;
            }
        target_ = target;
    }
    const glm::vec2 wanted = sprite.pixelSize() * StepDensity(step);
    const glm::ivec2 size = TextureSize(wanted, target);
    // Keyed by size, not step: every step past the size cap gives the same texture.
    const Key key{&sprite, size.x, size.y};
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        // A texture one step larger is sharp enough: zooming out a little, or a camera zoom
        // swinging about a step boundary, then rasterises nothing.
        const int widest = static_cast<int>(std::ceil(static_cast<float>(size.x) * kReuseLarger)) + 1;
        for (auto other = entries_.lower_bound(Key{&sprite, size.x, 0});
             other != entries_.end() && std::get<0>(other->first) == &sprite && std::get<1>(other->first) <= widest;
             ++other)
            if (std::get<2>(other->first) >= size.y && !other->second.spriteLife.expired()) {
                it = other;
                break;
            }
    }
    if (it != entries_.end() && it->second.spriteLife.expired()) {
        backend_.DestroyTexture(it->second.texture.handle);
        entries_.erase(it);
        it = entries_.end();
    }
    if (it == entries_.end()) {
        Entry entry;
        entry.spriteLife = sprite.LifeToken();
        entry.capped = size != TextureSize(wanted, {});
        if (backend_.drawsPixels()) {
            RgbaImage image =
                sprite.valid() ? SvgRasterizer::Rasterize(sprite.svg(), size.x, size.y, sprite.name())
                               : RgbaImage::Filled(size.x, size.y, SvgRasterizer::kPlaceholderColor);
            ++rasterizations_;
            entry.texture = {backend_.CreateTexture({image.width(), image.height()}, image.bytes()),
                             {image.width(), image.height()}};
        } else {
            entry.texture = {backend_.CreateTexture(size, {}), size};
        }
        it = entries_.emplace(key, entry).first;
    }
    it->second.lastUsedFrame = frame_;
    return it->second.texture;
}

void TextureCache::EndFrame() {
    // A sprite drawn this frame at another size will not soon need the sizes it has left behind.
    TextureLifetimes::EndFrame(entries_, frame_, kUnusedFrames, kSupersededFrames, backend_,
                               [](const Entry& entry) { return entry.spriteLife.expired(); });
    ++frame_;
}

void TextureCache::ReleaseUndrawn() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.lastUsedFrame != frame_) {
            backend_.DestroyTexture(it->second.texture.handle);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::Clear() {
    if (generationKnown_ && backend_.deviceGeneration() == generation_)
        for (auto& [key, entry] : entries_) backend_.DestroyTexture(entry.texture.handle);
    entries_.clear();
}

}  // namespace Tamberlo::Engine
