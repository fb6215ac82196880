#pragma once

#include <string>
#include <string_view>

#include <SDL_ttf.h>
#include <glm/glm.hpp>

namespace Tamberlo::Engine {

/// One TrueType face opened at one size. SDL_ttf must be initialised while it lives (FontCache does).
class Font {
public:
    /// Opens path at pixelSize; an unopenable file logs an error and leaves the font invalid.
    Font(const std::string& path, int pixelSize);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// True when the face was opened.
    bool valid() const { return font_ != nullptr; }
    /// Size asked for, pixels.
    int pixelSize() const { return pixelSize_; }
    /// Distance between baselines of two lines, pixels.
    int lineSkip() const;
    /// Height of one rendered line, pixels.
    int height() const;
    /// Width and height of one line of UTF-8 text, pixels; (0, 0) for an invalid font.
    glm::ivec2 Measure(std::string_view text) const;
    /// The SDL_ttf face, null when invalid.
    TTF_Font* handle() const { return font_; }

private:
    TTF_Font* font_ = nullptr;
    int pixelSize_;
};

}  // namespace Tamberlo::Engine
