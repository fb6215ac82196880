#pragma once

#include <map>
#include <vector>

#include "engine/render/HeadlessRenderBackend.h"
#include "engine/render/RgbaImage.h"

namespace Tamberlo::Engine {

// A headless back end that asks for real pixels and keeps each texture's image, so tests can see
// what a window back end would have been given.
class PixelKeepingBackend : public HeadlessRenderBackend {
public:
    bool drawsPixels() const override { return true; }
    TextureHandle CreateTexture(glm::ivec2 size, std::span<const std::uint8_t> rgba) override {
        const TextureHandle handle = HeadlessRenderBackend::CreateTexture(size, rgba);
        if (handle != 0) {
            RgbaImage image(size.x, size.y);
            image.bytes().assign(rgba.begin(), rgba.end());
            images[handle] = image;
        }
        return handle;
    }
    std::map<TextureHandle, RgbaImage> images;
};

}  // namespace Tamberlo::Engine
