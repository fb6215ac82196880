#include "engine/render/FontCache.h"

#include <algorithm>

#include <SDL_ttf.h>

#include "engine/core/Log.h"

namespace Tamberlo::Engine {

FontCache::FontCache() {
    // TTF_Init counts its callers, so each cache may start and stop it independently.
    ready_ = TTF_Init() == 0;
    if (!ready_)
        Log::Error(std::string("Could not start SDL_ttf: ") + TTF_GetError());
}

FontCache::~FontCache() {
    fonts_.clear();
    if (ready_)
        TTF_Quit();
}

Font* FontCache::Get(FontStyle style, int pixelSize) {
    if (!ready_)
        return nullptr;
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    const auto key = std::make_pair(style, pixelSize);
    auto it = fonts_.find(key);
    if (it == fonts_.end()) {
        // A failed open is kept too, so a missing file is reported once rather than every frame.
        it = fonts_.emplace(key, Entry{std::make_unique<Font>(path(style), pixelSize)}).first;
    }
    it->second.lastUsedFrame = frame_;
    return it->second.font->valid() ? it->second.font.get() : nullptr;
}

void FontCache::EndFrame() {
    // A label growing or shrinking asks for a new size every frame; each open face holds its
    // tables and glyph cache, so the sizes it has passed through are closed once it has settled.
    // Failed opens hold nothing and stay, so that their error is not logged again.
    std::erase_if(fonts_, [this](const auto& entry) {
        return entry.second.font->valid() && frame_ - entry.second.lastUsedFrame > kUnusedFrames;
    });
    ++frame_;
}

int FontCache::openCount() const {
    return static_cast<int>(
        std::count_if(fonts_.begin(), fonts_.end(), [](const auto& entry) { return entry.second.font->valid(); }));
}

void FontCache::SetPath(FontStyle style, std::string path) {
    (style == FontStyle::Bold ? boldPath_ : regularPath_) = std::move(path);
    std::erase_if(fonts_, [style](const auto& entry) { return entry.first.first == style; });
}

const std::string& FontCache::path(FontStyle style) const {
    return style == FontStyle::Bold ? boldPath_ : regularPath_;
}

}  // namespace Tamberlo::Engine
