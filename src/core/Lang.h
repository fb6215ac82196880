#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Tamberlo {

/// Language of the interface texts.
enum class Lang : std::int32_t {
    en = 0,
    es = 1,
    fr = 2,
    de = 3,
    pt = 4,
    it = 5,
};

/// Number of values of Lang; they run from 0 to 5.
inline constexpr std::int32_t kLangCount = 6;

/// The value's name as written in code and content ("en"); a value outside the enumeration gives its number.
std::string ToString(Lang value);
/// The value named exactly text (case-sensitive), or nothing.
std::optional<Lang> ParseLang(std::string_view text);

}  // namespace Tamberlo
