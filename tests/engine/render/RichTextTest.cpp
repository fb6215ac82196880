/*
 * Checks how text with colour tags is split into runs of one colour, and how the tags are
 * stripped. Well-formed hex tags are consumed, while anything else in angle brackets stays in the
 * text as it was written. Parsing takes a base colour, which fills text outside the tags and
 * scales the alpha of tagged text.
 */
#include "engine/render/RichText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tamberlo::Engine {
namespace {

// White, so that a tag of #ffffff gives exactly the base colour and its text must merge with its
// neighbours.
const glm::vec4 kBase{1.0f, 1.0f, 1.0f, 1.0f};
const glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};
const glm::vec4 kGreen{0.0f, 1.0f, 0.0f, 1.0f};
const glm::vec4 kBlue{0.0f, 0.0f, 1.0f, 1.0f};

struct Case {
    const char* name;
    std::string input;
    std::vector<TextRun> expected;
};

// Neighbouring runs never share a colour and no run is empty. A closing tag returns to the
// enclosing colour, so the nested case goes red, blue, red, base.
TEST(RichTextTest, ParsesColourTags) {
    const Case cases[] = {
        {"plain", "Hello", {{"Hello", kBase}}},
        {"empty", "", {}},
        {"one tag", "a<color=#ff0000>b</color>c", {{"a", kBase}, {"b", kRed}, {"c", kBase}}},
        {"upper-case hex", "<color=#00FF00>go</color>", {{"go", kGreen}}},
        {"nested",
         "<color=#ff0000>r<color=#0000ff>b</color>r</color>w",
         {{"r", kRed}, {"b", kBlue}, {"r", kRed}, {"w", kBase}}},
        {"same colour merges", "<color=#ff0000>a</color><color=#ff0000>b</color>", {{"ab", kRed}}},
        {"base-coloured tag merges", "x<color=#ffffff>y</color>z", {{"xyz", kBase}}},
        {"unknown tag stays", "<b>bold</b>", {{"<b>bold</b>", kBase}}},
        {"stray close stays", "a</color>b", {{"a</color>b", kBase}}},
        {"bad hex stays", "<color=#zz0000>x</color>", {{"<color=#zz0000>x</color>", kBase}}},
        {"short hex stays", "<color=#f00>x</color>", {{"<color=#f00>x</color>", kBase}}},
        {"named colour stays", "<color=red>x</color>", {{"<color=red>x</color>", kBase}}},
        {"unterminated tag stays", "a<color=#ff0000", {{"a<color=#ff0000", kBase}}},
        {"open colour runs to the end", "a<color=#0000ff>b", {{"a", kBase}, {"b", kBlue}}},
        {"empty span dropped", "<color=#ff0000></color>x", {{"x", kBase}}},
        {"lone angle brackets", "1 < 2 > 0", {{"1 < 2 > 0", kBase}}},
        {"alpha digits", "<color=#ff000080>h</color>", {{"h", {1.0f, 0.0f, 0.0f, 128.0f / 255.0f}}}},
        {"utf-8 kept", "<color=#ff0000>é</color>ß", {{"é", kRed}, {"ß", kBase}}},
        {"extra close after nesting", "<color=#ff0000>a</color></color>", {{"a", kRed}, {"</color>", kBase}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RichText::Parse(c.input, kBase), c.expected) << c.name;
    }
}

// A six-digit tag has alpha 1, so the base alpha of 0.5 gives 1 * 0.5 = 0.5; the tag's red, green
// and blue replace those of the base.
TEST(RichTextTest, TagAlphaIsScaledByTheBaseAlphaAndBaseColourFillsUntaggedText) {
    const glm::vec4 base{0.2f, 0.4f, 0.6f, 0.5f};
    const auto runs = RichText::Parse("x<color=#ff0000>y</color>", base);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].color, base);
    EXPECT_EQ(runs[1].color, glm::vec4(1.0f, 0.0f, 0.0f, 0.5f));
}

TEST(RichTextTest, StripTagsKeepsWhatIsNotMarkup) {
    EXPECT_EQ(RichText::StripTags("Coins: <color=#ffcc00>120</color> <i>"), "Coins: 120 <i>");
}

}  // namespace
}  // namespace Tamberlo::Engine
