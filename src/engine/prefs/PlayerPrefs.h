#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Tamberlo::Engine {

/// The preference store: 32-bit integers and strings by key. An integer and a string may not share
/// a key: writing one kind replaces the other.
class PlayerPrefs {
public:
    virtual ~PlayerPrefs() = default;
    /// The integer under key, or defaultValue when the key is absent or holds a string.
    virtual std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) const = 0;
    /// Stores an integer (persisted before this returns, where the store persists at all).
    virtual void SetInt(std::string_view key, std::int32_t value) = 0;
    /// The string under key, or defaultValue when the key is absent or holds an integer.
    virtual std::string GetString(std::string_view key, std::string_view defaultValue) const = 0;
    /// Stores a string.
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    /// True when some value is stored under key.
    virtual bool HasKey(std::string_view key) const = 0;
    /// Removes the key.
    virtual void DeleteKey(std::string_view key) = 0;
    /// Removes every key.
    virtual void DeleteAll() = 0;
};

}  // namespace Tamberlo::Engine
