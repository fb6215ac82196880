#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "devtools/LevelId.h"
#include "devtools/ReplayEvent.h"

namespace Tamberlo {

/// A recorded run: the level, the vehicles, the seed, the length of every frame from the moment the
/// level was asked for, and the player's actions between those frames. Written and read as text.
class ReplayFile {
public:
    /// Version written in the first line; the only one read.
    static constexpr int kVersion = 1;

    LevelId level;                        ///< the level played
    int vehicle = 0;                      ///< vehicle index for levels without a delivery task
    int cargoVehicle = 0;                 ///< vehicle index for levels with a delivery task
    std::uint64_t seed = 1;               ///< random seed set when the level was asked for
    std::vector<float> frameSeconds;      ///< real length of each frame, seconds; empty: 1/60 each
    std::vector<ReplayEvent> events;      ///< actions in the order they happened
    std::string result;                   ///< the JSON line the run ended with (empty: unknown)

    /// Length of the frame that follows `framesDone` frames, seconds (1/60 past the recorded ones).
    float FrameSeconds(std::int64_t framesDone) const;

    /// The text of the file.
    std::string ToText() const;
    /// Writes the file; false with error set when it cannot be written.
    bool Save(const std::filesystem::path& path, std::string& error) const;
    /// Reads text; on a fault returns nothing and sets error to "name:line: message".
    static std::optional<ReplayFile> Parse(const std::string& text, const std::string& name, std::string& error);
    /// Reads a file; on a fault returns nothing and sets error to "file:line: message".
    static std::optional<ReplayFile> Load(const std::filesystem::path& path, std::string& error);
};

}  // namespace Tamberlo
