#pragma once

#include <string>

#include <glm/glm.hpp>

namespace Tamberlo::Engine {

/// A stretch of text drawn in one colour.
struct TextRun {
    std::string text;       ///< UTF-8
    glm::vec4 color{1.0f};  ///< straight RGBA, 0..1

    friend bool operator==(const TextRun&, const TextRun&) = default;
};

}  // namespace Tamberlo::Engine
