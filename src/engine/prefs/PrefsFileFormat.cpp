/*
 * Turns a set of preferences into one line of JSON and back. Writing is done by hand, appending to
 * a caller's string, while reading parses the bytes with nlohmann::json and then checks the shape
 * from the outside in: top level, member names, version, sections, single values. The first check
 * that fails puts its reason in a shared string and ends the read. Values collect in a local store
 * that replaces the caller's only after every check has passed.
 */
#include "engine/prefs/PrefsFileFormat.h"

#include <nlohmann/json.hpp>

#include <array>
#include <charconv>
#include <exception>
#include <limits>

namespace Tamberlo::Engine {

namespace {

using Json = nlohmann::json;

void AppendQuoted(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out.push_back('"');
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '"':
                out.append("\\\"");
                break;
            case '\\':
                out.append("\\\\");
                break;
            case '\n':
                out.append("\\n");
                break;
            case '\r':
                out.append("\\r");
                break;
            case '\t':
                out.append("\\t");
                break;
            default:
                // The test uses the unsigned byte because plain char may be signed: a UTF-8 byte
                // such as 0xc3 would then be negative and be taken for a control character.
                if (byte < 0x20) {
                    out.append("\\u00");
                    out.push_back(kHex[byte >> 4]);
                    out.push_back(kHex[byte & 0x0f]);
                } else {
                    out.push_back(c);
                }
        }
    }
    out.push_back('"');
}

void AppendInt(std::string& out, std::int32_t value) {
    std::array<char, 16> digits{};
    // The longest value, -2147483648, takes 11 characters, so the conversion always fits and its
    // error code needs no check.
    const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    out.append(digits.data(), result.ptr);
}

// Expects a JSON integer. Values held as unsigned are read as such, so that one above the signed
// 64-bit maximum is not shown as negative.
std::string DescribeNumber(const Json& value) {
    if (value.is_number_unsigned())
        return std::to_string(value.get<std::uint64_t>());
    return std::to_string(value.get<std::int64_t>());
}

// nlohmann's messages start with "[json.exception.parse_error.101] "; the rest is what a reader needs.
std::string WithoutExceptionTag(std::string_view text) {
    if (!text.empty() && text.front() == '[') {
        if (const auto end = text.find("] "); end != std::string_view::npos)
            text.remove_prefix(end + 2);
    }
    return std::string(text);
}

// Expects a JSON integer; callers test that first. The unsigned case is compared before any
// conversion to signed, since 18446744073709551615 would turn into -1 and pass the range check.
bool IsInt32(const Json& value) {
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    if (value.is_number_unsigned())
        return value.get<std::uint64_t>() <= static_cast<std::uint64_t>(kMax);
    const auto number = value.get<std::int64_t>();
    return number >= kMin && number <= kMax;
}

bool ReadInts(const Json& section, MemoryPlayerPrefs& out, std::string& reason) {
    for (const auto& [key, value] : section.items()) {
        // A number written with a fraction or exponent, such as 3.0, is parsed as floating point
        // and is refused here even when its value is whole.
        if (!value.is_number_integer()) {
            reason = "int '" + key + "' is not an integer";
            return false;
        }
        if (!IsInt32(value)) {
            reason = "int '" + key + "' = " + DescribeNumber(value) + " is out of the 32-bit range";
            return false;
        }
        out.SetInt(key, static_cast<std::int32_t>(value.get<std::int64_t>()));
    }
    return true;
}

bool ReadStrings(const Json& section, MemoryPlayerPrefs& out, std::string& reason) {
    for (const auto& [key, value] : section.items()) {
        if (!value.is_string()) {
            reason = "string '" + key + "' is not a string";
            return false;
        }
        // Both kinds under one key cannot be told apart on read; the writer never produces it.
        if (out.HasKey(key)) {
            reason = "key '" + key + "' is both an int and a string";
            return false;
        }
        out.SetString(key, value.get_ref<const std::string&>());
    }
    return true;
}

// Returns a pointer into document, valid only while document lives, or null with reason set.
const Json* Section(const Json& document, const char* name, std::string& reason) {
    const auto it = document.find(name);
    if (it == document.end()) {
        reason = std::string("'") + name + "' is missing";
        return nullptr;
    }
    if (!it->is_object()) {
        reason = std::string("'") + name + "' is not an object";
        return nullptr;
    }
    return &*it;
}

bool ReadDocument(const Json& document, MemoryPlayerPrefs& out, std::string& reason) {
    if (!document.is_object()) {
        reason = "the top level is not an object";
        return false;
    }
    // A member this version does not know would be dropped by the next save, so the file is refused.
    for (const auto& [name, value] : document.items()) {
        if (name != "format" && name != "ints" && name != "strings") {
            reason = "unknown member '" + name + "'";
            return false;
        }
    }
    const auto format = document.find("format");
    if (format == document.end()) {
        reason = "'format' is missing";
        return false;
    }
    if (!format->is_number_integer()) {
        reason = "'format' is not an integer";
        return false;
    }
    if (!IsInt32(*format) || format->get<std::int64_t>() != PrefsFileFormat::kVersion) {
        reason = "unknown format version " + DescribeNumber(*format);
        return false;
    }
    const Json* ints = Section(document, "ints", reason);
    if (ints == nullptr)
        return false;
    const Json* strings = Section(document, "strings", reason);
    if (strings == nullptr)
        return false;
    // The order matters: ReadStrings finds a key used under both kinds by looking for the integers
    // that ReadInts has already put in out. On failure out may be partly filled, so the caller
    // passes a scratch store.
    return ReadInts(*ints, out, reason) && ReadStrings(*strings, out, reason);
}

}  // namespace

// The maps iterate in key order, so equal contents give identical bytes. The closing newline is
// whitespace to the JSON parser and does not disturb a later Read.
void PrefsFileFormat::Write(const MemoryPlayerPrefs& values, std::string& out) {
    out.clear();
    out.append("{\"format\":");
    AppendInt(out, kVersion);
    out.append(",\"ints\":{");
    bool first = true;
    for (const auto& [key, value] : values.Ints()) {
        if (!first)
            out.push_back(',');
        first = false;
        AppendQuoted(out, key);
        out.push_back(':');
        AppendInt(out, value);
    }
    out.append("},\"strings\":{");
    first = true;
    for (const auto& [key, value] : values.Strings()) {
        if (!first)
            out.push_back(',');
        first = false;
        AppendQuoted(out, key);
        out.push_back(':');
        AppendQuoted(out, value);
    }
    out.append("}}\n");
}

bool PrefsFileFormat::Read(std::string_view bytes, MemoryPlayerPrefs& out, std::string& reason) {
    if (bytes.empty()) {
        reason = "the file is empty";
        return false;
    }
    if (bytes.size() > kMaxFileBytes) {
        reason = "the file is too large (" + std::to_string(bytes.size()) + " bytes)";
        return false;
    }
    try {
        const Json document = Json::parse(bytes.begin(), bytes.end());
        MemoryPlayerPrefs parsed;
        if (!ReadDocument(document, parsed, reason))
            return false;
        out = std::move(parsed);
        // parse_error derives from std::exception, so its handler must come first to add the "not
        // valid JSON" prefix.
        return true;
    } catch (const Json::parse_error& error) {
        reason = "not valid JSON: " + WithoutExceptionTag(error.what());
    } catch (const std::exception& error) {
        reason = WithoutExceptionTag(error.what());
    }
    return false;
}

// Takes one sequence per round: the lead byte sets the length and the range allowed for the second
// byte, and later bytes must lie in 0x80..0xbf. For ED A0 80, a surrogate, the lead lowers high to
// 0x9f, so A0 is refused.
bool PrefsFileFormat::IsValidUtf8(std::string_view text) {
    // Well-formed sequences as tabled by the Unicode standard (chapter 3, table 3-7).
    std::size_t i = 0;
    const std::size_t n = text.size();
    const auto at = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    while (i < n) {
        const unsigned char lead = at(i);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xbf;
        if (lead >= 0xc2 && lead <= 0xdf) {
            length = 2;
        } else if (lead >= 0xe0 && lead <= 0xef) {
            length = 3;
            if (lead == 0xe0)
                low = 0xa0;
            if (lead == 0xed)
                high = 0x9f;
        } else if (lead >= 0xf0 && lead <= 0xf4) {
            length = 4;
            if (lead == 0xf0)
                low = 0x90;
            if (lead == 0xf4)
                high = 0x8f;
        } else {
            return false;
        }
        // Must precede the reads below, which would otherwise run past the end of text cut off
        // inside a sequence.
        if (n - i < length)
            return false;
        if (at(i + 1) < low || at(i + 1) > high)
            return false;
        for (std::size_t k = 2; k < length; ++k) {
            if (at(i + k) < 0x80 || at(i + k) > 0xbf)
                return false;
        }
        i += length;
    }
    return true;
}

}  // namespace Tamberlo::Engine
