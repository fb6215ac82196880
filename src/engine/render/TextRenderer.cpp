/*
 * Lays out rich text, paints it into an image and caches the resulting textures. Texture() is the
 * centre: it looks the text up by content, size, colour, style and wrap width, and on a miss
 * paints and uploads it, or creates a texture from the size alone when the backend draws no
 * pixels. Draw() puts that texture on screen and applies the alpha there. Each lookup stamps its
 * entry with frame_, which the sweep in EndFrame() relies on, so EndFrame() belongs after the
 * frame's drawing.
 */
#include "engine/render/TextRenderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <SDL.h>

#include "engine/render/RichText.h"
#include "engine/render/TextureLifetimes.h"

namespace Tamberlo::Engine {
namespace {

struct Piece {
    std::string text;
    glm::vec4 color;
};
using Line = std::vector<Piece>;

// Text of the same colour joins the last piece, so words split by Layout() are rendered together
// in one surface.
void AddToLine(Line& line, std::string_view text, glm::vec4 color) {
    if (text.empty())
        return;
    if (!line.empty() && line.back().color == color) {
        line.back().text.append(text);
    } else {
        line.push_back({std::string(text), color});
    }
}

int LineWidth(const Font& font, const Line& line) {
    int width = 0;
    for (const Piece& piece : line) width += font.Measure(piece.text).x;
    return width;
}

// Breaks the runs into lines at '\n' and, with a wrap width, between words. A word is a stretch of
// non-space characters with the spaces that follow it; a line's trailing spaces never force a break.
std::vector<Line> Layout(const Font& font, std::string_view richText, glm::vec3 color, int maxWidth) {
    std::vector<Line> lines(1);
    int lineWidth = 0;
    for (const TextRun& run : RichText::Parse(richText, glm::vec4(color, 1.0f))) {
        std::string_view rest = run.text;
        while (!rest.empty()) {
            if (rest.front() == '\n') {
                lines.emplace_back();
                lineWidth = 0;
                rest.remove_prefix(1);
                continue;
            }
            std::size_t wordEnd = rest.find_first_of(" \n");
            if (wordEnd == std::string_view::npos)
                wordEnd = rest.size();
            std::size_t spaceEnd = rest.find_first_not_of(' ', wordEnd);
            if (spaceEnd == std::string_view::npos)
                spaceEnd = rest.size();
            // word is empty when the remaining text starts with a space; such spaces join the
            // current line without a wrap test.
            const std::string_view word = rest.substr(0, wordEnd);
            const std::string_view withSpaces = rest.substr(0, spaceEnd);
            rest.remove_prefix(spaceEnd);
            // The test leaves out the word's trailing spaces, but lineWidth includes them. With
            // words 40 wide, spaces 10 and maxWidth 100, the second word fits as 50 + 40 and
            // brings the line to 100, so the third wraps. Requiring lineWidth > 0 keeps an
            // over-long word from leaving an empty line before it; such a word is not split.
            if (maxWidth > 0 && lineWidth > 0 && !word.empty() &&
                lineWidth + font.Measure(word).x > maxWidth) {
                lines.emplace_back();
                lineWidth = 0;
            }
            AddToLine(lines.back(), withSpaces, run.color);
            lineWidth += font.Measure(withSpaces).x;
        }
    }
    return lines;
}

// Rounds in the same way as RenderImage(), so base colours that share a key also share their drawn
// bytes: (1, 0.5, 0) packs to 0xFF8000.
std::uint32_t PackRgb(glm::vec3 c) {
    const auto byte = [](float v) {
        return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return (byte(c.r) << 16) | (byte(c.g) << 8) | byte(c.b);
}

}  // namespace

// The backend must still be usable here, since Clear() hands textures back to it.
TextRenderer::~TextRenderer() {
    Clear();
}

glm::ivec2 TextRenderer::Measure(std::string_view richText, int pixelSize, FontStyle style, int maxWidth) {
    const Font* font = fonts_.Get(style, pixelSize);
    if (!font || richText.empty())
        return {0, 0};
    const std::vector<Line> lines = Layout(*font, richText, glm::vec3(1.0f), maxWidth);
    int width = 0;
    for (const Line& line : lines) width = std::max(width, LineWidth(*font, line));
    // Lines are lineSkip() apart and the last one needs its full height: three lines with a skip
    // of 20 and a height of 18 take 2 * 20 + 18 = 58.
    const int height = font->lineSkip() * (static_cast<int>(lines.size()) - 1) + font->height();
    return {width, height};
}

RgbaImage TextRenderer::RenderImage(std::string_view richText, int pixelSize, glm::vec3 color,
                                    FontStyle style, int maxWidth) {
    Font* font = fonts_.Get(style, pixelSize);
    const glm::ivec2 size = Measure(richText, pixelSize, style, maxWidth);
    // Text made only of newlines has a height but no width; it yields an empty image here.
    if (!font || size.x <= 0 || size.y <= 0)
        return {};
    RgbaImage image(size.x, size.y);
    int y = 0;
    for (const Line& line : Layout(*font, richText, color, maxWidth)) {
        int x = 0;
        for (const Piece& piece : line) {
            const auto byte = [](float v) {
                return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
            };
            // Alpha is drawn as 255 so the surface holds pure coverage; the piece's own alpha is
            // multiplied in per pixel below, where coverage 200 at 0.5 becomes 100.
            const SDL_Color fg{byte(piece.color.r), byte(piece.color.g), byte(piece.color.b), 255};
            SDL_Surface* rendered = TTF_RenderUTF8_Blended(font->handle(), piece.text.c_str(), fg);
            // The advance comes from Measure(), as in LineWidth(), and is applied even when the
            // piece could not be rendered, so later pieces keep their place.
            const int advance = font->Measure(piece.text).x;
            if (rendered) {
                // The shifts below rely on this fixed format. The first surface is freed whether
                // or not the conversion works.
                SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
                SDL_FreeSurface(rendered);
                if (surface) {
                    SDL_LockSurface(surface);
                    for (int sy = 0; sy < surface->h; ++sy) {
                        const auto* row = reinterpret_cast<const std::uint32_t*>(
                            static_cast<const std::uint8_t*>(surface->pixels) +
                            static_cast<std::ptrdiff_t>(sy) * surface->pitch);
                        for (int sx = 0; sx < surface->w; ++sx) {
                            const std::uint32_t p = row[sx];
                            const auto alpha =
                                static_cast<std::uint8_t>(std::lround((p >> 24) * piece.color.a));
                            // Neighbouring glyphs may overlap by a pixel; the stronger coverage wins.
                            if (alpha == 0 || image.At(x + sx, y + sy).a >= alpha)
                                continue;
                            image.Set(x + sx, y + sy,
                                      {static_cast<std::uint8_t>((p >> 16) & 0xFF),
                                       static_cast<std::uint8_t>((p >> 8) & 0xFF),
                                       static_cast<std::uint8_t>(p & 0xFF), alpha});
                        }
                    }
                    SDL_UnlockSurface(surface);
                    SDL_FreeSurface(surface);
                }
            }
            x += advance;
        }
        y += font->lineSkip();
    }
    return image;
}

TextureInfo TextRenderer::Texture(std::string_view richText, int pixelSize, glm::vec3 color, FontStyle style,
                                  int maxWidth) {
    const std::uint32_t generation = backend_.deviceGeneration();
    // Handles from an earlier device generation are forgotten without a DestroyTexture() call, the
    // same rule Clear() follows.
    if (!generationKnown_ || generation != generation_) {
        entries_.clear();
        generation_ = generation;
        generationKnown_ = true;
    }
    // Looked up by a view of the text: a text drawn again, as most are every frame, builds no string.
    const KeyView lookup{
        richText, std::clamp(pixelSize, 1, FontCache::kMaxPixelSize), PackRgb(color), style, std::max(maxWidth, 0)};
    // The lookup key treats zero and negative widths alike, since both mean no wrapping. It holds
    // no alpha, because Draw() applies that, so a fading label reuses one texture.
    auto it = entries_.find(lookup);
    if (it == entries_.end()) {
        Key key{std::string(richText), std::get<1>(lookup), std::get<2>(lookup), style, std::get<4>(lookup)};
        Entry entry;
        if (backend_.drawsPixels()) {
            const RgbaImage image = RenderImage(richText, pixelSize, color, style, maxWidth);
            if (!image.empty())
                entry.texture = {backend_.CreateTexture({image.width(), image.height()}, image.bytes()),
                                 {image.width(), image.height()}};
        } else {
            const glm::ivec2 size = Measure(richText, pixelSize, style, maxWidth);
            if (size.x > 0 && size.y > 0)
                entry.texture = {backend_.CreateTexture(size, {}), size};
        }
        // The entry is stored even when no texture was created, so blank text is not laid out
        // again on each call.
        it = entries_.emplace(std::move(key), entry).first;
    }
    it->second.lastUsedFrame = frame_;
    return it->second.texture;
}

void TextRenderer::Draw(std::string_view richText, int pixelSize, glm::vec4 color, glm::vec2 topLeft,
                        FontStyle style, int maxWidth) {
    const TextureInfo texture = Texture(richText, pixelSize, glm::vec3(color), style, maxWidth);
    if (texture.handle == 0)
        return;
    backend_.DrawQuad(texture.handle,
                      glm::vec4(topLeft.x, topLeft.y, static_cast<float>(texture.size.x),
                                static_cast<float>(texture.size.y)),
                      glm::vec4(1.0f, 1.0f, 1.0f, color.a));
}

void TextRenderer::EndFrame() {
    // A label scaled by an animation is drawn at a new size every frame and rarely goes back to the
    // sizes it has passed, so those are freed soon rather than all kept for kUnusedFrames. Keys
    // sort by text first, so each text's sizes (and colours and styles) are neighbours.
    TextureLifetimes::EndFrame(entries_, frame_, kUnusedFrames, kSupersededFrames, backend_,
                               [](const auto&) { return false; });
    fonts_.EndFrame();
    // Advanced after the sweep, so entries drawn in this frame still match the frame number the
    // sweep receives.
    ++frame_;
}

void TextRenderer::Clear() {
    // Handles are destroyed only while the device generation they were created under is current;
    // otherwise the entries are just dropped.
    if (generationKnown_ && backend_.deviceGeneration() == generation_)
        for (auto& [key, entry] : entries_) backend_.DestroyTexture(entry.texture.handle);
    entries_.clear();
}

}  // namespace Tamberlo::Engine
