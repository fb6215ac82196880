/*
 * Splits text with colour tags into runs of one colour each. Parse scans for '<' and keeps a stack
 * of colours whose top applies to the text being read; plainStart marks where text not yet emitted
 * begins. Each accepted tag first flushes that text through Append, then changes the stack.
 * Anything that is not a valid tag stays in the text as written.
 */
#include "engine/render/RichText.h"

namespace Tamberlo::Engine {
namespace {

constexpr std::string_view kOpen = "<color=";
constexpr std::string_view kClose = "</color>";

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Joins text to the previous run when the colour is the same, so two neighbouring red tags around
// "a" and "b" give one run "ab". Empty pieces, as between adjacent tags, add no run.
void Append(std::vector<TextRun>& runs, std::string_view text, glm::vec4 color) {
    if (text.empty())
        return;
    if (!runs.empty() && runs.back().color == color) {
        runs.back().text.append(text);
    } else {
        runs.push_back({std::string(text), color});
    }
}

}  // namespace

std::optional<glm::vec4> RichText::ParseHexColor(std::string_view hex) {
    if ((hex.size() != 7 && hex.size() != 9) || hex[0] != '#')
        return std::nullopt;
    // Alpha starts at 1 and keeps that value for the six-digit form.
    float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (std::size_t i = 1, c = 0; i < hex.size(); i += 2, ++c) {
        const int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        channels[c] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return glm::vec4(channels[0], channels[1], channels[2], channels[3]);
}

std::vector<TextRun> RichText::Parse(std::string_view text, glm::vec4 baseColor) {
    std::vector<TextRun> runs;
    std::vector<glm::vec4> stack{baseColor};
    std::size_t plainStart = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        const std::string_view rest = text.substr(i);
        // The base colour is never popped, so stack.back() is always valid; a closing tag with
        // nothing open is kept as plain text.
        if (rest.starts_with(kClose) && stack.size() > 1) {
            Append(runs, text.substr(plainStart, i - plainStart), stack.back());
            stack.pop_back();
            i += kClose.size();
            plainStart = i;
            continue;
        }
        if (rest.starts_with(kOpen)) {
            const std::size_t end = rest.find('>');
            if (end != std::string_view::npos) {
                if (auto color = ParseHexColor(rest.substr(kOpen.size(), end - kOpen.size()))) {
                    Append(runs, text.substr(plainStart, i - plainStart), stack.back());
                    // Alpha is scaled by the base colour's, not the enclosing tag's, so nested
                    // tags do not fade further: #ff000080 over base alpha 0.5 gives about 0.25.
                    stack.push_back(glm::vec4(color->r, color->g, color->b, color->a * baseColor.a));
                    i += end + 1;
                    plainStart = i;
                    continue;
                }
            }
        }
        ++i;
    }
    // Emits the tail; a tag left open colours everything up to the end.
    Append(runs, text.substr(plainStart), stack.back());
    return runs;
}

std::string RichText::StripTags(std::string_view text) {
    std::string out;
    for (const TextRun& run : Parse(text)) out += run.text;
    return out;
}

}  // namespace Tamberlo::Engine
