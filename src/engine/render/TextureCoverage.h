#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <glm/glm.hpp>

namespace Tamberlo::Engine {

/// Which parts of an RGBA texture change the target when drawn with linear filtering (every sample
/// reads the 2x2 texels around it, edges clamped): rectangles of texels outside which every sample
/// is fully transparent, each marked opaque when every sample inside it reads only fully opaque
/// texels. Drawing the pieces alone, the opaque ones without blending, gives the pixels of drawing
/// the whole texture blended.
class TextureCoverage {
public:
    /// Narrowest column of texels the texture is cut into, texels.
    static constexpr int kMinColumnWidth = 48;
    /// Most columns the texture is cut into.
    static constexpr int kMaxColumns = 32;
    /// Most pieces one column may keep; a busier column is drawn as one blended piece.
    static constexpr int kMaxPiecesPerColumn = 6;

    /// A rectangle of texels: left and top edges included, right and bottom excluded.
    struct Piece {
        int left = 0;         ///< texels
        int top = 0;          ///< texels
        int right = 0;        ///< texels
        int bottom = 0;       ///< texels
        bool opaque = false;  ///< every sample inside reads fully opaque texels only

        friend bool operator==(const Piece&, const Piece&) = default;
    };

    /// Nothing to draw (the coverage of an empty texture).
    TextureCoverage() = default;
    /// The coverage of a texture of size texels given as straight RGBA bytes, rows top to bottom;
    /// bytes of the wrong length give a single blended piece over the whole texture.
    static TextureCoverage Of(glm::ivec2 size, std::span<const std::uint8_t> rgba);

    /// The pieces, left to right by column and top to bottom within one; they do not overlap.
    const std::vector<Piece>& pieces() const { return pieces_; }
    /// True when one piece covers the whole texture: cutting it up saves nothing.
    bool whole() const;
    /// True when every texel is fully opaque.
    bool opaque() const { return whole() && pieces_.front().opaque; }

private:
    std::vector<Piece> pieces_;
    glm::ivec2 size_{0};
};

}  // namespace Tamberlo::Engine
