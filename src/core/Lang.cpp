/*
 * Converts languages to and from their two-letter codes with the shared EnumNames helpers.
 */
#include "core/Lang.h"

#include <array>

#include "core/EnumNames.h"

namespace Tamberlo {

namespace {
// Position equals enumerator value, so "de" must stay at index 3.
constexpr std::array<std::string_view, 6> kNames{"en", "es", "fr", "de", "pt", "it"};
}  // namespace

std::string ToString(Lang value) {
    return EnumNames::ToString(std::span<const std::string_view>(kNames), value);
}

std::optional<Lang> ParseLang(std::string_view text) {
    return EnumNames::Parse<Lang>(std::span<const std::string_view>(kNames), text);
}

}  // namespace Tamberlo
