/*
 * Exercises typed reads over a parsed JSON document, where a failed read records a problem with
 * its source position and gives back nothing or the caller's default. The fixture parses one
 * shared text, with fields that are right or wrong in particular ways, and builds a reader on it.
 * A test passes a node and a field name to a read, then compares the result and the reader's
 * problem list. Problems gather in call order until TakeProblems empties the list, and gtest
 * builds a new fixture for each test, so no problems carry over between tests.
 */
#include "engine/data/JsonReader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string_view>

namespace Tamberlo::Engine {
namespace {

using ::testing::ElementsAre;

// Values run from 0 without gaps, because the enum reads take a count and accept numbers below it:
// the 2 passed in these tests allows 0 and 1. Another enumerator would mean raising that count at
// the calls.
enum class Shade : std::int32_t { LIGHT = 0, DARK = 1 };

// Matches exactly, including case, so "dark" gives nullopt, which the reader turns into its "names
// no Shade" problem.
std::optional<Shade> ParseShade(std::string_view text) {
    if (text == "LIGHT")
        return Shade::LIGHT;
    if (text == "DARK")
        return Shade::DARK;
    return std::nullopt;
}

// Every field is valid JSON, so the wrong ones fail in the reader and not in the parser. For
// example, 3000000000 and 1e39 fit a 64-bit integer and a double, but exceed the 32-bit integer
// maximum of 2147483647 and the float maximum of about 3.4e38. The expected problems quote lines
// and columns of this text, so a field inserted in the middle shifts all those after it.
const char* const kText =
    "{\n"
    "  \"count\": 3,\n"
    "  \"name\": \"crate\",\n"
    "  \"ratio\": 0.5,\n"
    "  \"flag\": true,\n"
    "  \"where\": [1, 2.5, -3],\n"
    "  \"wrongInt\": \"two\",\n"
    "  \"fraction\": 2.5,\n"
    "  \"huge\": 3000000000,\n"
    "  \"tooBigFloat\": 1e39,\n"
    "  \"shortVector\": [1, 2],\n"
    "  \"badElement\": [1, \"y\", 3],\n"
    "  \"shadeByName\": \"DARK\",\n"
    "  \"shadeByNumber\": 0,\n"
    "  \"shadeUnknown\": \"dark\",\n"
    "  \"shadeOutOfRange\": 2,\n"
    "  \"shadeWrongType\": [0],\n"
    "  \"level\": 25,\n"
    "  \"inner\": { \"typo\": 1, \"count\": 2 },\n"
    "  \"list\": [ {}, 4 ]\n"
    "}\n";

class JsonReaderTest : public ::testing::Test {
protected:
    // Members are initialised in declaration order, so document_ must stay declared before
    // reader_, which is built from it.
    JsonReaderTest() : document_(JsonDocument::Parse(kText, "r.json")), reader_(document_) {}
    // Done here because gtest's fatal assertions cannot be used in a constructor. A failure in
    // SetUp also skips the test body, so no read runs on a document that did not parse.
    void SetUp() override { ASSERT_TRUE(document_.IsValid()); }

    JsonDocument document_;
    JsonReader reader_;
};

TEST_F(JsonReaderTest, WellTypedFieldsReadWithoutProblems) {
    const JsonNode root = reader_.Root();
    EXPECT_EQ(reader_.Require<std::int32_t>(root, "count"), 3);
    EXPECT_EQ(reader_.Require<std::string>(root, "name"), "crate");
    EXPECT_EQ(reader_.Require<float>(root, "ratio"), 0.5f);
    // A whole number is accepted where a floating-point one is asked for; the reverse is refused,
    // as the "fraction" case below shows.
    EXPECT_EQ(reader_.Require<double>(root, "count"), 3.0);
    EXPECT_EQ(reader_.Require<bool>(root, "flag"), true);
    EXPECT_EQ(reader_.Require<glm::vec3>(root, "where"), glm::vec3(1.0f, 2.5f, -3.0f));
    // An absent optional field yields the default without a problem, whereas the next line shows
    // that a present value wins over its default.
    EXPECT_EQ(reader_.Optional<float>(root, "absent", 1.2f), 1.2f);
    EXPECT_EQ(reader_.Optional<std::int32_t>(root, "count", 9), 3);
    EXPECT_EQ(reader_.RequireEnum<Shade>(root, "shadeByName", "Shade", &ParseShade, 2), Shade::DARK);
    EXPECT_EQ(reader_.RequireEnum<Shade>(root, "shadeByNumber", "Shade", &ParseShade, 2), Shade::LIGHT);
    EXPECT_EQ(reader_.OptionalEnum<Shade>(root, "absent", "Shade", &ParseShade, 2, Shade::DARK), Shade::DARK);
    EXPECT_TRUE(reader_.Problems().empty());
}

TEST_F(JsonReaderTest, EachBadReadIsReportedAtTheValue) {
    const JsonNode root = reader_.Root();
    struct Case {
        const char* name;
        // Reduces each read to whether it produced a value, so reads of different result types fit
        // in one table. The lambdas run in the loop below, not when the table is built.
        std::function<bool()> read;
        const char* problem;
    };
    // Problems point at the value that is wrong. A missing field has none, so the start of the
    // enclosing object is used, 1:1 for the root. A bad vector element is reported at its own
    // place: "y" is element 1, counting from 0, at column 21, though its array starts at column
    // 17.
    const Case cases[] = {
        {"missing field", [&] { return reader_.Require<std::int32_t>(root, "levelNum").has_value(); },
         "r.json:1:1: missing field \"levelNum\""},
        {"string for a whole number",
         [&] { return reader_.Require<std::int32_t>(root, "wrongInt").has_value(); },
         "r.json:7:15: field \"wrongInt\" must be a whole number, found \"two\""},
        {"fraction for a whole number",
         [&] { return reader_.Require<std::int32_t>(root, "fraction").has_value(); },
         "r.json:8:15: field \"fraction\" must be a whole number, found the number 2.5"},
        {"whole number beyond 32 bits",
         [&] { return reader_.Require<std::int32_t>(root, "huge").has_value(); },
         "r.json:9:11: field \"huge\" is out of range for a 32-bit whole number: 3000000000"},
        {"number beyond float", [&] { return reader_.Require<float>(root, "tooBigFloat").has_value(); },
         "r.json:10:18: field \"tooBigFloat\" is out of range for a number: 1e+39"},
        {"string for a number", [&] { return reader_.Require<float>(root, "name").has_value(); },
         "r.json:3:11: field \"name\" must be a number, found \"crate\""},
        {"number for a bool", [&] { return reader_.Require<bool>(root, "count").has_value(); },
         "r.json:2:12: field \"count\" must be true or false, found the number 3"},
        {"short vector", [&] { return reader_.Require<glm::vec3>(root, "shortVector").has_value(); },
         "r.json:11:18: field \"shortVector\" must be an array of 3 numbers, found an array"},
        {"bad vector element", [&] { return reader_.Require<glm::vec3>(root, "badElement").has_value(); },
         "r.json:12:21: field \"badElement\" element 1 must be a number, found \"y\""},
        {"unknown enum name",
         [&] {
             return reader_.RequireEnum<Shade>(root, "shadeUnknown", "Shade", &ParseShade, 2).has_value();
         },
         "r.json:15:19: field \"shadeUnknown\" names no Shade: \"dark\""},
        {"enum number out of range",
         [&] {
             return reader_.RequireEnum<Shade>(root, "shadeOutOfRange", "Shade", &ParseShade, 2).has_value();
         },
         "r.json:16:22: field \"shadeOutOfRange\" is out of range: 2 is no Shade (0 to 1)"},
        {"enum of another type",
         [&] {
             return reader_.RequireEnum<Shade>(root, "shadeWrongType", "Shade", &ParseShade, 2).has_value();
         },
         "r.json:17:21: field \"shadeWrongType\" must be a Shade name or number, found an array"},
        {"whole number outside its range",
         [&] { return reader_.RequireInRange(root, "level", 1, 20).has_value(); },
         "r.json:18:12: field \"level\" is out of range: 25 (allowed 1 to 20)"},
        {"array for an object", [&] { return reader_.RequireObject(root, "list").has_value(); },
         "r.json:20:11: field \"list\" must be an object, found an array"},
        {"object for an array", [&] { return reader_.RequireArray(root, "inner").has_value(); },
         "r.json:19:12: field \"inner\" must be an array, found an object"},
    };
    for (const Case& c : cases) {
        // Discards what the previous case left behind; otherwise the list would grow with each
        // case and the exact match below would fail from the second one on.
        reader_.TakeProblems();
        EXPECT_FALSE(c.read()) << c.name;
        EXPECT_THAT(reader_.Problems(), ElementsAre(c.problem)) << c.name;
    }
}

TEST_F(JsonReaderTest, OptionalReadsReportAWrongTypeAndKeepTheDefault) {
    const JsonNode root = reader_.Root();
    EXPECT_EQ(reader_.Optional<float>(root, "name", 1.5f), 1.5f);
    EXPECT_EQ(reader_.OptionalEnum<Shade>(root, "shadeUnknown", "Shade", &ParseShade, 2, Shade::LIGHT),
              Shade::LIGHT);
    EXPECT_FALSE(reader_.OptionalArray(root, "absent").has_value());
    // Unlike the absent field above, "name" exists but holds a string, so the result is just as
    // empty but a problem is recorded.
    EXPECT_FALSE(reader_.OptionalArray(root, "name").has_value());
    // The three come from the float, enum and wrongly typed array reads; the absent array adds
    // none.
    EXPECT_EQ(reader_.Problems().size(), 3u);
}

TEST_F(JsonReaderTest, UnknownFieldsAreReportedAtTheirKeys) {
    const JsonNode inner = *reader_.RequireObject(reader_.Root(), "inner");
    // The list names the allowed fields, so "count" passes and "typo" does not. The problem points
    // at the key, column 14, not at its value in column 22, because the name is what is wrong.
    reader_.CheckFields(inner, {"count"});
    EXPECT_THAT(reader_.Problems(), ElementsAre("r.json:19:14: unknown field \"typo\""));
}

TEST_F(JsonReaderTest, ElementsCarryTheirPlaces) {
    const JsonNode list = *reader_.RequireArray(reader_.Root(), "list");
    const std::vector<JsonNode> elements = reader_.Elements(list);
    // Fatal, since both elements are indexed below.
    ASSERT_EQ(elements.size(), 2u);
    // An element has no field name, so the caller supplies the words that open the message.
    EXPECT_TRUE(reader_.ExpectObject(elements[0], "an entry"));
    EXPECT_FALSE(reader_.ExpectObject(elements[1], "an entry"));
    // The result is dropped on purpose of the check below: only the problem matters, and it shows
    // that an element node keeps its own position, 20:13, for fields missing from it.
    reader_.Require<std::int32_t>(elements[0], "id");
    // ElementsAre also compares order, which is that of the calls, so the problem at column 17
    // comes before the one at column 13.
    EXPECT_THAT(reader_.Problems(),
                ElementsAre("r.json:20:17: an entry must be an object, found the number 4",
                            "r.json:20:13: missing field \"id\""));
    // The root is an object, not an array, so there are no elements to return.
    EXPECT_TRUE(reader_.Elements(reader_.Root()).empty());
}

}  // namespace
}  // namespace Tamberlo::Engine
