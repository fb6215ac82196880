/*
 * Reads the alpha bytes of a texture and turns them into the rectangles worth drawing. Of trims
 * the transparent sides, cuts what is left into columns and gives each row of a column a Kind
 * through RowKind. Each row's Kind is then combined with those of its two neighbours, because
 * filtering mixes adjacent rows, and runs of equal results become pieces. Pieces that line up
 * across columns are joined at the end, so a plain opaque image shrinks back to one piece, which
 * whole recognises.
 */
#include "engine/render/TextureCoverage.h"

#include <algorithm>

namespace Tamberlo::Engine {
namespace {

enum class Kind : std::uint8_t { Empty, Opaque, Mixed };

// Empty beside Opaque gives Mixed too: a sample filtered across that border is partly transparent
// and needs blending.
Kind Combine(Kind a, Kind b) {
    return a == b ? a : Kind::Mixed;
}

// What the texels of row y between columns first and last (both included) hold.
Kind RowKind(std::span<const std::uint8_t> rgba, int width, int y, int first, int last) {
    bool anyShown = false, allOpaque = true;
    const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    for (int x = first; x <= last; ++x) {
        const std::uint8_t alpha = rgba[(row + static_cast<std::size_t>(x)) * 4u + 3u];
        anyShown = anyShown || alpha != 0;
        allOpaque = allOpaque && alpha == 255;
        // One shown texel and one not fully opaque settle the answer, so the rest of the row need
        // not be read.
        if (anyShown && !allOpaque)
            return Kind::Mixed;
    }
    return allOpaque ? Kind::Opaque : Kind::Empty;
}

}  // namespace

TextureCoverage TextureCoverage::Of(glm::ivec2 size, std::span<const std::uint8_t> rgba) {
    TextureCoverage coverage;
    if (size.x <= 0 || size.y <= 0)
        return coverage;
    coverage.size_ = size;
    const int width = size.x, height = size.y;
    if (rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u) {
        coverage.pieces_.push_back({0, 0, width, height, false});
        return coverage;
    }
    // Transparent columns at the sides are left out first; a sample a texel beside the first and
    // last shown columns still reads them.
    int firstShown = width, lastShown = -1;
    // The bounds only widen from row to row, so each row is searched just outside the columns
    // already known to be shown. A fully transparent image leaves lastShown at -1.
    for (int y = 0; y < height; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        for (int x = 0; x < firstShown; ++x)
            if (rgba[(row + static_cast<std::size_t>(x)) * 4u + 3u] != 0) {
                firstShown = x;
                break;
            }
        for (int x = width - 1; x > lastShown; --x)
            if (rgba[(row + static_cast<std::size_t>(x)) * 4u + 3u] != 0) {
                lastShown = x;
                break;
            }
    }
    if (lastShown < 0)
        return coverage;
    // The right edge is exclusive, hence + 2 for a margin of one texel: shown columns 10 to 19 of
    // a texture 100 wide give the span 9 to 21.
    const int spanLeft = std::max(firstShown - 1, 0), spanRight = std::min(lastShown + 2, width);
    const int span = spanRight - spanLeft;
    const int columns = std::clamp(span / kMinColumnWidth, 1, kMaxColumns);
    std::vector<Kind> rows(static_cast<std::size_t>(height));
    std::vector<Piece> column;
    std::vector<Piece> pieces;
    for (int c = 0; c < columns; ++c) {
        // Both edges come from the same formula, so a column starts exactly where the last one
        // ended, with no gap or overlap. A span of 170 makes three columns, cut at 0, 56, 113 and
        // 170. The product is taken in 64 bits to keep it from overflowing.
        const int left = spanLeft + static_cast<int>(static_cast<std::int64_t>(c) * span / columns);
        const int right = spanLeft + static_cast<int>(static_cast<std::int64_t>(c + 1) * span / columns);
        // A sample inside [left, right) reads texels from left - 1 to right (edges clamped).
        const int firstRead = std::max(left - 1, 0), lastRead = std::min(right, width - 1);
        for (int y = 0; y < height; ++y) rows[static_cast<std::size_t>(y)] = RowKind(rgba, width, y, firstRead, lastRead);
        // A sample in row y can reach the row above or below. With rows Empty, Opaque, Opaque,
        // Opaque, Empty only the middle one stays Opaque; the other four turn Mixed, so the pieces
        // are 0 to 2 blended, 2 to 3 opaque and 3 to 5 blended.
        const auto sampled = [&](int y) {
            const auto at = [&](int r) { return rows[static_cast<std::size_t>(std::clamp(r, 0, height - 1))]; };
            return Combine(Combine(at(y - 1), at(y)), at(y + 1));
        };
        column.clear();
        int shownTop = -1, shownBottom = -1;
        for (int y = 0; y < height;) {
            const Kind kind = sampled(y);
            int end = y + 1;
            while (end < height && sampled(end) == kind) ++end;
            if (kind != Kind::Empty) {
                column.push_back({left, y, right, end, kind == Kind::Opaque});
                if (shownTop < 0)
                    shownTop = y;
                shownBottom = end;
            }
            y = end;
        }
        // The single piece also spans any empty rows between the runs, so it must be marked as
        // blended.
        if (static_cast<int>(column.size()) > kMaxPiecesPerColumn) {
            column.clear();
            column.push_back({left, shownTop, right, shownBottom, false});
        }
        for (const Piece& piece : column) {
            // Runs of the same rows in neighbouring columns (a fully opaque bottom, say) join up.
            auto joined = std::find_if(pieces.begin(), pieces.end(), [&](const Piece& p) {
                return p.right == piece.left && p.top == piece.top && p.bottom == piece.bottom && p.opaque == piece.opaque;
            });
            if (joined != pieces.end())
                joined->right = piece.right;
            else
                pieces.push_back(piece);
        }
    }
    coverage.pieces_ = std::move(pieces);
    return coverage;
}

bool TextureCoverage::whole() const {
    // The piece is compared using its own opaque flag, so only its rectangle decides.
    return pieces_.size() == 1 && pieces_.front() == Piece{0, 0, size_.x, size_.y, pieces_.front().opaque};
}

}  // namespace Tamberlo::Engine
