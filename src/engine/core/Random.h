#pragma once

#include <cstdint>
#include <random>

namespace Tamberlo::Engine {

/// Seedable uniform random numbers; the same seed gives the same sequence on every machine.
class Random {
public:
    /// Starts the sequence from a seed.
    explicit Random(std::uint64_t seed = 1);
    /// Restarts the sequence from a seed.
    void Seed(std::uint64_t seed);
    /// Whole number in [a, b); returns a when b <= a.
    int Range(int a, int b);
    /// Float in [a, b] (a and b may be given in either order).
    float Range(float a, float b);
    /// Float in [0, 1].
    float Value();

private:
    std::uint64_t Next();
    std::uint64_t state_;
};

}  // namespace Tamberlo::Engine
