#pragma once

#include <cstring>
#include <type_traits>

namespace Tamberlo::Engine {

/// Exact identity of two values of a plain type (floats, vectors, quaternions, colours): a write
/// skipped on it stores the very same bits, so a NaN or a negative zero never passes for another value.
template <class T>
bool SameBits(const T& a, const T& b) {
    static_assert(std::is_trivially_copyable_v<T>, "compared byte for byte");
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace Tamberlo::Engine
