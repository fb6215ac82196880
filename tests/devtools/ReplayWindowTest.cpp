// The real executable: a run recorded in a window (under Xvfb when it is installed, else SDL's
// offscreen driver) replays headless to the same line, and bad replay files are refused.
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "core/GameSettings.h"
#include "devtools/ReplayFile.h"
#include "ui/promo/AdController.h"
#include "support/Xvfb.h"

namespace {

std::filesystem::path TempPath(const std::string& name) {
    return std::filesystem::temp_directory_path() / ("tamberlo-replay-" + std::to_string(::getpid()) + "-" + name);
}

struct Command {
    int status = -1;
    std::string out;
};

Command Capture(const std::string& command) {
    Command run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe)) run.out += buffer.data();
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string Game() { return std::string(TAMBERLO_BINARY); }

// The window's frames are irregular, and on a loaded machine long: the level request's fade and the
// first frames of the level must be counted from the same clock in both runs.
TEST(ReplayWindowTest, WindowRunReplaysHeadlessToTheSameLine) {
    const auto dataDir = TempPath("data");
    const auto file = TempPath("window.replay");
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    std::ofstream(dataDir / "prefs.json") << "{\"format\":1,\"ints\":{\"" << Tamberlo::GameSettings::KEY_AD_VIEW_COUNT
                                          << "\":" << Tamberlo::AdController::kMaxViews + 2 << "},\"strings\":{}}";
    const std::string game = Game() + " --data-dir " + dataDir.string() + " --level E01-01 --autopilot --seed 3" +
                             " --record " + file.string() + " 2>/dev/null";
    const std::string command =
        Tamberlo::Testing::HaveXvfb() ? "xvfb-run -a -s '-screen 0 1280x720x24' " + game : "SDL_VIDEODRIVER=offscreen " + game;
    const Command window = Capture(command);
    ASSERT_EQ(window.status, 0) << command;
    ASSERT_NE(window.out.find("\"verdict\":\"WIN\""), std::string::npos) << window.out;

    std::string error;
    const auto recorded = Tamberlo::ReplayFile::Load(file, error);
    ASSERT_TRUE(recorded) << error;
    EXPECT_EQ(recorded->seed, 3u);
    EXPECT_EQ(recorded->result + "\n", window.out);
    // Real frame times: a window never runs at an exact sixtieth throughout.
    bool irregular = false;
    for (float seconds : recorded->frameSeconds) irregular = irregular || seconds != recorded->frameSeconds.front();
    EXPECT_TRUE(irregular);

    const Command replay = Capture(Game() + " --replay " + file.string() + " 2>/dev/null");
    EXPECT_EQ(replay.status, 0);
    EXPECT_EQ(replay.out, window.out);
    std::filesystem::remove_all(dataDir);
    std::filesystem::remove(file);
}

TEST(ReplayWindowTest, BadFilesAndOptionsExitWithTwo) {
    const auto bad = TempPath("bad.replay");
    std::ofstream(bad) << "tamberlo-replay 1\nlevel E01-01\nseed 1\npress 4 SIDEWAYS\n";
    const Command badFile = Capture(Game() + " --replay " + bad.string() + " 2>&1");
    EXPECT_EQ(badFile.status, 2);
    EXPECT_NE(badFile.out.find(bad.string() + ":4: 'SIDEWAYS' is not a driving button"), std::string::npos)
        << badFile.out;
    const Command missing = Capture(Game() + " --replay " + TempPath("none.replay").string() + " 2>&1");
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.out.find("none.replay:0: cannot be read"), std::string::npos) << missing.out;
    const Command mixed = Capture(Game() + " --replay " + bad.string() + " --level E01-02 2>&1");
    EXPECT_EQ(mixed.status, 2);
    std::filesystem::remove(bad);
}

}  // namespace
