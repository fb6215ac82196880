#pragma once

#include <cstdint>
#include <string_view>

namespace Tamberlo::Engine {

/// How an AudioClip stores its samples.
enum class SampleFormat : std::int32_t { Float32 = 0, Pcm16 = 1 };

/// The enumerator's name, e.g. "Pcm16".
std::string_view ToString(SampleFormat format);

}  // namespace Tamberlo::Engine
