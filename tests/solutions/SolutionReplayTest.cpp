// Every recorded solution in this folder (one "<level>.replay" per level, re-recorded by
// scripts/record-solutions.sh) still wins its level with at least one star when replayed.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/LevelCatalogueLoader.h"
#include "devtools/HeadlessLevelRun.h"
#include "devtools/ReplayFile.h"

namespace Tamberlo {
namespace {

std::filesystem::path SolutionDir() {
    return LevelCatalogueLoader::DefaultAssetDir().parent_path() / "tests" / "solutions";
}

std::vector<std::string> SolutionFiles() {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(SolutionDir(), error))
        if (entry.path().extension() == ".replay") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

class SolutionReplayTest : public ::testing::TestWithParam<std::string> {};

TEST_P(SolutionReplayTest, StillWinsWithAStar) {
    const auto path = SolutionDir() / (GetParam() + ".replay");
    std::string error;
    const auto file = ReplayFile::Load(path, error);
    ASSERT_TRUE(file) << error;
    // The file is found by its name: it must hold the run of that level.
    EXPECT_EQ(file->level.ToString(), GetParam());

    HeadlessLevelRun::Settings settings;
    settings.replay = &*file;
    settings.level = file->level;
    settings.maxSeconds = 300.0f;
    settings.assetDir = LevelCatalogueLoader::DefaultAssetDir();
    const auto outcome = HeadlessLevelRun::Run(settings, error);
    ASSERT_TRUE(outcome) << error;
    const std::string line = outcome->ToJsonLine();
    ASSERT_TRUE(outcome->result) << GetParam() << " no longer ends: " << line << "\nrecorded: " << file->result;
    EXPECT_EQ(outcome->result->status, GameEndResult::Status::WIN) << line << "\nrecorded: " << file->result;
    EXPECT_GE(outcome->result->stars, 1) << line;
    EXPECT_TRUE(outcome->errors.empty()) << outcome->errors.front();
}

INSTANTIATE_TEST_SUITE_P(Levels, SolutionReplayTest, ::testing::ValuesIn(SolutionFiles()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });
// An empty folder (while solutions are re-recorded) is not a failure of the suite itself.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(SolutionReplayTest);

}  // namespace
}  // namespace Tamberlo
