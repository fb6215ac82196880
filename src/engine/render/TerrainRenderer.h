#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Renderer.h"

namespace Tamberlo::Engine {

/// Draws a ground profile as a filled body reaching down below it, with a band of another colour
/// (grass, road) along the top. The mesh is rebuilt when the profile or the sizes change.
class TerrainRenderer : public Renderer {
public:
    /// The top of the ground in local units, usually left to right.
    std::vector<glm::vec2> points;
    /// How far the fill reaches below the profile's lowest point, local units.
    float bottomDepth = 20.0f;
    /// Colour of the body (straight RGBA, 0..1).
    glm::vec4 fillColor{0.45f, 0.30f, 0.18f, 1.0f};
    /// Width of the band along the top, local units, centred on the profile; 0 draws none.
    float edgeWidth = 0.3f;
    /// Colour of the band.
    glm::vec4 edgeColor{0.30f, 0.65f, 0.20f, 1.0f};

    /// The world box of the body and the band.
    Bounds2D bounds() const override;
    /// Draws the body, then the band over it.
    void Render(RenderContext& context) override;

    /// The fill polygon in local units: the profile, then its bottom-right and bottom-left corners.
    const std::vector<glm::vec2>& fillOutline();
    /// Three indices into fillOutline() per fill triangle.
    const std::vector<int>& fillTriangles();
    /// The band's corners in local units, two per profile point (above, below).
    const std::vector<glm::vec2>& edgeStrip();

private:
    void Rebuild();
    bool Stale() const;

    std::vector<glm::vec2> builtPoints_;
    float builtDepth_ = -1.0f;
    float builtEdge_ = -1.0f;
    std::vector<glm::vec2> outline_;
    std::vector<int> triangles_;
    std::vector<glm::vec2> strip_;
    std::vector<int> stripIndices_;
    bool reportedBadOutline_ = false;
};

}  // namespace Tamberlo::Engine
