#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include <glm/glm.hpp>

#include "engine/render/FontCache.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RgbaImage.h"
#include "engine/render/TextureInfo.h"

namespace Tamberlo::Engine {

/// Lays out and draws rich text (RichText markup) in the interface font, and keeps the textures of
/// recent texts by (text, size, colour, style, wrap width). The colour's alpha is not part of the
/// texture: it is applied when drawing, so fading a label makes no new textures.
class TextRenderer {
public:
    /// Frames a text texture may go undrawn before EndFrame frees it.
    static constexpr int kUnusedFrames = 120;
    /// Frames a text texture may go undrawn while the same text is drawn at another size.
    static constexpr int kSupersededFrames = 2;

    /// Draws with fonts from fonts on backend; both must outlive it.
    TextRenderer(FontCache& fonts, RenderBackend& backend) : fonts_(fonts), backend_(backend) {}
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    /// Size of the laid-out text, pixels. Lines break at '\n' and, when maxWidth > 0, between
    /// words that would pass maxWidth pixels (a longer word stands alone on its line).
    glm::ivec2 Measure(std::string_view richText, int pixelSize, FontStyle style = FontStyle::Regular,
                       int maxWidth = 0);
    /// The text drawn into pixels; untagged text takes color's red, green and blue, alpha is left
    /// to the draw. Empty for empty text or a missing font.
    RgbaImage RenderImage(std::string_view richText, int pixelSize, glm::vec3 color,
                          FontStyle style = FontStyle::Regular, int maxWidth = 0);
    /// The cached texture of a text (made on first use); handle 0 when there is nothing to draw.
    TextureInfo Texture(std::string_view richText, int pixelSize, glm::vec3 color,
                        FontStyle style = FontStyle::Regular, int maxWidth = 0);
    /// Draws a text with its top-left corner at topLeft (target pixels), alpha from color.
    void Draw(std::string_view richText, int pixelSize, glm::vec4 color, glm::vec2 topLeft,
              FontStyle style = FontStyle::Regular, int maxWidth = 0);

    /// Ends a frame: frees the textures of texts not drawn for kUnusedFrames, and those not drawn
    /// for kSupersededFrames while their text was drawn this frame at another size; then ends the
    /// frame of the font cache.
    void EndFrame();
    /// Frees every texture.
    void Clear();
    /// Text textures held.
    int size() const { return static_cast<int>(entries_.size()); }

private:
    using Key = std::tuple<std::string, int, std::uint32_t, FontStyle, int>;
    using KeyView = std::tuple<std::string_view, int, std::uint32_t, FontStyle, int>;
    // Orders keys and views of keys alike, so a lookup needs no string built.
    struct KeyLess {
        using is_transparent = void;
        static KeyView View(const KeyView& key) { return key; }
        static KeyView View(const Key& key) {
            return {std::get<0>(key), std::get<1>(key), std::get<2>(key), std::get<3>(key), std::get<4>(key)};
        }
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            return View(a) < View(b);
        }
    };
    struct Entry {
        TextureInfo texture;
        std::int64_t lastUsedFrame = 0;
    };

    FontCache& fonts_;
    RenderBackend& backend_;
    std::map<Key, Entry, KeyLess> entries_;
    std::uint32_t generation_ = 0;
    bool generationKnown_ = false;
    std::int64_t frame_ = 0;
};

}  // namespace Tamberlo::Engine
