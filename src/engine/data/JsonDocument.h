#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/data/JsonPosition.h"

namespace Tamberlo::Engine {

/// A JSON text parsed into nlohmann::json, remembering where each value and each object key starts, so
/// that problems can be reported as "file:line:column: message". Parsing is strict (RFC 8259: no comments,
/// no trailing commas, valid UTF-8, no duplicate keys in an object), never throws, and refuses nesting deeper
/// than kMaxNesting so that no input can exhaust the stack of code that walks the tree.
class JsonDocument {
public:
    /// Deepest nesting of arrays and objects accepted.
    static constexpr int kMaxNesting = 64;
    /// Largest file Load reads, in bytes.
    static constexpr std::size_t kMaxFileBytes = 16u * 1024u * 1024u;

    /// Parses text; sourceName is the file name used in every message.
    static JsonDocument Parse(std::string_view text, std::string sourceName);
    /// Reads and parses a file; the path as given is the source name.
    static JsonDocument Load(const std::filesystem::path& file);

    /// True when the text parsed; Root() is then the document's value.
    bool IsValid() const { return valid_; }
    /// The parsed value (null when the text did not parse).
    const nlohmann::json& Root() const { return root_; }
    /// The file name used in messages.
    const std::string& SourceName() const { return sourceName_; }
    /// The reading and syntax problems, each "file:line:column: message" (or "file: message" when the file
    /// could not be read at all). Empty when IsValid().
    const std::vector<std::string>& Problems() const { return problems_; }

    /// Where the value at pointer starts, if the document holds it.
    std::optional<JsonPosition> ValuePosition(const nlohmann::json::json_pointer& pointer) const;
    /// Where the key of the object member at pointer starts, if the document holds it.
    std::optional<JsonPosition> KeyPosition(const nlohmann::json::json_pointer& pointer) const;
    /// The position of the value at pointer or, when absent, of its nearest enclosing value; 1:1 at worst.
    JsonPosition NearestPosition(nlohmann::json::json_pointer pointer) const;
    /// "file:line:column: message".
    std::string Format(const JsonPosition& position, std::string_view message) const;
    /// "file:line:column: message" at the value at pointer (or its nearest enclosing value).
    std::string Describe(const nlohmann::json::json_pointer& pointer, std::string_view message) const;

private:
    friend class JsonScanner;

    std::string sourceName_;
    nlohmann::json root_;
    bool valid_ = false;
    std::vector<std::string> problems_;
    std::unordered_map<std::string, JsonPosition> values_;
    std::unordered_map<std::string, JsonPosition> keys_;
};

}  // namespace Tamberlo::Engine
