/*
 * Keeps integers and strings in two ordered maps and upholds one rule between them: a key lives in
 * at most one map. Each setter overwrites in place when its own map has the key, and otherwise
 * erases the key from the other map before inserting. Lookups by kind therefore need to search
 * just one map.
 */
#include "engine/prefs/MemoryPlayerPrefs.h"

namespace Tamberlo::Engine {

std::int32_t MemoryPlayerPrefs::GetInt(std::string_view key, std::int32_t defaultValue) const {
    const auto it = ints_.find(key);
    return it == ints_.end() ? defaultValue : it->second;
}

void MemoryPlayerPrefs::SetInt(std::string_view key, std::int32_t value) {
    // Lookup first so that overwriting an existing key allocates nothing.
    if (auto it = ints_.find(key); it != ints_.end()) {
        // Returning without touching strings_ is enough: a key found in ints_ was already erased
        // from strings_ when it was inserted here.
        it->second = value;
        return;
    }
    if (auto it = strings_.find(key); it != strings_.end())
        strings_.erase(it);
    ints_.emplace(std::string(key), value);
}

std::string MemoryPlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto it = strings_.find(key);
    return it == strings_.end() ? std::string(defaultValue) : it->second;
}

void MemoryPlayerPrefs::SetString(std::string_view key, std::string_view value) {
    if (auto it = strings_.find(key); it != strings_.end()) {
        it->second.assign(value);
        return;
    }
    if (auto it = ints_.find(key); it != ints_.end())
        ints_.erase(it);
    strings_.emplace(std::string(key), std::string(value));
}

bool MemoryPlayerPrefs::HasKey(std::string_view key) const {
    return ints_.find(key) != ints_.end() || strings_.find(key) != strings_.end();
}

void MemoryPlayerPrefs::DeleteKey(std::string_view key) {
    if (auto it = ints_.find(key); it != ints_.end())
        ints_.erase(it);
    if (auto it = strings_.find(key); it != strings_.end())
        strings_.erase(it);
}

void MemoryPlayerPrefs::DeleteAll() {
    ints_.clear();
    strings_.clear();
}

}  // namespace Tamberlo::Engine
