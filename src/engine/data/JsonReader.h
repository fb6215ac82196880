#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/data/JsonDocument.h"
#include "engine/data/JsonNode.h"

namespace Tamberlo::Engine {

/// Typed reads from a valid JsonDocument that collect every problem as "file:line:column: message" instead
/// of stopping at the first. A wrong value is reported at its own position; a missing field at the
/// position of the object that lacks it. Reads that fail return nothing (or the default) so a loader can
/// go on and report the rest.
///
/// As<T>, Require<T> and Optional<T> accept: bool, std::int32_t (a JSON integer in 32-bit range), float
/// and double (any finite JSON number within range), std::string, glm::vec2, glm::vec3 and glm::vec4
/// (arrays of exactly 2, 3 or 4 numbers).
class JsonReader {
public:
    /// Reads from document (which must outlive the reader).
    explicit JsonReader(const JsonDocument& document);

    /// The document read.
    const JsonDocument& Document() const { return document_; }
    /// The document's root value.
    JsonNode Root() const;

    /// Every problem reported so far, in order.
    const std::vector<std::string>& Problems() const { return problems_; }
    /// Moves the problems out, leaving none.
    std::vector<std::string> TakeProblems();
    /// Reports a problem at the node's value.
    void Report(const JsonNode& at, std::string_view message);
    /// Reports a problem at the value of object's member key (at the object when the member is absent).
    void ReportField(const JsonNode& object, std::string_view key, std::string_view message);

    /// The member key of object, when object is an object that has it; reports nothing.
    std::optional<JsonNode> Field(const JsonNode& object, std::string_view key) const;
    /// The elements of an array node, in order (none when the node is not an array).
    std::vector<JsonNode> Elements(const JsonNode& array) const;
    /// True when node is an object; otherwise reports "<what> must be an object, found ...".
    bool ExpectObject(const JsonNode& node, std::string_view what);
    /// True when node is an array; otherwise reports "<what> must be an array, found ...".
    bool ExpectArray(const JsonNode& node, std::string_view what);
    /// The member key holding an object; reports a missing member or another type.
    std::optional<JsonNode> RequireObject(const JsonNode& object, std::string_view key);
    /// The member key holding an array; reports a missing member or another type.
    std::optional<JsonNode> RequireArray(const JsonNode& object, std::string_view key);
    /// The member key holding an array, or nothing when absent; reports another type.
    std::optional<JsonNode> OptionalArray(const JsonNode& object, std::string_view key);
    /// Reports every member of object whose key is not in known, at its key ("unknown field \"x\"").
    void CheckFields(const JsonNode& object, std::initializer_list<std::string_view> known);

    /// The node read as T; reports "<what> must be ..., found ..." and returns nothing when it is not one.
    template <class T>
    std::optional<T> As(const JsonNode& node, std::string_view what);
    /// The member key read as T; reports it when it is missing or of another type.
    template <class T>
    std::optional<T> Require(const JsonNode& object, std::string_view key);
    /// The member key read as T, or defaultValue when absent; a member of another type is reported and
    /// the default returned.
    template <class T>
    T Optional(const JsonNode& object, std::string_view key, T defaultValue);
    /// The member key as a whole number from min to max; reports a missing member, another type or a value
    /// outside the range ("field \"x\" is out of range: 25 (allowed 1 to 20)").
    std::optional<std::int32_t> RequireInRange(const JsonNode& object, std::string_view key, std::int32_t min,
                                               std::int32_t max);

    /// The member key read as an enumeration E given by name (parse) or by number (0 to count - 1);
    /// typeName names E in messages. Reports a missing member, an unknown name or number, or another type.
    template <class E>
    std::optional<E> RequireEnum(const JsonNode& object, std::string_view key, std::string_view typeName,
                                 std::optional<E> (*parse)(std::string_view), std::int32_t count) {
        const auto field = Field(object, key);
        if (!field) {
            ReportMissing(object, key);
            return std::nullopt;
        }
        return EnumFrom<E>(*field, key, typeName, parse, count);
    }

    /// As RequireEnum, but an absent member gives defaultValue (an invalid one is reported and gives it too).
    template <class E>
    E OptionalEnum(const JsonNode& object, std::string_view key, std::string_view typeName,
                   std::optional<E> (*parse)(std::string_view), std::int32_t count, E defaultValue) {
        const auto field = Field(object, key);
        if (!field)
            return defaultValue;
        return EnumFrom<E>(*field, key, typeName, parse, count).value_or(defaultValue);
    }

    /// "field \"key\"", the way messages name a member.
    static std::string FieldName(std::string_view key);
    /// How messages describe the kind of a value: "a string", "an array", "the number 3.5", ...
    static std::string Describe(const nlohmann::json& value);

private:
    using NameParser = std::function<std::optional<std::int32_t>(std::string_view)>;

    template <class E>
    std::optional<E> EnumFrom(const JsonNode& node, std::string_view key, std::string_view typeName,
                              std::optional<E> (*parse)(std::string_view), std::int32_t count) {
        const NameParser byName = [parse](std::string_view text) -> std::optional<std::int32_t> {
            const std::optional<E> value = parse(text);
            if (!value)
                return std::nullopt;
            return static_cast<std::int32_t>(*value);
        };
        const auto raw = EnumValue(node, key, typeName, byName, count);
        if (!raw)
            return std::nullopt;
        return static_cast<E>(*raw);
    }

    std::optional<std::int32_t> EnumValue(const JsonNode& node, std::string_view key,
                                          std::string_view typeName, const NameParser& byName,
                                          std::int32_t count);
    void ReportMissing(const JsonNode& object, std::string_view key);

    const JsonDocument& document_;
    std::vector<std::string> problems_;
};

// The supported types, defined in JsonReader.cpp.
template <>
std::optional<bool> JsonReader::As<bool>(const JsonNode& node, std::string_view what);
template <>
std::optional<std::int32_t> JsonReader::As<std::int32_t>(const JsonNode& node, std::string_view what);
template <>
std::optional<float> JsonReader::As<float>(const JsonNode& node, std::string_view what);
template <>
std::optional<double> JsonReader::As<double>(const JsonNode& node, std::string_view what);
template <>
std::optional<std::string> JsonReader::As<std::string>(const JsonNode& node, std::string_view what);
template <>
std::optional<glm::vec2> JsonReader::As<glm::vec2>(const JsonNode& node, std::string_view what);
template <>
std::optional<glm::vec3> JsonReader::As<glm::vec3>(const JsonNode& node, std::string_view what);
template <>
std::optional<glm::vec4> JsonReader::As<glm::vec4>(const JsonNode& node, std::string_view what);
extern template std::optional<bool> JsonReader::Require<bool>(const JsonNode&, std::string_view);
extern template std::optional<std::int32_t> JsonReader::Require<std::int32_t>(const JsonNode&,
                                                                              std::string_view);
extern template std::optional<float> JsonReader::Require<float>(const JsonNode&, std::string_view);
extern template std::optional<double> JsonReader::Require<double>(const JsonNode&, std::string_view);
extern template std::optional<std::string> JsonReader::Require<std::string>(const JsonNode&,
                                                                            std::string_view);
extern template std::optional<glm::vec2> JsonReader::Require<glm::vec2>(const JsonNode&, std::string_view);
extern template std::optional<glm::vec3> JsonReader::Require<glm::vec3>(const JsonNode&, std::string_view);
extern template std::optional<glm::vec4> JsonReader::Require<glm::vec4>(const JsonNode&, std::string_view);
extern template bool JsonReader::Optional<bool>(const JsonNode&, std::string_view, bool);
extern template std::int32_t JsonReader::Optional<std::int32_t>(const JsonNode&, std::string_view,
                                                                std::int32_t);
extern template float JsonReader::Optional<float>(const JsonNode&, std::string_view, float);
extern template double JsonReader::Optional<double>(const JsonNode&, std::string_view, double);
extern template std::string JsonReader::Optional<std::string>(const JsonNode&, std::string_view, std::string);
extern template glm::vec2 JsonReader::Optional<glm::vec2>(const JsonNode&, std::string_view, glm::vec2);
extern template glm::vec3 JsonReader::Optional<glm::vec3>(const JsonNode&, std::string_view, glm::vec3);
extern template glm::vec4 JsonReader::Optional<glm::vec4>(const JsonNode&, std::string_view, glm::vec4);

}  // namespace Tamberlo::Engine
