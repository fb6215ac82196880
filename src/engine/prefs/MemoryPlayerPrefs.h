#pragma once

#include "engine/prefs/PlayerPrefs.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace Tamberlo::Engine {

/// Preference store that lives only in memory: for tests, and the working copy of FilePlayerPrefs.
class MemoryPlayerPrefs final : public PlayerPrefs {
public:
    /// Integers by key, in key order.
    using IntMap = std::map<std::string, std::int32_t, std::less<>>;
    /// Strings by key, in key order.
    using StringMap = std::map<std::string, std::string, std::less<>>;

    /// The integer under key, or defaultValue when the key is absent or holds a string.
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) const override;
    /// Stores an integer, replacing a string under the same key.
    void SetInt(std::string_view key, std::int32_t value) override;
    /// The string under key, or defaultValue when the key is absent or holds an integer.
    std::string GetString(std::string_view key, std::string_view defaultValue) const override;
    /// Stores a string, replacing an integer under the same key.
    void SetString(std::string_view key, std::string_view value) override;
    /// True when an integer or a string is stored under key.
    bool HasKey(std::string_view key) const override;
    /// Removes the key (nothing happens when it is absent).
    void DeleteKey(std::string_view key) override;
    /// Removes every key.
    void DeleteAll() override;

    /// Every stored integer.
    const IntMap& Ints() const { return ints_; }
    /// Every stored string.
    const StringMap& Strings() const { return strings_; }
    /// True when nothing is stored.
    bool IsEmpty() const { return ints_.empty() && strings_.empty(); }

private:
    IntMap ints_;
    StringMap strings_;
};

}  // namespace Tamberlo::Engine
