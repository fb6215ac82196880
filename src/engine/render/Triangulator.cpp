/*
 * Cuts a polygon into triangles by removing one corner at a time from a ring of indices. EarClip
 * takes the winding from SignedArea2, builds a counter-clockwise ring without repeated neighbours,
 * and clips corners whose triangle holds no other ring point until three are left. Cross is the
 * sign test beneath both the clipping and IsSimple. EarClip does not call IsSimple; on an outline
 * where it finds no ear it gives up with an empty result.
 */
#include "engine/render/Triangulator.h"

#include <algorithm>
#include <cmath>

namespace Tamberlo::Engine {
namespace {

// Twice the signed area of abc: positive for a left turn with y up, zero when the points are
// collinear. (0,0), (1,0), (0,1) gives 1.
float Cross(glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Inside or on the edge of the counter-clockwise triangle abc.
bool InTriangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    return Cross(a, b, p) >= 0.0f && Cross(b, c, p) >= 0.0f && Cross(c, a, p) >= 0.0f;
}

// Closed segments ab and cd share a point.
bool SegmentsMeet(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d) {
    const float d1 = Cross(c, d, a), d2 = Cross(c, d, b), d3 = Cross(a, b, c), d4 = Cross(a, b, d);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
        return true;
    // Called only once r is known to lie on the line through p and q, so a bounding box test is
    // enough.
    const auto onSegment = [](glm::vec2 p, glm::vec2 q, glm::vec2 r) {
        return std::min(p.x, q.x) <= r.x && r.x <= std::max(p.x, q.x) && std::min(p.y, q.y) <= r.y &&
               r.y <= std::max(p.y, q.y);
    };
    return (d1 == 0 && onSegment(c, d, a)) || (d2 == 0 && onSegment(c, d, b)) ||
           (d3 == 0 && onSegment(a, b, c)) || (d4 == 0 && onSegment(a, b, d));
}

}  // namespace

bool Triangulator::IsSimple(std::span<const glm::vec2> polygon) {
    const std::size_t n = polygon.size();
    if (n < 3)
        return false;
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = i + 1; j < n; ++j) {
            // Neighbouring edges share a corner and would always count as meeting; the second test
            // covers the last edge and the first. In a triangle every pair is skipped, so it
            // passes even when flat.
            if (j == i + 1 || (i == 0 && j == n - 1))
                continue;
            if (SegmentsMeet(polygon[i], polygon[(i + 1) % n], polygon[j], polygon[(j + 1) % n]))
                return false;
        }
    }
    return true;
}

float Triangulator::SignedArea2(std::span<const glm::vec2> polygon) {
    float area = 0.0f;
    for (std::size_t i = 0, n = polygon.size(); i < n; ++i) {
        const glm::vec2 a = polygon[i], b = polygon[(i + 1) % n];
        area += a.x * b.y - b.x * a.y;
    }
    return area;
}

std::vector<int> Triangulator::EarClip(std::span<const glm::vec2> polygon) {
    std::vector<int> out;
    const float area = SignedArea2(polygon);
    // A NaN or infinite coordinate reaches the area, so this one test rejects it before any
    // comparison relies on it.
    if (polygon.size() < 3 || !std::isfinite(area) || area == 0.0f)
        return out;
    const bool ccw = area > 0.0f;

    // Work on a counter-clockwise ring; the output is flipped back to the input winding.
    std::vector<int> ring;
    ring.reserve(polygon.size());
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        // A clockwise polygon is walked backwards, while the ring still holds indices into the
        // caller's order.
        const int index = ccw ? static_cast<int>(i) : static_cast<int>(polygon.size() - 1 - i);
        if (!ring.empty() && polygon[ring.back()] == polygon[index])
            continue;
        ring.push_back(index);
    }
    if (ring.size() > 1 && polygon[ring.front()] == polygon[ring.back()])
        ring.pop_back();
    out.reserve((polygon.size() - 2) * 3);

    // Swapping the last two corners reverses the triangle's winding.
    const auto emit = [&](int a, int b, int c) {
        if (ccw) {
            out.insert(out.end(), {a, b, c});
        } else {
            out.insert(out.end(), {a, c, b});
        }
    };

    // Counts the corners passed over since the ring last shrank, and every removal resets it.
    // Giving up also discards the triangles already emitted.
    std::size_t guard = 0;
    std::size_t i = 0;
    while (ring.size() > 3) {
        const std::size_t n = ring.size();
        const int ia = ring[(i + n - 1) % n], ib = ring[i % n], ic = ring[(i + 1) % n];
        const glm::vec2 a = polygon[ia], b = polygon[ib], c = polygon[ic];
        const float turn = Cross(a, b, c);
        bool ear = false;
        // i may equal the new ring size after this erase, which is why the ring is indexed modulo
        // n.
        if (turn == 0.0f) {
            // A collinear corner adds no area; removing it keeps the outline the same.
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i % n));
            guard = 0;
            continue;
        }
        if (turn > 0.0f) {
            ear = true;
            for (std::size_t k = 0; k < n && ear; ++k) {
                const int ip = ring[k];
                if (ip == ia || ip == ib || ip == ic)
                    continue;
                const glm::vec2 p = polygon[ip];
                // A different index at the same position as a corner, as where the outline touches
                // itself, would count as inside and block a valid ear.
                if (p == a || p == b || p == c)
                    continue;
                if (InTriangle(p, a, b, c))
                    ear = false;
            }
        }
        if (ear) {
            // For a convex counter-clockwise square the first ear is 3, 0, 1; corner 0 goes and
            // the remaining ring 1, 2, 3 is the second triangle.
            emit(ia, ib, ic);
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i % n));
            guard = 0;
            if (i >= ring.size())
                i = 0;
            continue;
        }
        i = (i + 1) % n;
        // No ear in a whole lap means the input was not simple; stop rather than loop forever.
        if (++guard > n)
            return {};
    }
    // A collinear remainder has no area and adds no triangle.
    if (ring.size() == 3 && Cross(polygon[ring[0]], polygon[ring[1]], polygon[ring[2]]) != 0.0f)
        emit(ring[0], ring[1], ring[2]);
    return out;
}

}  // namespace Tamberlo::Engine
