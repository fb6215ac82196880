/*
 * Tests the preference file format on its own, in memory and without touching a disk. Write() is
 * checked against exact bytes and an independent JSON parser, and Read() against hand-written,
 * damaged and oversized input. A refused read must give a reason and leave the caller's values as
 * they were. The UTF-8 check is compared with the reader, since text accepted by one and refused
 * by the other could make a saved file unreadable.
 */
#include "engine/prefs/PrefsFileFormat.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace Tamberlo::Engine {
namespace {

// Starts with a non-empty string so that a writer which appends instead of replacing fails the
// comparisons.
std::string Written(const MemoryPlayerPrefs& values) {
    std::string out = "stale bytes that Write must replace";
    PrefsFileFormat::Write(values, out);
    return out;
}

// Pins the exact bytes: no spaces, both sections present even when empty, and a final newline.
// "level" is set before "coins" but written after it, so keys come out sorted and not in order of
// insertion.
TEST(PrefsFileFormatTest, WritesTheDocumentedLayout) {
    MemoryPlayerPrefs values;
    EXPECT_EQ(Written(values), "{\"format\":1,\"ints\":{},\"strings\":{}}\n");
    values.SetInt("level", 3);
    values.SetInt("coins", -250);
    values.SetString("vehicle", "jeep");
    EXPECT_EQ(Written(values),
              "{\"format\":1,\"ints\":{\"coins\":-250,\"level\":3},\"strings\":{\"vehicle\":\"jeep\"}}\n");
}

TEST(PrefsFileFormatTest, EveryByteOfUtf8TextRoundTripsThroughAStandardParser) {
    std::string everyAscii;
    // Covers the 128 ASCII codes, including NUL, the control characters, the quote and the
    // backslash.
    for (int c = 0; c < 0x80; ++c) everyAscii.push_back(static_cast<char>(c));
    // Characters of two, three, four, three and four bytes, ending with U+10FFFF, the highest code
    // point.
    const std::string multiByte = "\xc3\xa9\xe2\x82\xac\xf0\x9f\x9a\x97\xef\xbf\xbf\xf4\x8f\xbf\xbf";
    MemoryPlayerPrefs values;
    // Each text serves once as a key and once as a value, so escaping is tested in both places.
    values.SetString(everyAscii, multiByte);
    values.SetString(multiByte, everyAscii);
    values.SetInt("min", std::numeric_limits<std::int32_t>::min());

    const std::string bytes = Written(values);
    // A separate parser comes first: a mistake shared by Write() and Read() would cancel out in a
    // plain round trip.
    const auto document = nlohmann::json::parse(bytes);
    EXPECT_EQ(document.at("strings").at(everyAscii).get<std::string>(), multiByte);
    EXPECT_EQ(document.at("strings").at(multiByte).get<std::string>(), everyAscii);

    MemoryPlayerPrefs read;
    std::string reason;
    ASSERT_TRUE(PrefsFileFormat::Read(bytes, read, reason)) << reason;
    EXPECT_EQ(read.Strings(), values.Strings());
    EXPECT_EQ(read.Ints(), values.Ints());
}

// The input starts with a byte order mark, has extra whitespace and puts the members in another
// order than the writer does. The two ints are the exact 32-bit limits, which must be accepted.
TEST(PrefsFileFormatTest, AcceptsWhatAPersonMightWriteByHand) {
    const char* bytes =
        "\xef\xbb\xbf{ \"strings\" : {\"s\":\"x\"},\n  \"ints\": {\"lo\": -2147483648, \"hi\": 2147483647, "
        "\"z\": -0},\n  \"format\": 1 }\n";
    MemoryPlayerPrefs read;
    std::string reason;
    ASSERT_TRUE(PrefsFileFormat::Read(bytes, read, reason)) << reason;
    EXPECT_EQ(read.GetInt("lo", 0), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(read.GetInt("hi", 0), std::numeric_limits<std::int32_t>::max());
    // Minus zero counts as the integer 0; the default of 9 shows that the key was really read.
    EXPECT_EQ(read.GetInt("z", 9), 0);
    EXPECT_EQ(read.GetString("s", ""), "x");
}

struct BadFile {
    const char* name;
    std::string bytes;
    // The expected start of the reason; parser messages and the size message continue after it.
    const char* reason;
};

std::vector<BadFile> BadFiles() {
    // Nesting this deep could exhaust the stack of a parser that recurses once per level. The
    // unbalanced version must fail as bad JSON and the balanced one as valid JSON of the wrong
    // shape.
    const std::string deep(200000, '[');
    // Goes from broken JSON through wrong structure to bad single values. The int limits are
    // tested one step outside: 2147483648 and -2147483649. 18446744073709551615 is the largest
    // unsigned 64-bit number and is still reported as a version; one more no longer fits an
    // integer, so the reason changes to "not an integer". The last case fills one string with
    // kMaxFileBytes characters, so the JSON around it takes the file over the limit.
    return {
        {"empty", "", "the file is empty"},
        {"only whitespace", " \n\t", "not valid JSON: "},
        {"truncated", "{\"format\":1,\"ints\":{\"coins\":25", "not valid JSON: "},
        {"not JSON", "coins=250\n", "not valid JSON: "},
        {"trailing garbage", "{\"format\":1,\"ints\":{},\"strings\":{}}x", "not valid JSON: "},
        {"binary", std::string("\0\xff\xfe{\x01", 5), "not valid JSON: "},
        {"invalid UTF-8 in a string", "{\"format\":1,\"ints\":{},\"strings\":{\"s\":\"\xc3\x28\"}}",
         "not valid JSON: "},
        {"unbalanced deep nesting", deep, "not valid JSON: "},
        {"balanced deep nesting", deep + std::string(200000, ']'), "the top level is not an object"},
        {"array", "[1,2]", "the top level is not an object"},
        {"number", "1", "the top level is not an object"},
        {"format missing", "{\"ints\":{},\"strings\":{}}", "'format' is missing"},
        {"format a string", "{\"format\":\"1\",\"ints\":{},\"strings\":{}}", "'format' is not an integer"},
        {"format a float", "{\"format\":1.0,\"ints\":{},\"strings\":{}}", "'format' is not an integer"},
        {"newer version", "{\"format\":2,\"ints\":{},\"strings\":{}}", "unknown format version 2"},
        {"version zero", "{\"format\":0,\"ints\":{},\"strings\":{}}", "unknown format version 0"},
        {"huge version", "{\"format\":18446744073709551615,\"ints\":{},\"strings\":{}}",
         "unknown format version 18446744073709551615"},
        {"ints missing", "{\"format\":1,\"strings\":{}}", "'ints' is missing"},
        {"strings missing", "{\"format\":1,\"ints\":{}}", "'strings' is missing"},
        {"ints an array", "{\"format\":1,\"ints\":[],\"strings\":{}}", "'ints' is not an object"},
        {"strings null", "{\"format\":1,\"ints\":{},\"strings\":null}", "'strings' is not an object"},
        {"unknown member", "{\"format\":1,\"ints\":{},\"strings\":{},\"floats\":{}}",
         "unknown member 'floats'"},
        {"int a string", "{\"format\":1,\"ints\":{\"k\":\"3\"},\"strings\":{}}", "int 'k' is not an integer"},
        {"int a float", "{\"format\":1,\"ints\":{\"k\":1.5},\"strings\":{}}", "int 'k' is not an integer"},
        {"int a boolean", "{\"format\":1,\"ints\":{\"k\":true},\"strings\":{}}", "int 'k' is not an integer"},
        {"int nested", "{\"format\":1,\"ints\":{\"k\":[[[1]]]},\"strings\":{}}", "int 'k' is not an integer"},
        {"int above 32 bits", "{\"format\":1,\"ints\":{\"k\":2147483648},\"strings\":{}}",
         "int 'k' = 2147483648 is out of the 32-bit range"},
        {"int below 32 bits", "{\"format\":1,\"ints\":{\"k\":-2147483649},\"strings\":{}}",
         "int 'k' = -2147483649 is out of the 32-bit range"},
        {"int above 64 bits", "{\"format\":1,\"ints\":{\"k\":18446744073709551616},\"strings\":{}}",
         "int 'k' is not an integer"},
        {"string a number", "{\"format\":1,\"ints\":{},\"strings\":{\"s\":3}}", "string 's' is not a string"},
        {"key of both kinds", "{\"format\":1,\"ints\":{\"k\":1},\"strings\":{\"k\":\"x\"}}",
         "key 'k' is both an int and a string"},
        {"too large",
         "{\"format\":1,\"ints\":{},\"strings\":{\"s\":\"" +
             std::string(PrefsFileFormat::kMaxFileBytes, 'x') + "\"}}",
         "the file is too large ("},
    };
}

TEST(PrefsFileFormatTest, RejectsBadDataWithAReasonAndLeavesTheValuesAlone) {
    for (const BadFile& bad : BadFiles()) {
        SCOPED_TRACE(bad.name);
        MemoryPlayerPrefs values;
        // A value set beforehand reveals a reader that clears or partly fills the result before it
        // finds the error.
        values.SetInt("kept", 1);
        std::string reason;
        EXPECT_FALSE(PrefsFileFormat::Read(bad.bytes, values, reason));
        // A search from the end limited to position 0 can match only at the start, so this tests
        // for a prefix.
        EXPECT_EQ(reason.rfind(bad.reason, 0), 0u) << "reason: " << reason;
        EXPECT_EQ(values.GetInt("kept", 0), 1);
        EXPECT_EQ(values.Ints().size(), 1u);
        EXPECT_TRUE(values.Strings().empty());
    }
}

TEST(PrefsFileFormatTest, TellsWellFormedUtf8FromEverythingElse) {
    struct Case {
        const char* name;
        std::string text;
        bool valid;
    };
    // The valid cases sit on the edges of each length: U+0080 and U+07FF for two bytes, U+0800 and
    // U+FFFF for three, U+10000 and U+10FFFF for four, with U+D7FF and U+E000 on both sides of the
    // surrogates. The invalid ones lie just outside, such as E0 9F BF, which spells U+07FF in
    // three bytes instead of two.
    const Case cases[] = {
        {"empty", "", true},
        {"ascii with nul", std::string("a\0b", 3), true},
        {"two bytes", "\xc2\x80\xdf\xbf", true},
        {"three bytes", "\xe0\xa0\x80\xed\x9f\xbf\xee\x80\x80\xef\xbf\xbf", true},
        {"four bytes", "\xf0\x90\x80\x80\xf4\x8f\xbf\xbf", true},
        {"lone continuation", "\x80", false},
        {"overlong two bytes", "\xc0\xaf", false},
        {"overlong three bytes", "\xe0\x9f\xbf", false},
        {"overlong four bytes", "\xf0\x8f\xbf\xbf", false},
        {"surrogate", "\xed\xa0\x80", false},
        {"past U+10FFFF", "\xf4\x90\x80\x80", false},
        {"lead byte F5", "\xf5\x80\x80\x80", false},
        {"cut short", "ok\xe2\x82", false},
        {"missing continuation", "\xc3\x28", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PrefsFileFormat::IsValidUtf8(c.text), c.valid) << c.name;
        // The writer and the parser must agree, or a stored string could make the next load fail.
        MemoryPlayerPrefs values;
        values.SetString("s", c.text);
        // Valid text goes through the writer and back, so this branch also covers escaping the NUL
        // in the second case.
        if (c.valid) {
            std::string bytes;
            PrefsFileFormat::Write(values, bytes);
            MemoryPlayerPrefs read;
            std::string reason;
            EXPECT_TRUE(PrefsFileFormat::Read(bytes, read, reason)) << c.name << ": " << reason;
        } else {
            // Builds the JSON by hand to put the invalid bytes directly in front of the reader.
            // For the text that is cut short, the closing quote follows where a continuation byte
            // is due.
            const std::string bytes = "{\"format\":1,\"ints\":{},\"strings\":{\"s\":\"" + c.text + "\"}}";
            MemoryPlayerPrefs read;
            std::string reason;
            EXPECT_FALSE(PrefsFileFormat::Read(bytes, read, reason)) << c.name;
        }
    }
}

}  // namespace
}  // namespace Tamberlo::Engine
