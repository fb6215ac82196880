#pragma once

#include <cstdint>

namespace Tamberlo::Engine {

/// The faces of the interface font family.
enum class FontStyle : std::int32_t { Regular = 0, Bold = 1 };

/// "Regular" or "Bold".
const char* ToString(FontStyle style);

}  // namespace Tamberlo::Engine
