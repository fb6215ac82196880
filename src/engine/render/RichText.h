#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/TextRun.h"

namespace Tamberlo::Engine {

/// The rich-text markup of labels: `<color=#rrggbb>...</color>` (or `#rrggbbaa`), nestable. Anything
/// else that looks like a tag, a stray `</color>` and a malformed colour stay in the text as written;
/// a colour left open runs to the end.
class RichText {
public:
    /// Splits text into runs of one colour each (neighbours of equal colour merged, empty runs
    /// dropped). Untagged text takes baseColor; a tag's colour replaces the red, green and blue, and
    /// its alpha is multiplied by the base alpha.
    static std::vector<TextRun> Parse(std::string_view text, glm::vec4 baseColor = glm::vec4(1.0f));
    /// The text with the colour tags removed.
    static std::string StripTags(std::string_view text);
    /// Reads "#rrggbb" or "#rrggbbaa" (hex digits of either case); empty when malformed.
    static std::optional<glm::vec4> ParseHexColor(std::string_view hex);
};

}  // namespace Tamberlo::Engine
