#pragma once

#include <nlohmann/json.hpp>

namespace Tamberlo::Engine {

/// A value inside a JsonDocument together with its JSON pointer, so that problems can name its place.
struct JsonNode {
    const nlohmann::json* value = nullptr;  ///< the value; owned by the document, which must outlive the node
    nlohmann::json::json_pointer path;      ///< where the value sits in the document

    /// The value.
    const nlohmann::json& operator*() const { return *value; }
    /// Member access on the value.
    const nlohmann::json* operator->() const { return value; }
};

}  // namespace Tamberlo::Engine
