#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace Tamberlo::Testing {

/// Writes samples as a 32-bit float WAV file, so that synthesised sounds can be played and measured
/// with ordinary tools.
class WavWriter {
public:
    /// Bytes before the samples.
    static constexpr std::uint32_t kHeaderBytes = 58;

    /// Writes interleaved samples; false when the file cannot be written.
    static bool Write(const std::filesystem::path& path, const std::vector<float>& samples, int sampleRate,
                      int channels) {
        std::ofstream out(path, std::ios::binary);
        if (!out)
            return false;
        const auto dataBytes = static_cast<std::uint32_t>(samples.size() * sizeof(float));
        const auto blockAlign = static_cast<std::uint16_t>(channels * sizeof(float));
        const auto frames = static_cast<std::uint32_t>(samples.size() / static_cast<std::size_t>(channels));
        out.write("RIFF", 4);
        Put32(out, kHeaderBytes - 8 + dataBytes);
        out.write("WAVEfmt ", 8);
        Put32(out, 18);
        Put16(out, 3);  // IEEE float
        Put16(out, static_cast<std::uint16_t>(channels));
        Put32(out, static_cast<std::uint32_t>(sampleRate));
        Put32(out, static_cast<std::uint32_t>(sampleRate) * blockAlign);
        Put16(out, blockAlign);
        Put16(out, 32);
        Put16(out, 0);  // no extension
        // Formats other than integer PCM carry their length in frames.
        out.write("fact", 4);
        Put32(out, 4);
        Put32(out, frames);
        out.write("data", 4);
        Put32(out, dataBytes);
        for (float s : samples) out.write(reinterpret_cast<const char*>(&s), sizeof(float));
        return static_cast<bool>(out);
    }

private:
    static void Put16(std::ofstream& out, std::uint16_t v) {
        const char bytes[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
        out.write(bytes, 2);
    }
    static void Put32(std::ofstream& out, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xff));
    }
};

}  // namespace Tamberlo::Testing
