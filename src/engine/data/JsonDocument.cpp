/*
 * Parses JSON text in two passes: a strict scanner first checks it and records the line and column
 * of each value and key, then nlohmann builds the tree from the same text. The two results are
 * joined by JSON pointers in string form, which are the keys of both position maps. The scanner
 * writes straight into the document it was given and stops at the first problem, so Parse must
 * empty the maps when it fails. Reading problems are reported through the same list as syntax
 * problems, and the lookups at the end turn a pointer back into a place for messages.
 */
#include "engine/data/JsonDocument.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>

namespace Tamberlo::Engine {

using Pointer = nlohmann::json::json_pointer;

namespace {

// Shows a byte as two hex digits, so that unprintable bytes can appear in a message: 10 gives
// "0x0a". The text and its terminator take five of the eight characters.
std::string ByteText(unsigned char byte) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "0x%02x", static_cast<unsigned>(byte));
    return buffer;
}

bool IsHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The caller must have checked the character with IsHex, because anything that is neither a
// decimal digit nor a to f is treated as A to F.
unsigned HexValue(char c) {
    if (c >= '0' && c <= '9')
        return static_cast<unsigned>(c - '0');
    if (c >= 'a' && c <= 'f')
        return static_cast<unsigned>(c - 'a' + 10);
    return static_cast<unsigned>(c - 'A' + 10);
}

// Encodes a code point in one to four bytes, six low bits per trailing byte. For example 0xE9
// gives 0xC3 (0xC0 | 3) and 0xA9 (0x80 | 0x29). The surrogate range is not checked here;
// ScanEscape rejects or combines surrogates before calling.
void AppendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

// Walks the text once without recursion, checking it strictly and recording where every value and key
// starts. Only a text it accepts is handed to nlohmann, whose tree then matches the recorded pointers.
class JsonScanner {
public:
    JsonScanner(std::string_view text, JsonDocument& document) : text_(text), document_(document) {}

    // Alternates between two states: with wantValue set, the next token must start a value at
    // path; otherwise a value has just ended and a comma, a closing bracket or the end of the text
    // must follow. Open containers live in stack_ rather than on the call stack, so input depth
    // costs no recursion. Returns false after recording exactly one problem.
    bool Run() {
        // A leading byte order mark is skipped by setting pos_ directly, not through Advance, so
        // the first real character is still at column 1.
        if (text_.substr(0, 3) == "\xEF\xBB\xBF")
            pos_ = 3;
        Pointer path;
        bool wantValue = true;
        while (true) {
            if (wantValue) {
                SkipWhitespace();
                if (AtEnd())
                    return Fail("unexpected end of input, expected a value");
                // Recorded before the value is checked, while the position is still at its first
                // character. The root is stored under the empty pointer.
                document_.values_[path.to_string()] = Here();
                const char c = Peek();
                if (c == '{' || c == '[') {
                    // The stack holds the containers already open, so with a limit of 64 the 64th
                    // nested bracket is accepted and the 65th is refused, at its own position.
                    if (static_cast<int>(stack_.size()) >= JsonDocument::kMaxNesting) {
                        return Fail("nesting deeper than " + std::to_string(JsonDocument::kMaxNesting) +
                                    " levels");
                    }
                    Advance();
                    stack_.push_back(Frame{c == '{', path, 0, {}});
                    SkipWhitespace();
                    // An empty container is closed here because the comma state would demand an
                    // element first. This is also what keeps a trailing comma illegal: a closing
                    // bracket right after a comma never comes through this test.
                    if (Peek() == (c == '{' ? '}' : ']') && !AtEnd()) {
                        Advance();
                        path = stack_.back().path;
                        stack_.pop_back();
                        wantValue = false;
                        continue;
                    }
                    if (c == '{') {
                        if (!ReadMemberKey(path, "expected a field name in quotes or '}'"))
                            return false;
                    } else {
                        path = stack_.back().path / std::size_t{0};
                    }
                    // wantValue is still true, so the next turn reads the first member's or
                    // element's value at the new path.
                    continue;
                }
                if (!ScanScalar())
                    return false;
                wantValue = false;
                continue;
            }
            SkipWhitespace();
            // No open container means that the root value is complete, so only whitespace may
            // remain.
            if (stack_.empty()) {
                if (!AtEnd())
                    return Fail("unexpected text after the end of the document");
                return true;
            }
            Frame& top = stack_.back();
            if (AtEnd())
                return Fail(top.isObject ? "unexpected end of input, expected ',' or '}'"
                                         : "unexpected end of input, expected ',' or ']'");
            const char c = Peek();
            if (c == ',') {
                Advance();
                if (top.isObject) {
                    SkipWhitespace();
                    if (!ReadMemberKey(path, "expected a field name in quotes after ','"))
                        return false;
                } else {
                    // The index belongs to the frame, so it survives nested containers: after the
                    // first element of the array at "/a", the comma moves path from "/a/0" to
                    // "/a/1".
                    ++top.index;
                    path = top.path / top.index;
                }
                wantValue = true;
                continue;
            }
            if (c == (top.isObject ? '}' : ']')) {
                Advance();
                // The path must be copied before the pop, since top refers to the frame that
                // pop_back destroys. wantValue stays false: the closed container is itself a
                // finished value of its parent.
                path = top.path;
                stack_.pop_back();
                continue;
            }
            return Fail(top.isObject ? "expected ',' or '}' after a field"
                                     : "expected ',' or ']' after an element");
        }
    }

private:
    // One open array or object. The index is used only for arrays, and keys only for objects,
    // where it holds the decoded names seen so far.
    struct Frame {
        bool isObject;
        Pointer path;
        std::size_t index;
        std::set<std::string> keys;
    };

    bool AtEnd() const { return pos_ >= text_.size(); }
    // Gives a zero character at the end of the text. A real zero byte in the input looks the same,
    // so callers that must tell them apart also ask AtEnd.
    char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }
    JsonPosition Here() const { return JsonPosition{line_, column_}; }

    // Moves one byte on and keeps the line and column in step; the caller must not be at the end.
    // UTF-8 continuation bytes (10xxxxxx) leave the column alone, so a three-byte character
    // advances it by one in total.
    void Advance() {
        const auto byte = static_cast<unsigned char>(text_[pos_]);
        ++pos_;
        if (byte == '\n') {
            ++line_;
            column_ = 1;
        } else if ((byte & 0xC0) != 0x80) {
            ++column_;
        }
    }

    void SkipWhitespace() {
        while (!AtEnd()) {
            const char c = Peek();
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
                return;
            Advance();
        }
    }

    bool Fail(const std::string& message) { return FailAt(Here(), message); }

    // Always returns false, so that a scanning method can report a problem and give up in one
    // statement.
    bool FailAt(const JsonPosition& where, const std::string& message) {
        document_.problems_.push_back(document_.Format(where, message));
        return false;
    }

    // Reads `"key" :` of an object member, leaving path at the member's value.
    bool ReadMemberKey(Pointer& path, const char* messageWhenNoKey) {
        if (AtEnd() || Peek() != '"')
            return Fail(AtEnd() ? "unexpected end of input, expected a field name in quotes"
                                : messageWhenNoKey);
        // Kept so that a duplicate is reported where the second key starts, not after its closing
        // quote.
        const JsonPosition keyPosition = Here();
        std::string key;
        if (!ScanString(&key))
            return false;
        Frame& top = stack_.back();
        if (!top.keys.insert(key).second)
            return FailAt(keyPosition, "duplicate field \"" + key + "\"");
        // The decoded key is appended as a single token and escaped only by to_string: a root
        // member named "a/b" is recorded under "/a~1b". Lookups convert pointers the same way, so
        // they match.
        path = top.path / key;
        document_.keys_[path.to_string()] = keyPosition;
        SkipWhitespace();
        if (AtEnd())
            return Fail("unexpected end of input, expected ':'");
        if (Peek() != ':')
            return Fail("expected ':' after the field name");
        Advance();
        return true;
    }

    // Picks the scanner from the first character, which is enough to tell the JSON scalars apart.
    // The values are only checked, not kept; nlohmann decodes them later.
    bool ScanScalar() {
        const char c = Peek();
        if (c == '"')
            return ScanString(nullptr);
        if (c == 't')
            return ScanLiteral("true");
        if (c == 'f')
            return ScanLiteral("false");
        if (c == 'n')
            return ScanLiteral("null");
        if (c == '-' || (c >= '0' && c <= '9'))
            return ScanNumber();
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7F)
            return Fail("unexpected byte " + ByteText(byte) + ", expected a value");
        return Fail(std::string("unexpected '") + c + "', expected a value");
    }

    // Looks only at the word's own length: in "truex" the literal is accepted, and the x is then
    // refused by Run as text that cannot follow a value.
    bool ScanLiteral(std::string_view word) {
        if (text_.substr(pos_, word.size()) != word)
            return Fail("invalid literal, expected a value");
        for (std::size_t i = 0; i < word.size(); ++i) Advance();
        return true;
    }

    bool ScanDigits() {
        if (AtEnd() || Peek() < '0' || Peek() > '9')
            return false;
        while (!AtEnd() && Peek() >= '0' && Peek() <= '9') Advance();
        return true;
    }

    // Follows the JSON grammar by hand because strtod alone would take more, such as "+1", ".5" or
    // "0x10". Problems are reported at the start of the number.
    bool ScanNumber() {
        const JsonPosition start = Here();
        const std::size_t first = pos_;
        if (Peek() == '-')
            Advance();
        // A zero must stand alone before the fraction or exponent: "0.5" and "-0" pass, "012" does
        // not.
        if (Peek() == '0' && !AtEnd()) {
            Advance();
            if (!AtEnd() && Peek() >= '0' && Peek() <= '9')
                return FailAt(start, "invalid number: leading zero");
        } else if (!ScanDigits()) {
            return FailAt(start, "invalid number");
        }
        if (!AtEnd() && Peek() == '.') {
            Advance();
            if (!ScanDigits())
                return FailAt(start, "invalid number: expected digits after '.'");
        }
        if (!AtEnd() && (Peek() == 'e' || Peek() == 'E')) {
            Advance();
            if (!AtEnd() && (Peek() == '+' || Peek() == '-'))
                Advance();
            if (!ScanDigits())
                return FailAt(start, "invalid number: expected digits in the exponent");
        }
        // strtod needs a terminated string, which a view into the text does not provide.
        const std::string literal(text_.substr(first, pos_ - first));
        const double value = std::strtod(literal.c_str(), nullptr);
        // Overflow such as 1e999 becomes infinity and is refused, while a number too small to
        // represent becomes zero or nearly so and passes.
        if (!std::isfinite(value))
            return FailAt(start, "number out of range: " + literal);
        return true;
    }

    // Checks a string literal and, when out is given, decodes it (keys must match nlohmann's decoded keys).
    bool ScanString(std::string* out) {
        const JsonPosition start = Here();
        // Steps over the opening quote, which callers have already seen.
        Advance();
        while (true) {
            if (AtEnd())
                return FailAt(start, "unterminated string");
            const auto byte = static_cast<unsigned char>(Peek());
            if (byte == '"') {
                Advance();
                return true;
            }
            // Unescaped control characters, including raw line breaks and tabs, are reported at
            // the character itself, whereas an unterminated string is reported at its opening
            // quote.
            if (byte < 0x20)
                return Fail("control character " + ByteText(byte) + " in a string");
            if (byte == '\\') {
                if (!ScanEscape(out))
                    return false;
                continue;
            }
            if (byte < 0x80) {
                if (out)
                    *out += static_cast<char>(byte);
                Advance();
                continue;
            }
            if (!ScanUtf8(out))
                return false;
        }
    }

    bool ScanEscape(std::string* out) {
        const JsonPosition start = Here();
        Advance();
        if (AtEnd())
            return FailAt(start, "unterminated string");
        const char c = Peek();
        Advance();
        switch (c) {
            case '"':
                if (out)
                    *out += '"';
                return true;
            case '\\':
                if (out)
                    *out += '\\';
                return true;
            case '/':
                if (out)
                    *out += '/';
                return true;
            case 'b':
                if (out)
                    *out += '\b';
                return true;
            case 'f':
                if (out)
                    *out += '\f';
                return true;
            case 'n':
                if (out)
                    *out += '\n';
                return true;
            case 'r':
                if (out)
                    *out += '\r';
                return true;
            case 't':
                if (out)
                    *out += '\t';
                return true;
            case 'u':
                break;
            default:
                return FailAt(start, "invalid escape in a string");
        }
        std::uint32_t unit = 0;
        if (!ScanHex4(start, unit))
            return false;
        if (unit >= 0xDC00 && unit <= 0xDFFF)
            return FailAt(start, "invalid \\u escape: a low surrogate without a high one");
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (text_.substr(pos_, 2) != "\\u")
                return FailAt(start, "invalid \\u escape: a high surrogate must be followed by a low one");
            Advance();
            Advance();
            std::uint32_t low = 0;
            if (!ScanHex4(start, low))
                return false;
            if (low < 0xDC00 || low > 0xDFFF)
                return FailAt(start, "invalid \\u escape: a high surrogate must be followed by a low one");
            unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        }
        if (out)
            AppendUtf8(*out, unit);
        return true;
    }

    // Adds four digits to unit, which the caller must have set to zero. The start passed in is the
    // backslash of the whole escape, so a bad second half of a pair is reported there too.
    bool ScanHex4(const JsonPosition& start, std::uint32_t& unit) {
        for (int i = 0; i < 4; ++i) {
            if (AtEnd() || !IsHex(Peek()))
                return FailAt(start, "invalid \\u escape: expected four hexadecimal digits");
            unit = unit * 16 + HexValue(Peek());
            Advance();
        }
        return true;
    }

    bool ScanUtf8(std::string* out) {
        const JsonPosition start = Here();
        const auto lead = static_cast<unsigned char>(Peek());
        int length = 0;
        std::uint32_t cp = 0;
        // The lead byte gives the length and the top bits of the code point. 0xC0 and 0xC1 could
        // only begin overlong forms, and bytes above 0xF4 only values past 0x10FFFF, so they are
        // refused along with stray continuation bytes.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            cp = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            cp = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            cp = lead & 0x07;
        } else {
            return FailAt(start, "invalid UTF-8 byte " + ByteText(lead) + " in a string");
        }
        // Must come before the loop, which reads the following bytes without its own bounds check.
        if (pos_ + static_cast<std::size_t>(length) > text_.size())
            return FailAt(start, "invalid UTF-8 byte " + ByteText(lead) + " in a string");
        for (int i = 1; i < length; ++i) {
            const auto next = static_cast<unsigned char>(text_[pos_ + static_cast<std::size_t>(i)]);
            if ((next & 0xC0) != 0x80)
                return FailAt(start, "invalid UTF-8 byte " + ByteText(next) + " in a string");
            cp = (cp << 6) | (next & 0x3F);
        }
        // Refuses characters written in more bytes than needed, such as E0 80 80 for zero.
        // Two-byte forms need no test because the lead byte range has already excluded theirs.
        // Encoded surrogates, such as ED A0 80, are refused just below.
        const bool overlong = (length == 3 && cp < 0x800) || (length == 4 && cp < 0x10000);
        if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return FailAt(start, "invalid UTF-8 sequence in a string");
        if (out)
            out->append(text_.substr(pos_, static_cast<std::size_t>(length)));
        for (int i = 0; i < length; ++i) Advance();
        return true;
    }

    std::string_view text_;
    JsonDocument& document_;
    std::size_t pos_ = 0;
    int line_ = 1;
    int column_ = 1;
    std::vector<Frame> stack_;
};

JsonDocument JsonDocument::Parse(std::string_view text, std::string sourceName) {
    JsonDocument document;
    document.sourceName_ = std::move(sourceName);
    JsonScanner scanner(text, document);
    // Positions recorded before the problem would describe a document that was not accepted, so
    // they are dropped; the problem and the source name stay.
    if (!scanner.Run()) {
        document.values_.clear();
        document.keys_.clear();
        return document;
    }
    try {
        document.root_ = nlohmann::json::parse(text.begin(), text.end());
        document.valid_ = true;
    } catch (const nlohmann::json::exception& error) {
        // The scanner accepts only what nlohmann accepts; this is a safety net, not an expected path.
        document.problems_.push_back(document.Format(JsonPosition{}, error.what()));
        document.values_.clear();
        document.keys_.clear();
        document.root_ = nullptr;
    }
    return document;
}

JsonDocument JsonDocument::Load(const std::filesystem::path& file) {
    const std::string name = file.string();
    // The error_code overload reports a missing file or a directory through error instead of
    // throwing.
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    std::ifstream in(file, std::ios::binary);
    if (error || !in) {
        JsonDocument document;
        document.sourceName_ = name;
        document.problems_.push_back(name + ": cannot open the file");
        return document;
    }
    // Checked before any content is read, so an oversized file costs no memory. A file of exactly
    // the limit is accepted.
    if (size > kMaxFileBytes) {
        JsonDocument document;
        document.sourceName_ = name;
        document.problems_.push_back(name + ": the file is larger than " +
                                     std::to_string(kMaxFileBytes / (1024u * 1024u)) + " MiB");
        return document;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        JsonDocument document;
        document.sourceName_ = name;
        document.problems_.push_back(name + ": cannot read the file");
        return document;
    }
    return Parse(text, name);
}

std::optional<JsonPosition> JsonDocument::ValuePosition(const Pointer& pointer) const {
    const auto it = values_.find(pointer.to_string());
    if (it == values_.end())
        return std::nullopt;
    return it->second;
}

std::optional<JsonPosition> JsonDocument::KeyPosition(const Pointer& pointer) const {
    const auto it = keys_.find(pointer.to_string());
    if (it == keys_.end())
        return std::nullopt;
    return it->second;
}

// Drops the last token until a recorded value is found: if "/a/3/b" is absent, "/a/3" is tried,
// then "/a", then the root. The empty pointer has to end the loop because its parent is itself; it
// gets there without a match when the document failed to parse and holds no positions.
JsonPosition JsonDocument::NearestPosition(Pointer pointer) const {
    while (true) {
        if (auto position = ValuePosition(pointer))
            return *position;
        if (pointer.empty())
            return JsonPosition{};
        pointer = pointer.parent_pointer();
    }
}

std::string JsonDocument::Format(const JsonPosition& position, std::string_view message) const {
    return sourceName_ + ":" + std::to_string(position.line) + ":" + std::to_string(position.column) + ": " +
           std::string(message);
}

// Suits messages about a missing member: the pointer to the absent member falls back to the object
// that should contain it.
std::string JsonDocument::Describe(const Pointer& pointer, std::string_view message) const {
    return Format(NearestPosition(pointer), message);
}

}  // namespace Tamberlo::Engine
