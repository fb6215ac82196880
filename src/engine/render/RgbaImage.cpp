/*
 * Stores an image as one byte vector, four bytes per pixel and row after row; At and Set check
 * coordinates before indexing, so outside pixels never touch the vector.
 */
#include "engine/render/RgbaImage.h"

#include <algorithm>

namespace Tamberlo::Engine {

// The members are initialised in declaration order, so bytes_ can rely on the clamped sizes.
// Widening before multiplying keeps a large image from overflowing int.
RgbaImage::RgbaImage(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      bytes_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4u, 0) {}

RgbaImage RgbaImage::Filled(int width, int height, glm::u8vec4 color) {
    RgbaImage image(width, height);
    for (std::size_t i = 0; i < image.bytes_.size(); i += 4) {
        image.bytes_[i] = color.r;
        image.bytes_[i + 1] = color.g;
        image.bytes_[i + 2] = color.b;
        image.bytes_[i + 3] = color.a;
    }
    return image;
}

glm::u8vec4 RgbaImage::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return glm::u8vec4(0);
    // In an image 10 wide, pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + x) * 4u;
    return {bytes_[i], bytes_[i + 1], bytes_[i + 2], bytes_[i + 3]};
}

void RgbaImage::Set(int x, int y, glm::u8vec4 color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + x) * 4u;
    bytes_[i] = color.r;
    bytes_[i + 1] = color.g;
    bytes_[i + 2] = color.b;
    bytes_[i + 3] = color.a;
}

}  // namespace Tamberlo::Engine
