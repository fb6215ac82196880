#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace Tamberlo::Fuzzing {

/// The fuzzer's bytes as text.
std::string_view AsText(const std::uint8_t* data, std::size_t size);

/// Sends every log line to nowhere for the life of the process, so the fuzzer's own output stays
/// readable and no line piles up in memory.
void SilenceLog();

/// A private asset folder for this process: every shipped file under assets/ is linked in, and
/// Replace() swaps one of them for the fuzzer's bytes.
class FuzzAssetDir {
public:
    FuzzAssetDir();
    ~FuzzAssetDir();
    FuzzAssetDir(const FuzzAssetDir&) = delete;
    FuzzAssetDir& operator=(const FuzzAssetDir&) = delete;

    /// The folder that stands in for assets/.
    const std::filesystem::path& Path() const { return root_; }
    /// Writes bytes to Path()/relative, replacing the shipped file there.
    void Replace(const std::string& relative, std::string_view bytes) const;

private:
    std::filesystem::path root_;
};

/// Stops the process with a message when a property of a loader does not hold.
[[noreturn]] void Fail(std::string_view what);

}  // namespace Tamberlo::Fuzzing
