/*
 * Gives an instrument its name from a table indexed by its value, so the table must keep the
 * enumeration's order and length.
 */
#include "content/sound/ThemeInstrument.h"

#include <array>
#include <span>
#include <string_view>

#include "core/EnumNames.h"

namespace Tamberlo {

namespace {
constexpr std::array<std::string_view, 8> kNames{"MARIMBA", "LEAD", "BASS",  "PAD",
                                                 "PLUCK",   "KICK", "SNARE", "HIHAT"};
}  // namespace

std::string ToString(ThemeInstrument value) {
    return EnumNames::ToString(std::span<const std::string_view>(kNames), value);
}

}  // namespace Tamberlo
