#pragma once

#include <cstdint>
#include <tuple>

#include "engine/render/RenderBackend.h"

namespace Tamberlo::Engine {

/// How the texture caches let their textures go at the end of a frame. Their keys sort by what is
/// drawn first (a sprite, a text) and its size after, so all sizes of one thing are neighbours.
class TextureLifetimes {
public:
    /// Frees each texture of entries that gone(entry) calls dead, that was not drawn for unusedFrames,
    /// or that was not drawn for supersededFrames while the same thing was drawn this frame at
    /// another size. Entries hold lastUsedFrame and texture.handle; frame is the frame ending.
    template <class Map, class Gone>
    static void EndFrame(Map& entries, std::int64_t frame, int unusedFrames, int supersededFrames,
                         RenderBackend& backend, Gone gone) {
        for (auto it = entries.begin(); it != entries.end();) {
            const auto& drawn = std::get<0>(it->first);
            auto groupEnd = it;
            bool drawnNow = false;
            for (; groupEnd != entries.end() && std::get<0>(groupEnd->first) == drawn; ++groupEnd)
                drawnNow = drawnNow || groupEnd->second.lastUsedFrame == frame;
            while (it != groupEnd) {
                const std::int64_t idle = frame - it->second.lastUsedFrame;
                if (gone(it->second) || idle > unusedFrames || (drawnNow && idle > supersededFrames)) {
                    backend.DestroyTexture(it->second.texture.handle);
                    it = entries.erase(it);
                } else {
                    ++it;
                }
            }
        }
    }
};

}  // namespace Tamberlo::Engine
