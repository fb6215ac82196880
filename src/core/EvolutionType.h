#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Tamberlo {

/// Kind of flip.
enum class EvolutionType : std::int32_t {
    EVO_BACKFLIP = 0,
    EVO_FRONTFLIP = 1,
};

/// Number of values of EvolutionType; they run from 0 to 1.
inline constexpr std::int32_t kEvolutionTypeCount = 2;

/// The value's name as written in code and content ("EVO_BACKFLIP"); a value outside the enumeration gives
/// its number.
std::string ToString(EvolutionType value);
/// The value named exactly text (case-sensitive), or nothing.
std::optional<EvolutionType> ParseEvolutionType(std::string_view text);

}  // namespace Tamberlo
