/*
 * Looks up an action's script keyword by its numeric value.
 */
#include "devtools/InputScriptAction.h"

#include <array>
#include <span>
#include <string_view>

#include "core/EnumNames.h"

namespace Tamberlo {

namespace {
// Entries are indexed by enumeration value, so their order must follow InputScriptAction: 7 gives
// "wait scene".
constexpr std::array<std::string_view, 14> kNames{
    "tap",       "hold",        "lift",         "keydown",      "keyup",  "key",   "screenshot",
    "wait scene", "wait object", "wait gone",   "wait frames",  "wait seconds", "check", "quit"};
}  // namespace

std::string ToString(InputScriptAction value) {
    return EnumNames::ToString(std::span<const std::string_view>(kNames), value);
}

}  // namespace Tamberlo
