#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Tamberlo {

/// Kind of object a vehicle picks up.
enum class CollectableType : std::int32_t {
    COIN = 0,
    EPISODE_ITEM = 1,
    NITRO_ITEM = 2,
};

/// Number of values of CollectableType; they run from 0 to 2.
inline constexpr std::int32_t kCollectableTypeCount = 3;

/// The value's name as written in code and content ("COIN"); a value outside the enumeration gives its
/// number.
std::string ToString(CollectableType value);
/// The value named exactly text (case-sensitive), or nothing.
std::optional<CollectableType> ParseCollectableType(std::string_view text);

}  // namespace Tamberlo
