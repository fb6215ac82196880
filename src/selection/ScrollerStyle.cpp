/*
 * Turns a carousel layout into text by its place in kNames, which therefore keeps the order of the
 * enumerators' values.
 */
#include "selection/ScrollerStyle.h"

#include <array>
#include <span>
#include <string_view>

#include "core/EnumNames.h"

namespace Tamberlo {

namespace {
constexpr std::array<std::string_view, 2> kNames{"Line", "Circle"};
}  // namespace

std::string ToString(ScrollerStyle value) {
    return EnumNames::ToString(std::span<const std::string_view>(kNames), value);
}

}  // namespace Tamberlo
