/*
 * Helpers for the fuzz targets: a muted log, a throwaway asset folder and an abort for broken
 * properties.
 */
#include "FuzzSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "content/LevelCatalogueLoader.h"
#include "engine/core/Log.h"

namespace Tamberlo::Fuzzing {

namespace fs = std::filesystem;

// Borrows the fuzzer's buffer without copying, so the view must not be kept past the current
// input.
std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

void SilenceLog() {
    Engine::Log::SetSink([](Engine::LogLevel, std::string_view) {});
}

FuzzAssetDir::FuzzAssetDir() {
    // The process id keeps fuzzers running side by side apart; leftovers under a reused id are
    // cleared first.
    root_ = fs::temp_directory_path() / ("tamberlo-fuzz-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    const fs::path shipped = LevelCatalogueLoader::DefaultAssetDir();
    // Symbolic links keep the set-up cheap; a file the fuzzer replaces becomes a real file, so the
    // shipped one is never written.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(shipped)) {
        const fs::path target = root_ / fs::relative(entry.path(), shipped);
        if (entry.is_directory())
            fs::create_directories(target);
        else
            fs::create_symlink(entry.path(), target);
    }
}

FuzzAssetDir::~FuzzAssetDir() {
    // With an error_code, a failed clean-up does not throw out of the destructor.
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}

void FuzzAssetDir::Replace(const std::string& relative, std::string_view bytes) const {
    const fs::path path = root_ / relative;
    // Opening the link for writing would follow it and truncate the shipped file, so the link goes
    // first.
    fs::remove(path);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void Fail(std::string_view what) {
    std::fprintf(stderr, "property failed: %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}

}  // namespace Tamberlo::Fuzzing
