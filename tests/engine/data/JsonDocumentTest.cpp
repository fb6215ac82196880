/*
 * Pins down how a JSON parser that remembers source positions accepts, rejects and describes its
 * input. Text enters through Parse with a label, or from disk through Load, where the path serves
 * as the label. A valid document answers position lookups by JSON pointer; text that fails to
 * parse leaves a null root and a single problem that starts with label:line:column. Lines and
 * columns count from 1, and columns count characters, not bytes. Tables of literals fix exact
 * messages and places, while the truncation and corruption loops derive many broken inputs from
 * one valid sample.
 */
#include "engine/data/JsonDocument.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace Tamberlo::Engine {
namespace {

using Pointer = nlohmann::json::json_pointer;

const char* const kSample =
    "{\n"
    "  \"levels\": [\n"
    "    { \"levelNum\": 1, \"name\": \"x\" },\n"
    "    {\n"
    "      \"levelNum\": \"two\"\n"
    "    }\n"
    "  ],\n"
    "  \"a~b/c\": true,\n"
    "  \"\\u00e9t\\u00e9\": [ \"\xc3\xa9\", 7 ]\n"
    "}\n";

TEST(JsonDocumentTest, RemembersWhereEveryValueAndKeyStarts) {
    const JsonDocument document = JsonDocument::Parse(kSample, "sample.json");
    // Fatal, because the lookups below need a valid document. gtest evaluates the streamed text
    // only on failure, so front() is not called on the empty list of a valid document.
    ASSERT_TRUE(document.IsValid()) << document.Problems().front();
    EXPECT_TRUE(document.Problems().empty());
    EXPECT_EQ(document.Root()["levels"][1]["levelNum"], "two");
    struct Case {
        const char* pointer;
        JsonPosition value;
    };
    const Case cases[] = {
        {"", {1, 1}},
        {"/levels", {2, 13}},
        {"/levels/0", {3, 5}},
        {"/levels/0/levelNum", {3, 19}},
        {"/levels/0/name", {3, 30}},
        {"/levels/1", {4, 5}},
        {"/levels/1/levelNum", {5, 19}},
        {"/a~0b~1c", {8, 12}},
        {"/\xc3\xa9t\xc3\xa9", {9, 20}},
        {"/\xc3\xa9t\xc3\xa9/1", {9, 27}},
    };
    for (const Case& c : cases) {
        const auto position = document.ValuePosition(Pointer(c.pointer));
        ASSERT_TRUE(position.has_value()) << c.pointer;
        EXPECT_EQ(*position, c.value) << c.pointer << " at " << position->line << ":" << position->column;
    }
    // A key's position is the opening quote of its name, here column 7, while its value starts at
    // column 19.
    EXPECT_EQ(document.KeyPosition(Pointer("/levels/1/levelNum")), (JsonPosition{5, 7}));
    // An array element has a value position but no key, so this lookup comes back empty.
    EXPECT_FALSE(document.KeyPosition(Pointer("/levels/1")).has_value());
    EXPECT_FALSE(document.ValuePosition(Pointer("/levels/2")).has_value());
    // Neither "missing" nor "deeper" exists, so the lookup falls back to the closest ancestor that
    // does, /levels/1 at 4:5.
    EXPECT_EQ(document.NearestPosition(Pointer("/levels/1/missing/deeper")), (JsonPosition{4, 5}));
    EXPECT_EQ(document.Describe(Pointer("/levels/1/levelNum"), "bad"), "sample.json:5:19: bad");
}

TEST(JsonDocumentTest, SyntaxErrorsAreReportedAtTheirPlace) {
    struct Case {
        const char* name;
        // A std::string, not a char pointer, because one case contains a NUL byte. Built with an
        // explicit length of 2 it keeps both bytes; as a plain literal it would end at once and
        // repeat the empty case.
        std::string text;
        std::string problem;
    };
    // An error points at the start of the offending token: an unterminated string at its opening
    // quote, "tru" at its first letter, a duplicate field at the second key. A bad character or
    // escape inside a string is reported at its own column. When something is missing, the place
    // is that of whatever stands there instead: in {"a": 1,} the comma is column 8 and the brace
    // found in place of a name is column 9.
    const Case cases[] = {
        {"empty", "", "t.json:1:1: unexpected end of input, expected a value"},
        {"trailing comma", "{\"a\": 1,}", "t.json:1:9: expected a field name in quotes after ','"},
        {"missing comma", "{\n  \"a\": 1\n  \"b\": 2\n}", "t.json:3:3: expected ',' or '}' after a field"},
        {"missing colon", "{\"a\" 1}", "t.json:1:6: expected ':' after the field name"},
        {"unquoted key", "{a: 1}", "t.json:1:2: expected a field name in quotes or '}'"},
        {"truncated array", "[1, 2", "t.json:1:6: unexpected end of input, expected ',' or ']'"},
        {"bad literal", "{\"a\": tru}", "t.json:1:7: invalid literal, expected a value"},
        {"newline in string", "{\"a\": \"x\ny\"}", "t.json:1:9: control character 0x0a in a string"},
        {"unterminated string", "[\"abc", "t.json:1:2: unterminated string"},
        {"leading zero", "{\"a\": 01}", "t.json:1:7: invalid number: leading zero"},
        {"bare minus", "[-]", "t.json:1:2: invalid number"},
        {"number overflow", "[1, 1e400]", "t.json:1:5: number out of range: 1e400"},
        {"columns count characters", "{\"\xc3\xa9\": x}", "t.json:1:7: unexpected 'x', expected a value"},
        {"duplicate key", "{\"a\":1,\"a\":2}", "t.json:1:8: duplicate field \"a\""},
        {"text after the document", "[1] [2]", "t.json:1:5: unexpected text after the end of the document"},
        {"invalid UTF-8 in a string", "{\"a\": \"\xff\"}", "t.json:1:8: invalid UTF-8 byte 0xff in a string"},
        {"overlong UTF-8", "[\"\xe0\x80\xaf\"]", "t.json:1:3: invalid UTF-8 sequence in a string"},
        {"binary outside strings", std::string("\x00\x01", 2),
         "t.json:1:1: unexpected byte 0x00, expected a value"},
        {"lone surrogate escape", "{\"a\": \"\\ud800\"}",
         "t.json:1:8: invalid \\u escape: a high surrogate must be followed by a low one"},
        {"bad escape", "[\"\\q\"]", "t.json:1:3: invalid escape in a string"},
        {"comment", "// c\n[]", "t.json:1:1: unexpected '/', expected a value"},
    };
    for (const Case& c : cases) {
        const JsonDocument document = JsonDocument::Parse(c.text, "t.json");
        EXPECT_FALSE(document.IsValid()) << c.name;
        // One problem per input means that parsing gives up at the first error and reports no
        // follow-on ones. The check is fatal because the next line indexes the list.
        ASSERT_EQ(document.Problems().size(), 1u) << c.name;
        EXPECT_EQ(document.Problems()[0], c.problem) << c.name;
        EXPECT_TRUE(document.Root().is_null()) << c.name;
    }
}

TEST(JsonDocumentTest, AcceptsWhatStrictJsonAllows) {
    // Includes a leading byte order mark, all four JSON whitespace characters, an escaped slash
    // and a surrogate pair. In the last entry the keys decode to "A" and "A" plus a space, which
    // differ and so must not count as duplicates.
    const char* accepted[] = {"0",
                              "-0.5e+3",
                              "\"\"",
                              "[]",
                              "{}",
                              "\xEF\xBB\xBF{\"bom\": 1}",
                              " \t\r\n[ null , true,false ] ",
                              "[\"\\ud83d\\ude00 \\\" \\/ \\n\"]",
                              "{\"\\u0041\": 1, \"A \": 2}"};
    for (const char* text : accepted) {
        const JsonDocument document = JsonDocument::Parse(text, "ok.json");
        EXPECT_TRUE(document.IsValid())
            << text << ": " << (document.Problems().empty() ? "" : document.Problems()[0]);
    }
    EXPECT_TRUE(JsonDocument::Parse("{\"\\u0041\": 1}", "k.json").ValuePosition(Pointer("/A")).has_value());
}

TEST(JsonDocumentTest, NestingIsCappedWithoutRecursion) {
    const int limit = JsonDocument::kMaxNesting;
    const std::string atLimit =
        std::string(static_cast<std::size_t>(limit), '[') + std::string(static_cast<std::size_t>(limit), ']');
    EXPECT_TRUE(JsonDocument::Parse(atLimit, "deep.json").IsValid());

    // The extra pair makes limit + 1 opening brackets. The error falls on the first bracket that
    // goes too deep, which on this single line is column limit + 1.
    const std::string overLimit = "[" + atLimit + "]";
    const JsonDocument tooDeep = JsonDocument::Parse(overLimit, "deep.json");
    ASSERT_FALSE(tooDeep.IsValid());
    EXPECT_EQ(tooDeep.Problems()[0], "deep.json:1:" + std::to_string(limit + 1) + ": nesting deeper than " +
                                         std::to_string(limit) + " levels");

    // A parser that recursed once per bracket could exhaust the stack on a million of them; this
    // one must stop with an ordinary problem.
    const JsonDocument huge = JsonDocument::Parse(std::string(1'000'000, '['), "huge.json");
    EXPECT_FALSE(huge.IsValid());
    EXPECT_EQ(huge.Problems().size(), 1u);
}

TEST(JsonDocumentTest, EveryTruncationOfAValidDocumentIsRejectedCleanly) {
    const std::string text = kSample;
    // The loop ends at size - 2, which cuts off the closing brace. At size - 1 only the final
    // newline would be gone and the text would still be valid JSON. Some cuts land inside an
    // escape or between the two bytes of a character.
    for (std::size_t length = 0; length + 1 < text.size(); ++length) {
        const JsonDocument document =
            JsonDocument::Parse(std::string_view(text).substr(0, length), "cut.json");
        EXPECT_FALSE(document.IsValid()) << length;
        EXPECT_EQ(document.Problems().size(), 1u) << length;
    }
}

TEST(JsonDocumentTest, AgreesWithNlohmannOnEverySingleByteCorruption) {
    // Flipping one byte anywhere must neither crash nor let through text that nlohmann refuses, and the
    // scanner must refuse only what strict JSON refuses, plus a duplicate key (which nlohmann would merge)
    // and a NUL byte (where nlohmann silently stops reading).
    const std::string original = kSample;
    // Mixes structural characters with bytes that break strings, numbers or UTF-8. Where a
    // replacement equals the byte already there, the text stays intact and both parsers must
    // accept it.
    const unsigned char replacements[] = {'"', ',', '}', ']', '\\', 'x', '0', ' ', 0x00, 0x80, 0xff};
    for (std::size_t i = 0; i < original.size(); ++i) {
        for (unsigned char replacement : replacements) {
            std::string text = original;
            text[i] = static_cast<char>(replacement);
            const JsonDocument document = JsonDocument::Parse(text, "flip.json");
            const bool strictAccepts = nlohmann::json::accept(text);
            // Reading Problems()[0] relies on an invalid document having at least one problem; the
            // IsValid test in front keeps a valid one from being indexed.
            const bool duplicate =
                !document.IsValid() && document.Problems()[0].find("duplicate field") != std::string::npos;
            const bool hasNul = text.find('\0') != std::string::npos;
            // The message guards against an empty list because this check can also fail when the
            // document is valid but nlohmann refuses the text.
            EXPECT_EQ(document.IsValid(), strictAccepts && !duplicate && !hasNul)
                << "byte " << i << " -> " << static_cast<int>(replacement) << ": "
                << (document.Problems().empty() ? "" : document.Problems()[0]);
        }
    }
}

TEST(JsonDocumentTest, LoadReadsAFileAndNamesItInMessages) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "tamberlo-jsondocument-test";
    // Succeeds if the folder is already there, and the stream below truncates an existing file, so
    // leftovers from an earlier run do no harm.
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "bad.json";
    {
        // Binary mode keeps the newlines as written on every platform. The enclosing block closes
        // the stream, and so flushes it, before Load opens the file.
        std::ofstream out(file, std::ios::binary);
        out << "{\n  \"x\": [1,,2]\n}\n";
    }
    const JsonDocument bad = JsonDocument::Load(file);
    ASSERT_EQ(bad.Problems().size(), 1u);
    EXPECT_EQ(bad.Problems()[0], file.string() + ":2:11: unexpected ',', expected a value");

    // With no text to point into, the message has only the path, without line and column.
    const JsonDocument missing = JsonDocument::Load(folder / "absent.json");
    EXPECT_FALSE(missing.IsValid());
    ASSERT_EQ(missing.Problems().size(), 1u);
    EXPECT_EQ(missing.Problems()[0], (folder / "absent.json").string() + ": cannot open the file");

    // A directory exists but cannot be read as a file; it must end as one problem too, whose
    // wording is left open here.
    const JsonDocument directory = JsonDocument::Load(folder);
    EXPECT_FALSE(directory.IsValid());
    EXPECT_EQ(directory.Problems().size(), 1u);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace Tamberlo::Engine
