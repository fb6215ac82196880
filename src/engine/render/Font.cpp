/*
 * Wraps one SDL_ttf face from opening to closing. When opening fails the handle stays null, and
 * the size queries then return zeros instead of calling the library.
 */
#include "engine/render/Font.h"

#include "engine/core/Log.h"

namespace Tamberlo::Engine {

Font::Font(const std::string& path, int pixelSize) : pixelSize_(pixelSize) {
    // SDL_ttf sizes are points at 72 dpi, which makes one point one pixel.
    font_ = TTF_OpenFont(path.c_str(), pixelSize);
    if (!font_)
        Log::Error("Could not open font '" + path + "': " + TTF_GetError());
}

Font::~Font() {
    if (font_)
        TTF_CloseFont(font_);
}

int Font::lineSkip() const {
    return font_ ? TTF_FontLineSkip(font_) : 0;
}

int Font::height() const {
    return font_ ? TTF_FontHeight(font_) : 0;
}

glm::ivec2 Font::Measure(std::string_view text) const {
    // Empty text has no width but keeps the line height.
    if (!font_ || text.empty())
        return {0, font_ ? TTF_FontHeight(font_) : 0};
    // SDL_ttf expects a terminating null, which a string_view does not guarantee.
    const std::string copy(text);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font_, copy.c_str(), &w, &h) != 0)
        return {0, 0};
    return {w, h};
}

}  // namespace Tamberlo::Engine
