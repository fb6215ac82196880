#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Tamberlo {

/// Name table of an enumeration whose values run from 0 without gaps: the name of value i is names[i].
class EnumNames {
public:
    /// The name of value, or its decimal number when it lies outside the table.
    template <class E>
    static std::string ToString(std::span<const std::string_view> names, E value) {
        const auto raw = static_cast<std::int32_t>(value);
        if (raw >= 0 && static_cast<std::size_t>(raw) < names.size())
            return std::string(names[static_cast<std::size_t>(raw)]);
        return std::to_string(raw);
    }

    /// The value whose name equals text exactly (case-sensitive), or nothing.
    template <class E>
    static std::optional<E> Parse(std::span<const std::string_view> names, std::string_view text) {
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (names[i] == text)
                return static_cast<E>(static_cast<std::int32_t>(i));
        }
        return std::nullopt;
    }
};

}  // namespace Tamberlo
