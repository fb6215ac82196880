#pragma once

#include "engine/prefs/MemoryPlayerPrefs.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Tamberlo::Engine {

/// The preference file's bytes: writes and checks the layout described in FilePlayerPrefs.h.
class PrefsFileFormat {
public:
    /// The version written to the "format" member; files of any other version are rejected.
    static constexpr std::int32_t kVersion = 1;
    /// Largest file accepted on read, in bytes; a larger one is treated as bad data.
    static constexpr std::size_t kMaxFileBytes = 16u * 1024u * 1024u;

    /// Replaces out with the file for values (one line, keys in byte order). Keys and strings must be
    /// valid UTF-8 (see IsValidUtf8).
    static void Write(const MemoryPlayerPrefs& values, std::string& out);
    /// Parses a whole file into out. On bad data returns false, leaves out untouched and puts a short
    /// reason in reason (e.g. "the file is empty").
    static bool Read(std::string_view bytes, MemoryPlayerPrefs& out, std::string& reason);
    /// True when text is well-formed UTF-8 (no overlong forms, surrogates or code points past U+10FFFF),
    /// which is exactly what a JSON string can carry.
    static bool IsValidUtf8(std::string_view text);
};

}  // namespace Tamberlo::Engine
