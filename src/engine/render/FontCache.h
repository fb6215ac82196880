#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/render/Font.h"
#include "engine/render/FontStyle.h"

namespace Tamberlo::Engine {

/// Opens the interface fonts (DejaVu Sans regular and bold by default) at each size asked for and
/// keeps them while they are used: a face unused for kUnusedFrames frames is closed at EndFrame and
/// opened again when next asked for. Holds SDL_ttf initialised while it lives.
class FontCache {
public:
    /// Where the regular face is read from unless changed.
    static constexpr const char* kDefaultRegularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    /// Where the bold face is read from unless changed.
    static constexpr const char* kDefaultBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    /// Sizes are clamped to 1..kMaxPixelSize.
    static constexpr int kMaxPixelSize = 512;
    /// Frames an open face may go unused before EndFrame closes it.
    static constexpr int kUnusedFrames = 4;

    FontCache();
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    /// The face of style at pixelSize, opened on first use; null when it cannot be opened (the
    /// error is logged once per style and size). The pointer is good until the next EndFrame.
    Font* Get(FontStyle style, int pixelSize);
    /// Ends a frame: closes the faces not asked for during the last kUnusedFrames frames.
    void EndFrame();
    /// Faces held open.
    int openCount() const;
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
    struct Entry {
        std::unique_ptr<Font> font;
        std::int64_t lastUsedFrame = 0;
    };
    std::map<std::pair<FontStyle, int>, Entry> fonts_;
    std::int64_t frame_ = 0;
};

}  // namespace Tamberlo::Engine
