/*
 * Cuts a polygon outline into convex, counter-clockwise pieces of at most eight vertices. Split
 * cleans the outline, rejects what is not a simple polygon with some area, and turns it
 * counter-clockwise, which the later steps rely on. A convex outline is then cut as a fan; a
 * concave one is ear-clipped into triangles that are merged back greedily. Pieces hold indices
 * into the cleaned points until the end, so shared edges are found by comparing integers. The work
 * is done in doubles and converted back to float for the result.
 */
#include "engine/physics/ConvexPartition2D.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Tamberlo::Engine {

namespace {

double Cross(glm::dvec2 a, glm::dvec2 b) { return a.x * b.y - a.y * b.x; }

// Positive for a left turn at b, negative for a right turn: (0, 0), (1, 0), (1, 1) gives 1.
double Turn(glm::dvec2 a, glm::dvec2 b, glm::dvec2 c) { return Cross(b - a, c - b); }

// Positive for counter-clockwise winding, negative for clockwise; the unit square gives 1 or -1.
// Split and IsConvex use the sign to decide whether to reverse.
double SignedArea(const std::vector<glm::dvec2>& p) {
    double area = 0.0;
    for (std::size_t i = 0; i < p.size(); ++i) area += Cross(p[i], p[(i + 1) % p.size()]);
    return area * 0.5;
}

// A turn counts as straight when the corner is within this fraction of the adjoining edge lengths;
// the physics engine drops such vertices anyway and they would break convexity tests by rounding.
constexpr double kStraightTolerance = 1e-6;

// Turn equals the product of both edge lengths and the sine of the angle between them, so this
// compares the sine with 1e-6 whatever the polygon's size. A corner that doubles straight back
// also counts as straight.
bool IsStraight(glm::dvec2 a, glm::dvec2 b, glm::dvec2 c) {
    const double scale = glm::length(b - a) * glm::length(c - b);
    return std::abs(Turn(a, b, c)) <= kStraightTolerance * scale;
}

std::vector<glm::dvec2> Clean(const std::vector<glm::vec2>& outline, double weld) {
    std::vector<glm::dvec2> points;
    for (glm::vec2 p : outline) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) throw std::invalid_argument("a point is not a finite number");
        const glm::dvec2 d(p);
        // Distance is measured from the last point kept, so a run of tiny steps is not swallowed
        // whole: it yields a new point once it has moved far enough.
        if (!points.empty() && glm::length(d - points.back()) <= weld) continue;
        points.push_back(d);
    }
    while (points.size() > 1 && glm::length(points.front() - points.back()) <= weld) points.pop_back();
    // Taking out a corner changes the angle at its neighbours, so passes repeat until one removes
    // nothing or fewer than three points are left.
    bool removed = true;
    while (removed && points.size() >= 3) {
        removed = false;
        for (std::size_t i = 0; i < points.size() && points.size() >= 3; ++i) {
            const std::size_t n = points.size();
            if (IsStraight(points[(i + n - 1) % n], points[i], points[(i + 1) % n])) {
                points.erase(points.begin() + static_cast<std::ptrdiff_t>(i));
                removed = true;
            }
        }
    }
    return points;
}

bool SegmentsCross(glm::dvec2 a, glm::dvec2 b, glm::dvec2 c, glm::dvec2 d) {
    const double d1 = Cross(b - a, c - a), d2 = Cross(b - a, d - a);
    const double d3 = Cross(d - c, a - c), d4 = Cross(d - c, b - c);
    // Opposite signs on both lines mean a proper crossing; the zero cases below catch an endpoint
    // or overlap lying on the other segment.
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return true;
    const auto onSegment = [](glm::dvec2 p, glm::dvec2 q, glm::dvec2 r) {
        return std::min(p.x, q.x) <= r.x && r.x <= std::max(p.x, q.x) && std::min(p.y, q.y) <= r.y &&
               r.y <= std::max(p.y, q.y);
    };
    return (d1 == 0 && onSegment(a, b, c)) || (d2 == 0 && onSegment(a, b, d)) || (d3 == 0 && onSegment(c, d, a)) ||
           (d4 == 0 && onSegment(c, d, b));
}

bool IsSimple(const std::vector<glm::dvec2>& p) {
    const std::size_t n = p.size();
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j) {
            const bool adjacent = j == i + 1 || (i == 0 && j == n - 1);
            // Neighbouring edges share a vertex and would be reported as touching.
            if (adjacent) continue;
            if (SegmentsCross(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n])) return false;
        }
    return true;
}

bool ConvexCcw(const std::vector<glm::dvec2>& p) {
    const std::size_t n = p.size();
    for (std::size_t i = 0; i < n; ++i) {
        const glm::dvec2 a = p[(i + n - 1) % n], b = p[i], c = p[(i + 1) % n];
        if (Turn(a, b, c) < 0.0 && !IsStraight(a, b, c)) return false;
    }
    return true;
}

bool InsideTriangle(glm::dvec2 p, glm::dvec2 a, glm::dvec2 b, glm::dvec2 c) {
    // Points on an edge count as inside, so an ear whose border touches another vertex is not cut.
    return Cross(b - a, p - a) >= 0.0 && Cross(c - b, p - b) >= 0.0 && Cross(a - c, p - c) >= 0.0;
}

using Piece = std::vector<std::size_t>;

// Cuts one ear per pass, so n points give n - 2 triangles: five points give three. Needs
// counter-clockwise input, since a corner that does not turn left is passed over.
std::vector<Piece> EarClip(const std::vector<glm::dvec2>& p) {
    std::vector<std::size_t> ring(p.size());
    for (std::size_t i = 0; i < ring.size(); ++i) ring[i] = i;
    std::vector<Piece> triangles;
    while (ring.size() > 3) {
        bool clipped = false;
        const std::size_t n = ring.size();
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t ia = ring[(i + n - 1) % n], ib = ring[i], ic = ring[(i + 1) % n];
            if (Turn(p[ia], p[ib], p[ic]) <= 0.0) continue;
            bool blocked = false;
            for (std::size_t k : ring) {
                if (k == ia || k == ib || k == ic) continue;
                if (p[k] == p[ia] || p[k] == p[ib] || p[k] == p[ic]) continue;
                if (InsideTriangle(p[k], p[ia], p[ib], p[ic])) {
                    blocked = true;
                    break;
                }
            }
            if (blocked) continue;
            triangles.push_back({ia, ib, ic});
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            // The ring has shrunk, so the scan starts again with a fresh size.
            break;
        }
        if (!clipped) throw std::invalid_argument("the outline could not be split into convex pieces");
    }
    triangles.push_back(ring);
    return triangles;
}

std::vector<glm::dvec2> PointsOf(const Piece& piece, const std::vector<glm::dvec2>& p) {
    std::vector<glm::dvec2> out;
    for (std::size_t i : piece) out.push_back(p[i]);
    return out;
}

Piece DropStraight(Piece piece, const std::vector<glm::dvec2>& p) {
    bool removed = true;
    while (removed && piece.size() > 3) {
        removed = false;
        for (std::size_t i = 0; i < piece.size(); ++i) {
            const std::size_t n = piece.size();
            if (IsStraight(p[piece[(i + n - 1) % n]], p[piece[i]], p[piece[(i + 1) % n]])) {
                piece.erase(piece.begin() + static_cast<std::ptrdiff_t>(i));
                removed = true;
                break;
            }
        }
    }
    return piece;
}

// Joins two pieces across an edge they share (a->b in `first`, b->a in `second`), or returns an
// empty piece when they share none.
Piece Join(const Piece& first, const Piece& second) {
    const std::size_t n = first.size(), m = second.size();
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t a = first[i], b = first[(i + 1) % n];
        for (std::size_t j = 0; j < m; ++j) {
            if (second[j] != b || second[(j + 1) % m] != a) continue;
            // Joining {0, 1, 2} and {0, 2, 3} across 2->0 gives {0, 1, 2, 3}: n + m - 2 vertices,
            // still counter-clockwise.
            Piece joined;
            for (std::size_t k = 0; k < n; ++k) joined.push_back(first[(i + 1 + k) % n]);  // b .. a
            for (std::size_t k = 2; k < m; ++k) joined.push_back(second[(j + k) % m]);     // after a .. before b
            return joined;
        }
    }
    return {};
}

// Greedily merges neighbouring triangles while the result stays convex and small enough, so a
// concave outline becomes a few solid pieces rather than many slivers.
std::vector<Piece> Merge(std::vector<Piece> pieces, const std::vector<glm::dvec2>& p) {
    bool merged = true;
    while (merged) {
        merged = false;
        for (std::size_t i = 0; i < pieces.size() && !merged; ++i)
            for (std::size_t j = i + 1; j < pieces.size() && !merged; ++j) {
                Piece joined = Join(pieces[i], pieces[j]);
                if (joined.empty()) continue;
                // Straight corners go first, so a joint that adds no real corner does not count
                // towards the vertex limit.
                joined = DropStraight(joined, p);
                if (joined.size() > static_cast<std::size_t>(ConvexPartition2D::kMaxVertices)) continue;
                if (!ConvexCcw(PointsOf(joined, p))) continue;
                pieces[i] = std::move(joined);
                pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(j));
                merged = true;
            }
    }
    return pieces;
}

std::vector<Piece> FanSplit(std::size_t count) {
    std::vector<Piece> pieces;
    // Vertex 0 belongs to each piece and neighbours share one more, so the step is 6: ten points
    // give {0, 1..7} and {0, 7, 8, 9}.
    const std::size_t step = ConvexPartition2D::kMaxVertices - 2;
    for (std::size_t start = 1; start + 1 < count; start += step) {
        Piece piece{0};
        for (std::size_t k = start; k <= std::min(start + step, count - 1); ++k) piece.push_back(k);
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

}  // namespace

bool ConvexPartition2D::IsConvex(const std::vector<glm::vec2>& outline) {
    std::vector<glm::dvec2> p;
    try {
        // Weld distance 0 drops exact repeats only.
        p = Clean(outline, 0.0);
    } catch (const std::invalid_argument&) {
        return false;
    }
    if (p.size() < 3) return false;
    if (SignedArea(p) < 0.0) std::reverse(p.begin(), p.end());
    // Turning left at each corner is not enough: a five-pointed star drawn in one stroke does so
    // too, and IsSimple rejects it.
    return ConvexCcw(p) && IsSimple(p);
}

std::vector<std::vector<glm::vec2>> ConvexPartition2D::Split(const std::vector<glm::vec2>& outline, float weldDistance) {
    std::vector<glm::dvec2> p = Clean(outline, weldDistance);
    if (p.size() < 3) throw std::invalid_argument("fewer than three distinct points");
    if (!IsSimple(p)) throw std::invalid_argument("edges of the outline cross each other");
    const double area = SignedArea(p);
    // With a weld distance of 0.005 the area must exceed 0.000025.
    if (std::abs(area) <= static_cast<double>(weldDistance) * weldDistance) throw std::invalid_argument("the outline has no area");
    if (area < 0.0) std::reverse(p.begin(), p.end());
    const std::vector<Piece> pieces = ConvexCcw(p) ? FanSplit(p.size()) : Merge(EarClip(p), p);
    std::vector<std::vector<glm::vec2>> out;
    for (const Piece& piece : pieces) {
        std::vector<glm::vec2> points;
        for (std::size_t i : piece) points.emplace_back(p[i]);
        out.push_back(std::move(points));
    }
    return out;
}

}  // namespace Tamberlo::Engine
