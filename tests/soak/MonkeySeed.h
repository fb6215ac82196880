#pragma once

#include <cstdint>
#include <cstdlib>

namespace Tamberlo::Testing {

/// The monkeys' seed: TAMBERLO_MONKEY_SEED when set (to repeat a printed run), else the fallback.
inline std::uint32_t MonkeySeedFromEnvironment(std::uint32_t fallback) {
    const char* text = std::getenv("TAMBERLO_MONKEY_SEED");
    return text && *text ? static_cast<std::uint32_t>(std::strtoul(text, nullptr, 10)) : fallback;
}

}  // namespace Tamberlo::Testing
