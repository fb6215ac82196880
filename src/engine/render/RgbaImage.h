#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace Tamberlo::Engine {

/// A block of 8-bit RGBA pixels with straight (not premultiplied) alpha, rows top to bottom.
class RgbaImage {
public:
    RgbaImage() = default;
    /// A transparent image of width x height pixels (negative sizes are taken as 0).
    RgbaImage(int width, int height);
    /// An image filled with one colour (components 0..255).
    static RgbaImage Filled(int width, int height, glm::u8vec4 color);

    /// Width in pixels.
    int width() const { return width_; }
    /// Height in pixels.
    int height() const { return height_; }
    /// True when the image has no pixels.
    bool empty() const { return width_ == 0 || height_ == 0; }
    /// The pixel at (x, y); (0, 0) when outside.
    glm::u8vec4 At(int x, int y) const;
    /// Writes a pixel; ignored when outside.
    void Set(int x, int y, glm::u8vec4 color);
    /// R, G, B, A bytes of every pixel, 4 * width * height of them.
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    /// The same, writable.
    std::vector<std::uint8_t>& bytes() { return bytes_; }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> bytes_;
};

}  // namespace Tamberlo::Engine
