#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/render/Font.h"
#include "engine/render/FontStyle.h"

namespace Tamberlo::Engine {

/// Opens the interface fonts (DejaVu Sans regular and bold by default) at each size asked for and
/// keeps them. Holds SDL_ttf initialised while it lives.
class FontCache {
public:
    /// Where the regular face is read from unless changed.
    static constexpr const char* kDefaultRegularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    /// Where the bold face is read from unless changed.
    static constexpr const char* kDefaultBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    /// Sizes are clamped to 1..kMaxPixelSize.
    static constexpr int kMaxPixelSize = 512;

    FontCache();
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    /// The face of style at pixelSize, opened on first use; null when it cannot be opened (the
    /// error is logged once per style and size).
    Font* Get(FontStyle style, int pixelSize);
    /// Changes the file of a style; fonts already opened from the old file are closed.
    void SetPath(FontStyle style, std::string path);
    /// The file of a style.
    const std::string& path(FontStyle style) const;
    /// True when SDL_ttf could be started.
    bool ready() const { return ready_; }

private:
    bool ready_ = false;
    std::string regularPath_ = kDefaultRegularPath;
    std::string boldPath_ = kDefaultBoldPath;
    std::map<std::pair<FontStyle, int>, std::unique_ptr<Font>> fonts_;
};

}  // namespace Tamberlo::Engine
