#pragma once

#include <cstdint>

namespace Tamberlo::Bench {

/// Calls of the global operator new (every form) made by the whole benchmark process so far.
/// The counting operators live in AllocationCounter.cpp and replace the standard ones in this
/// binary only.
std::int64_t AllocationCount();

}  // namespace Tamberlo::Bench
