// Every input the fuzzers found a fault with is kept in fuzz/regressions/<harness>/ and read here by
// the loader it broke, with the promise that loader failed to keep.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/GameSettings.h"
#include "devtools/ReplayFile.h"
#include "engine/prefs/MemoryPlayerPrefs.h"
#include "engine/prefs/PrefsFileFormat.h"

namespace Tamberlo {
namespace {

namespace fs = std::filesystem;

// Takes the parent of the asset directory, so /x/assets gives /x/fuzz/regressions. A trailing
// slash in TAMBERLO_ASSET_DIR would break this, since parent_path() would then only strip the
// slash.
fs::path RegressionDir() { return fs::path(TAMBERLO_ASSET_DIR).parent_path() / "fuzz" / "regressions"; }

// Binary mode keeps the finding byte for byte. A file that can't be opened reads as an empty
// string, not as an error.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void ReplayReadsOrIsRefused(const std::string& text) {
    std::string error;
    std::optional<ReplayFile> replay;
    ASSERT_NO_THROW(replay = ReplayFile::Parse(text, "found.replay", error));
    if (!replay) {
        // rfind from position 0 can only match at the very start, so this demands that the message
        // begin with the name given to Parse.
        EXPECT_EQ(error.rfind("found.replay:", 0), 0u) << error;
        return;
    }
    const std::string written = replay->ToText();
    const auto again = ReplayFile::Parse(written, "written.replay", error);
    ASSERT_TRUE(again.has_value()) << error;
    // The two written texts are compared, not the input, which may be laid out differently and
    // still be accepted.
    EXPECT_EQ(again->ToText(), written);
}

void PrefsFileLoadsOrIsRefused(const std::string& bytes) {
    Engine::MemoryPlayerPrefs values;
    std::string reason;
    if (!Engine::PrefsFileFormat::Read(bytes, values, reason)) {
        EXPECT_FALSE(reason.empty());
        return;
    }
    std::string written;
    Engine::PrefsFileFormat::Write(values, written);
    Engine::MemoryPlayerPrefs again;
    ASSERT_TRUE(Engine::PrefsFileFormat::Read(written, again, reason)) << reason;
    // Values are compared here, not bytes, so accepted input need not match the writer's own
    // formatting.
    EXPECT_EQ(again.Ints(), values.Ints());
    EXPECT_EQ(again.Strings(), values.Strings());
}

void IntListReadsOrIsRefused(const std::string& text) {
    const auto reading = GameSettings::TryDeserializeIntList(text);
    if (!reading.unreadable.empty()) {
        // Both readers must agree: whatever TryDeserializeIntList reports as unreadable,
        // DeserializeIntList has to throw on.
        EXPECT_THROW(GameSettings::DeserializeIntList(text), std::invalid_argument);
        return;
    }
    EXPECT_EQ(GameSettings::DeserializeIntList(GameSettings::SerializeIntList(reading.values)), reading.values);
}

struct Harness {
    const char* folder;
    std::function<void(const std::string&)> check;
};

TEST(FuzzRegressionTest, EveryKeptFindingReadsWithoutAFault) {
    const Harness harnesses[] = {
        {"ReplayFileFuzz", ReplayReadsOrIsRefused},
        {"PrefsFileFuzz", PrefsFileLoadsOrIsRefused},
        {"IntListFuzz", IntListReadsOrIsRefused},
    };
    ASSERT_TRUE(fs::is_directory(RegressionDir())) << RegressionDir();
    int files = 0;
    for (const Harness& harness : harnesses) {
        const fs::path folder = RegressionDir() / harness.folder;
        // A harness without a folder is skipped; the count at the end keeps the test from passing
        // when nothing was read at all.
        if (!fs::is_directory(folder)) continue;
        for (const auto& entry : fs::directory_iterator(folder)) {
            SCOPED_TRACE(entry.path().string());
            // A failed ASSERT inside a check leaves only that check, so the remaining files still
            // run, and the trace names the file at fault.
            harness.check(ReadFile(entry.path()));
            ++files;
        }
    }
    EXPECT_GT(files, 0) << "no finding was read from " << RegressionDir();
}

TEST(FuzzRegressionTest, AResultLineWithoutTextReadsAsAnEmptyResult) {
    std::string error;
    std::optional<ReplayFile> replay;
    // The last line is the bare key, with neither a space nor a value after it.
    ASSERT_NO_THROW(replay = ReplayFile::Parse("tamberlo-replay 1\nlevel E01-01\nseed 3\nresult\n", "r.replay", error));
    ASSERT_TRUE(replay.has_value()) << error;
    EXPECT_EQ(replay->result, "");
}

}  // namespace
}  // namespace Tamberlo
