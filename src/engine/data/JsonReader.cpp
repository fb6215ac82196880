/*
 * Reads typed values out of a parsed JSON document and turns mistakes in the data into positioned
 * messages, so that one pass can gather them together. A lookup pairs a pointer to a value with
 * the JSON pointer path that leads to it; As<T> checks and converts that value, and Require and
 * Optional are a lookup followed by As. Failures go through the document, which turns the path
 * into a position, and the finished text waits in problems_ until TakeProblems empties it. The
 * nodes handed out point into the document and own no values.
 */
#include "engine/data/JsonReader.h"

#include <cmath>
#include <limits>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace Tamberlo::Engine {

namespace {

// Longest string, in chars, that Describe quotes whole; a longer one is cut to this length and
// gets "..." after it.
constexpr std::size_t kQuotedTextLimit = 40;

// Accepts the integer, unsigned and floating kinds alike; a boolean or a string holding digits
// gives nothing. It reports nothing itself, which leaves the wording to the caller.
std::optional<double> NumberOf(const nlohmann::json& value) {
    if (!value.is_number())
        return std::nullopt;
    return value.get<double>();
}

// Shared body of the vec2, vec3 and vec4 reads. For a vec3, [1, "a", 3] passes the length check,
// then reports "element 1 must be a number" at that element and gives nothing; a partly filled
// vector is never returned.
template <int N, class V>
std::optional<V> VectorFrom(JsonReader& reader, const JsonNode& node, std::string_view what) {
    // The type test is needed beside the size test, because an object with N members also has size
    // N.
    if (!node->is_array() || node->size() != static_cast<std::size_t>(N)) {
        reader.Report(node, std::string(what) + " must be an array of " + std::to_string(N) +
                                " numbers, found " + JsonReader::Describe(*node));
        return std::nullopt;
    }
    V vector{};
    bool ok = true;
    int i = 0;
    // Elements gives each node its own path, so a bad number is reported at its own place in the
    // array rather than at the opening bracket.
    for (const JsonNode& element : reader.Elements(node)) {
        const auto number = reader.As<float>(element, std::string(what) + " element " + std::to_string(i));
        if (number) {
            vector[i] = *number;
        } else {
            // The loop goes on after a bad element, so that two wrong numbers in one vector give
            // two problems.
            ok = false;
        }
        ++i;
    }
    if (!ok)
        return std::nullopt;
    return vector;
}

}  // namespace

JsonReader::JsonReader(const JsonDocument& document) : document_(document) {}

// The root has the empty path; Field and Elements append one step to it for each level they go
// down.
JsonNode JsonReader::Root() const {
    return JsonNode{&document_.Root(), nlohmann::json::json_pointer()};
}

std::vector<std::string> JsonReader::TakeProblems() {
    std::vector<std::string> taken = std::move(problems_);
    // A moved-from vector may hold anything valid, so it is cleared to start the next round of
    // problems from none.
    problems_.clear();
    return taken;
}

// The position is worked out and the message built at once, so a stored problem no longer depends
// on the node or on the text passed in.
void JsonReader::Report(const JsonNode& at, std::string_view message) {
    problems_.push_back(document_.Describe(at.path, message));
}

void JsonReader::ReportField(const JsonNode& object, std::string_view key, std::string_view message) {
    if (const auto field = Field(object, key)) {
        Report(*field, message);
    } else {
        Report(object, message);
    }
}

// An absent member has no position of its own, so the object that lacks it is the closest place to
// point at.
void JsonReader::ReportMissing(const JsonNode& object, std::string_view key) {
    Report(object, "missing " + FieldName(key));
}

// The basis of the Require and Optional reads. Nothing comes back both for an absent key and for a
// node that is not an object, so RequireObject on an array reports the member as missing.
std::optional<JsonNode> JsonReader::Field(const JsonNode& object, std::string_view key) const {
    // The null test has to come first, since the arrow operator reaches through the value pointer.
    if (object.value == nullptr || !object->is_object())
        return std::nullopt;
    const auto it = object->find(key);
    if (it == object->end())
        return std::nullopt;
    // The key is appended as a single path step, so a key that contains "/" still names one
    // member. The value pointer stays good only while the document lives.
    return JsonNode{&*it, object.path / std::string(key)};
}

// Gives an empty list for a null or non-array node without a report; call ExpectArray first where
// another type should count as a problem.
std::vector<JsonNode> JsonReader::Elements(const JsonNode& array) const {
    std::vector<JsonNode> elements;
    if (array.value == nullptr || !array->is_array())
        return elements;
    elements.reserve(array->size());
    for (std::size_t i = 0; i < array->size(); ++i)
        elements.push_back(JsonNode{&(*array.value)[i], array.path / i});
    return elements;
}

// Node must hold a value: it is dereferenced without the null test that Field makes. The same goes
// for ExpectArray and the As reads.
bool JsonReader::ExpectObject(const JsonNode& node, std::string_view what) {
    if (node->is_object())
        return true;
    Report(node, std::string(what) + " must be an object, found " + Describe(*node));
    return false;
}

bool JsonReader::ExpectArray(const JsonNode& node, std::string_view what) {
    if (node->is_array())
        return true;
    Report(node, std::string(what) + " must be an array, found " + Describe(*node));
    return false;
}

std::optional<JsonNode> JsonReader::RequireObject(const JsonNode& object, std::string_view key) {
    const auto field = Field(object, key);
    if (!field) {
        ReportMissing(object, key);
        return std::nullopt;
    }
    // ExpectObject has already reported the wrong type, so returning quietly keeps it to one
    // problem per mistake.
    if (!ExpectObject(*field, FieldName(key)))
        return std::nullopt;
    return field;
}

std::optional<JsonNode> JsonReader::RequireArray(const JsonNode& object, std::string_view key) {
    const auto field = Field(object, key);
    if (!field) {
        ReportMissing(object, key);
        return std::nullopt;
    }
    if (!ExpectArray(*field, FieldName(key)))
        return std::nullopt;
    return field;
}

// Absent and wrongly typed both give nothing; only the latter adds a problem.
std::optional<JsonNode> JsonReader::OptionalArray(const JsonNode& object, std::string_view key) {
    const auto field = Field(object, key);
    if (!field)
        return std::nullopt;
    if (!ExpectArray(*field, FieldName(key)))
        return std::nullopt;
    return field;
}

void JsonReader::CheckFields(const JsonNode& object, std::initializer_list<std::string_view> known) {
    if (object.value == nullptr || !object->is_object())
        return;
    for (auto it = object->begin(); it != object->end(); ++it) {
        bool isKnown = false;
        for (std::string_view name : known) isKnown = isKnown || name == it.key();
        if (isKnown)
            continue;
        const auto member = object.path / it.key();
        // An unknown field is a mistake in the key, so the key's position is preferred to the
        // value's; the nearest known position stands in when the document has none for the key.
        const JsonPosition where = document_.KeyPosition(member).value_or(document_.NearestPosition(member));
        // Report takes a node and lets the document place it, so a position chosen here has to be
        // formatted and stored directly.
        problems_.push_back(document_.Format(where, "unknown " + FieldName(it.key())));
    }
}

template <>
std::optional<bool> JsonReader::As<bool>(const JsonNode& node, std::string_view what) {
    if (node->is_boolean())
        return node->get<bool>();
    Report(node, std::string(what) + " must be true or false, found " + Describe(*node));
    return std::nullopt;
}

// Only numbers written as integers pass: 3 is read, while 3.0 is held as floating point and
// reported as not whole.
template <>
std::optional<std::int32_t> JsonReader::As<std::int32_t>(const JsonNode& node, std::string_view what) {
    if (!node->is_number_integer()) {
        Report(node, std::string(what) + " must be a whole number, found " + Describe(*node));
        return std::nullopt;
    }
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    // The parser keeps non-negative integers as unsigned, so they are compared as such. Read as
    // signed, 18446744073709551615 would turn into -1 and seem to fit; 3000000000 is likewise
    // refused here, being above 2147483647.
    const bool fits = node->is_number_unsigned()
                          ? node->get<std::uint64_t>() <= static_cast<std::uint64_t>(kMax)
                          : node->get<std::int64_t>() >= kMin && node->get<std::int64_t>() <= kMax;
    if (!fits) {
        Report(node, std::string(what) + " is out of range for a 32-bit whole number: " + node->dump());
        return std::nullopt;
    }
    return static_cast<std::int32_t>(node->get<std::int64_t>());
}

template <>
std::optional<double> JsonReader::As<double>(const JsonNode& node, std::string_view what) {
    const auto number = NumberOf(*node);
    if (!number) {
        Report(node, std::string(what) + " must be a number, found " + Describe(*node));
        return std::nullopt;
    }
    return number;
}

// Reads through double so that the size can be tested before narrowing; the result is the nearby
// float, so 0.1 loses digits.
template <>
std::optional<float> JsonReader::As<float>(const JsonNode& node, std::string_view what) {
    const auto number = NumberOf(*node);
    if (!number) {
        Report(node, std::string(what) + " must be a number, found " + Describe(*node));
        return std::nullopt;
    }
    // Converting a double beyond float's range is undefined behaviour, so 1e39 is reported instead
    // of cast. The absolute value covers both signs.
    if (std::fabs(*number) > static_cast<double>(std::numeric_limits<float>::max())) {
        Report(node, std::string(what) + " is out of range for a number: " + node->dump());
        return std::nullopt;
    }
    return static_cast<float>(*number);
}

template <>
std::optional<std::string> JsonReader::As<std::string>(const JsonNode& node, std::string_view what) {
    if (node->is_string())
        return node->get<std::string>();
    Report(node, std::string(what) + " must be a string, found " + Describe(*node));
    return std::nullopt;
}

template <>
std::optional<glm::vec2> JsonReader::As<glm::vec2>(const JsonNode& node, std::string_view what) {
    return VectorFrom<2, glm::vec2>(*this, node, what);
}

template <>
std::optional<glm::vec3> JsonReader::As<glm::vec3>(const JsonNode& node, std::string_view what) {
    return VectorFrom<3, glm::vec3>(*this, node, what);
}

template <>
std::optional<glm::vec4> JsonReader::As<glm::vec4>(const JsonNode& node, std::string_view what) {
    return VectorFrom<4, glm::vec4>(*this, node, what);
}

// Defined here rather than in the header, so other source files can use it only for the types
// instantiated below.
template <class T>
std::optional<T> JsonReader::Require(const JsonNode& object, std::string_view key) {
    const auto field = Field(object, key);
    if (!field) {
        ReportMissing(object, key);
        return std::nullopt;
    }
    return As<T>(*field, FieldName(key));
}

template <class T>
T JsonReader::Optional(const JsonNode& object, std::string_view key, T defaultValue) {
    const auto field = Field(object, key);
    if (!field)
        return defaultValue;
    auto value = As<T>(*field, FieldName(key));
    // As has reported the bad value by now; the default lets the caller carry on with something
    // usable.
    if (!value)
        return defaultValue;
    // The optional is a local about to be destroyed, so a string can be moved out instead of
    // copied.
    return std::move(*value);
}

// Emits the code that the header's extern template lines promise. A new type needs an As
// specialization, a Require and an Optional instantiation here, and the matching declarations in
// the header.
template std::optional<bool> JsonReader::Require<bool>(const JsonNode&, std::string_view);
template std::optional<std::int32_t> JsonReader::Require<std::int32_t>(const JsonNode&, std::string_view);
template std::optional<float> JsonReader::Require<float>(const JsonNode&, std::string_view);
template std::optional<double> JsonReader::Require<double>(const JsonNode&, std::string_view);
template std::optional<std::string> JsonReader::Require<std::string>(const JsonNode&, std::string_view);
template std::optional<glm::vec2> JsonReader::Require<glm::vec2>(const JsonNode&, std::string_view);
template std::optional<glm::vec3> JsonReader::Require<glm::vec3>(const JsonNode&, std::string_view);
template std::optional<glm::vec4> JsonReader::Require<glm::vec4>(const JsonNode&, std::string_view);
template bool JsonReader::Optional<bool>(const JsonNode&, std::string_view, bool);
template std::int32_t JsonReader::Optional<std::int32_t>(const JsonNode&, std::string_view, std::int32_t);
template float JsonReader::Optional<float>(const JsonNode&, std::string_view, float);
template double JsonReader::Optional<double>(const JsonNode&, std::string_view, double);
template std::string JsonReader::Optional<std::string>(const JsonNode&, std::string_view, std::string);
template glm::vec2 JsonReader::Optional<glm::vec2>(const JsonNode&, std::string_view, glm::vec2);
template glm::vec3 JsonReader::Optional<glm::vec3>(const JsonNode&, std::string_view, glm::vec3);
template glm::vec4 JsonReader::Optional<glm::vec4>(const JsonNode&, std::string_view, glm::vec4);

// Both bounds are allowed values. A missing member or another type has been reported by Require
// before the range is looked at, so a field gives at most one problem.
std::optional<std::int32_t> JsonReader::RequireInRange(const JsonNode& object, std::string_view key,
                                                       std::int32_t min, std::int32_t max) {
    const auto value = Require<std::int32_t>(object, key);
    if (!value)
        return std::nullopt;
    if (*value < min || *value > max) {
        // Only the number is at hand here, so ReportField looks the member up again to point at
        // its value.
        ReportField(object, key,
                    FieldName(key) + " is out of range: " + std::to_string(*value) + " (allowed " +
                        std::to_string(min) + " to " + std::to_string(max) + ")");
        return std::nullopt;
    }
    return value;
}

// The part of the enum reads that does not depend on the enum type: EnumFrom wraps the parser so
// that names come back as integers, and casts the result afterwards.
std::optional<std::int32_t> JsonReader::EnumValue(const JsonNode& node, std::string_view key,
                                                  std::string_view typeName, const NameParser& byName,
                                                  std::int32_t count) {
    const std::string what = FieldName(key);
    if (node->is_string()) {
        const std::string text = node->get<std::string>();
        // A name counts as valid when the parser knows it; count limits only values given as
        // numbers.
        if (const auto value = byName(text))
            return value;
        Report(node, what + " names no " + std::string(typeName) + ": " + Describe(*node));
        return std::nullopt;
    }
    if (node->is_number_integer()) {
        // The same signed and unsigned split as in the 32-bit read. With count 4, 0 to 3 pass,
        // while -1 and 4 are reported with "(0 to 3)".
        const bool inRange = node->is_number_unsigned()
                                 ? node->get<std::uint64_t>() < static_cast<std::uint64_t>(count)
                                 : node->get<std::int64_t>() >= 0 && node->get<std::int64_t>() < count;
        if (inRange)
            return static_cast<std::int32_t>(node->get<std::int64_t>());
        Report(node, what + " is out of range: " + node->dump() + " is no " + std::string(typeName) +
                         " (0 to " + std::to_string(count - 1) + ")");
        return std::nullopt;
    }
    // Reached by floating-point numbers too, so 2.0 is refused even when 2 would be valid.
    Report(node, what + " must be a " + std::string(typeName) + " name or number, found " + Describe(*node));
    return std::nullopt;
}

std::string JsonReader::FieldName(std::string_view key) {
    return "field \"" + std::string(key) + "\"";
}

// Scalars are shown by their content, so the message repeats what the data says; arrays and
// objects are only named, which keeps messages short.
std::string JsonReader::Describe(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::boolean:
            return value.get<bool>() ? "true" : "false";
        case nlohmann::json::value_t::string: {
            // Taken by reference so that a long string is not copied just to show its start.
            const std::string& text = value.get_ref<const std::string&>();
            if (text.size() <= kQuotedTextLimit)
                return "\"" + text + "\"";
            return "\"" + text.substr(0, kQuotedTextLimit) + "...\"";
        }
        case nlohmann::json::value_t::array:
            return "an array";
        case nlohmann::json::value_t::object:
            return "an object";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
        case nlohmann::json::value_t::number_float:
            return "the number " + value.dump();
        // Covers the kinds that JSON text cannot produce, such as binary values.
        default:
            return "a value";
    }
}

}  // namespace Tamberlo::Engine
