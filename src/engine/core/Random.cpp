#include "engine/core/Random.h"

namespace Tamberlo::Engine {

// SplitMix64: tiny, fast and fully specified, unlike the standard distributions whose
// output differs between library implementations.
Random::Random(std::uint64_t seed) : state_(seed) {}

void Random::Seed(std::uint64_t seed) { state_ = seed; }

std::uint64_t Random::Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int Random::Range(int a, int b) {
    if (b <= a) return a;
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
    return static_cast<int>(a + static_cast<std::int64_t>(Next() % span));
}

float Random::Value() {
    // 24 random bits over 2^24 - 1 so that both ends are reachable.
    const auto bits = static_cast<std::uint32_t>(Next() >> 40);
    return static_cast<float>(bits) / 16777215.0f;
}

float Random::Range(float a, float b) { return a + (b - a) * Value(); }

}  // namespace Tamberlo::Engine
