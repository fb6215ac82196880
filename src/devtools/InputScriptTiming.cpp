/*
 * Looks up a timing's script keyword by its value, so the table must keep the order of the
 * enumeration.
 */
#include "devtools/InputScriptTiming.h"

#include <array>
#include <span>
#include <string_view>

#include "core/EnumNames.h"

namespace Tamberlo {

namespace {
constexpr std::array<std::string_view, 5> kNames{"next", "frame", "time", "real", "after"};
}  // namespace

std::string ToString(InputScriptTiming value) {
    return EnumNames::ToString(std::span<const std::string_view>(kNames), value);
}

}  // namespace Tamberlo
