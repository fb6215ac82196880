// Plays the real executable in a window (under Xvfb when it is installed, else SDL's offscreen
// driver) through input scripts, as a player would: taps on the interface, the pedal held, the
// screens checked through the script's logged checks and screenshots. The screenshots are kept in
// the artefact folder: $TAMBERLO_ARTEFACTS, else "artefacts" beside the executable.
#include <cairo.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/GameSettings.h"
#include "ui/promo/AdController.h"
#include "support/Xvfb.h"

namespace Tamberlo {
namespace {

namespace fs = std::filesystem;

// A variable that is set but empty counts as unset, so the screenshots do not end up under an
// empty path.
fs::path ArtefactDir() {
    if (const char* dir = std::getenv("TAMBERLO_ARTEFACTS"); dir && *dir) return dir;
    return fs::path(TAMBERLO_BINARY).parent_path() / "artefacts";
}

struct RunResult {
    // Stays -1 unless the program exits normally, so a run that never finished cannot pass for a
    // success.
    int exitCode = -1;
    std::string log;

    // The state part of every "check NAME: ..." line of the script for that name, in order.
    std::vector<std::string> Checks(const std::string& name) const {
        std::vector<std::string> states;
        // The closing colon and space end the name, so a check of "Star1" does not pick up lines
        // for "Star10". For Grid/Level02/Padlock, a line ending in "Padlock: inactive" yields
        // "inactive".
        const std::string marker = "input script: check " + name + ": ";
        std::istringstream lines(log);
        for (std::string line; std::getline(lines, line);) {
            // The marker may stand anywhere in the line, which tolerates a log prefix before it.
            const auto at = line.find(marker);
            if (at != std::string::npos) states.push_back(line.substr(at + marker.size()));
        }
        return states;
    }
};

// One scratch folder per test: the data folder, the script and the program's log.
class ScriptedWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id keeps parallel test runs apart and the test name keeps tests within one
        // process apart. Leftovers of an earlier process with the same id are removed before the
        // folder is made.
        scratch_ = fs::temp_directory_path() / ("tamberlo-scripted-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(scratch_);
        fs::create_directories(scratch_);
        // Only the path is set here; the folder is left uncreated, so a test can tell whether a
        // launch wrote a store into it.
        dataDir_ = scratch_ / "data";
        fs::create_directories(ArtefactDir());
    }
    void TearDown() override { fs::remove_all(scratch_); }

    // Runs the program to its end and returns its exit code and log. Launches within one test
    // share the data folder, so a later one sees the progress saved by an earlier one, while the
    // counter gives each launch its own script and log file.
    RunResult Launch(const std::string& script, const std::string& extraArgs = "") {
        const fs::path scriptPath = scratch_ / ("script-" + std::to_string(++launches_) + ".txt");
        const fs::path logPath = scratch_ / ("log-" + std::to_string(launches_) + ".txt");
        // The temporary stream closes at the end of this statement, so the script is fully on disk
        // before the program reads it.
        std::ofstream(scriptPath) << script;
        const std::string game = std::string(TAMBERLO_BINARY) + " --data-dir " + dataDir_.string() +
                                 " --input-script " + scriptPath.string() + " --artefacts " + ArtefactDir().string() +
                                 " " + extraArgs + " >" + logPath.string() + " 2>&1";
        // With -a, xvfb-run picks a free display number, so several runs can go on at once.
        const std::string command =
            Testing::HaveXvfb() ? "xvfb-run -a -s '-screen 0 1280x720x24' " + game : "SDL_VIDEODRIVER=offscreen " + game;
        const int status = std::system(command.c_str());
        RunResult result;
        // std::system returns a wait status, not an exit code. Its own failure value of -1 does
        // not count as a normal exit and also ends up as -1.
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream log(logPath);
        std::ostringstream text;
        text << log.rdbuf();
        result.log = text.str();
        return result;
    }

    // A store that has seen the promo often enough, so the first scene only waits a second.
    void SkipPromoInStore() {
        // Has to be called before Launch, and creates the data folder itself because SetUp does
        // not.
        fs::create_directories(dataDir_);
        std::ofstream(dataDir_ / "prefs.json")
            << "{\"format\":1,\"ints\":{\"" << GameSettings::KEY_AD_VIEW_COUNT << "\":" << AdController::kMaxViews + 2
            << "},\"strings\":{}}";
    }

    fs::path scratch_;
    fs::path dataDir_;
    int launches_ = 0;
};

// What a screenshot shows, counted over 4-bit-per-channel colour bins.
struct ImageSummary {
    // The defaults describe a file that could not be read; the largest share of 1.0 then fails the
    // flat-frame limit as well.
    bool loaded = false;
    int width = 0;
    int height = 0;
    int distinctColours = 0;
    double largestShare = 1.0;  // share of the pixels in the most common bin
    // Row by row from the top, as 0xRRGGBB without the alpha byte.
    std::vector<std::uint32_t> pixels;
};

ImageSummary Summarise(const fs::path& png) {
    ImageSummary summary;
    // On failure cairo returns a surface in an error state rather than null, so the status is what
    // tells, and that surface is destroyed too.
    cairo_surface_t* image = cairo_image_surface_create_from_png(png.c_str());
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(image);
        return summary;
    }
    summary.loaded = true;
    summary.width = cairo_image_surface_get_width(image);
    summary.height = cairo_image_surface_get_height(image);
    // The stride is in bytes and may exceed four times the width, so each row's start is computed
    // from it.
    const int stride = cairo_image_surface_get_stride(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    std::map<std::uint32_t, int> bins;
    for (int y = 0; y < summary.height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < summary.width; ++x) {
            const std::uint32_t p = row[x] & 0xFFFFFFu;
            summary.pixels.push_back(p);
            // Keeps the upper four bits of each channel, so near shades share a bin: 0x87CEEB
            // falls into 0x80C0E0. Slight shading therefore does not pass for many colours.
            ++bins[p & 0xF0F0F0u];
        }
    }
    cairo_surface_destroy(image);
    int largest = 0;
    for (const auto& [bin, count] : bins) largest = std::max(largest, count);
    summary.distinctColours = static_cast<int>(bins.size());
    // The product is taken in double, which avoids integer overflow; an image without pixels keeps
    // a share of 1.0.
    const double total = static_cast<double>(summary.width) * summary.height;
    summary.largestShare = total > 0 ? largest / total : 1.0;
    return summary;
}

void ExpectDrawnScreen(const fs::path& png) {
    SCOPED_TRACE(png.string());
    const ImageSummary summary = Summarise(png);
    // A failed ASSERT leaves only this helper, so the calling test carries on and has to cope with
    // an unreadable image.
    ASSERT_TRUE(summary.loaded) << "not a readable PNG";
    EXPECT_GE(summary.width, 640);
    EXPECT_GE(summary.height, 360);
    EXPECT_GE(summary.distinctColours, 24) << "a blank or flat frame";
    EXPECT_LT(summary.largestShare, 0.7) << "one colour covers most of the frame";
}

// Reads the number out of a check state: text="12" gives 12, as atoi stops at the closing quote. A
// state without text gives -1, which differs from a shown zero, but text that does not start with
// a number gives 0.
int NumberIn(const std::string& checkState) {
    const std::string marker = "text=\"";
    const auto at = checkState.find(marker);
    if (at == std::string::npos) return -1;
    return std::atoi(checkState.c_str() + at + marker.size());
}

// The coin counter is checked before the pedal goes down and again while it is still held, so the
// difference comes from the drive. The two screenshots are taken during the same hold and compared
// with each other.
TEST_F(ScriptedWindowTest, LevelDrivenWithTheFrontPedalCollectsCoins) {
    SkipPromoInStore();
    const RunResult run = Launch(
        "wait scene GameScene 40\n"
        "wait object PlayButton 20\n"
        "check CoinCounter/CoinsValue\n"
        "tap PlayButton\n"
        "wait gone PlayButton 10\n"
        "hold 0 FrontPedal\n"
        "after 2 screenshot level-E01-01-drive-1.png\n"
        "after 3 screenshot level-E01-01-drive-2.png\n"
        "check CoinCounter/CoinsValue\n"
        "lift 0\n"
        "quit\n",
        "--level E01-01");
    ASSERT_EQ(run.exitCode, 0) << run.log;

    const auto coins = run.Checks("CoinCounter/CoinsValue");
    // The count is asserted first because the lines below index both entries.
    ASSERT_EQ(coins.size(), 2u) << run.log;
    // Searching backwards from position 0 can only match at the start, which makes this a prefix
    // test.
    EXPECT_EQ(coins[0].rfind("active", 0), 0u) << coins[0];
    EXPECT_EQ(NumberIn(coins[0]), 0) << coins[0];
    EXPECT_GT(NumberIn(coins[1]), 0) << "no coin was collected while driving: " << coins[1];

    const fs::path first = ArtefactDir() / "level-E01-01-drive-1.png";
    const fs::path second = ArtefactDir() / "level-E01-01-drive-2.png";
    ExpectDrawnScreen(first);
    ExpectDrawnScreen(second);
    const ImageSummary a = Summarise(first);
    const ImageSummary b = Summarise(second);
    // Two unreadable images both have no pixels and pass this line, but then fail the final
    // comparison, since 0 is not greater than 0.
    ASSERT_EQ(a.pixels.size(), b.pixels.size());
    std::size_t differing = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i)
        if (a.pixels[i] != b.pixels[i]) ++differing;
    // Sky and ground are flat colours: only the hills, the scenery and the coins give away the motion.
    EXPECT_GT(differing, a.pixels.size() / 25) << "the view did not move while driving";
}

// The first launch finishes a level on autopilot and compares the menu before and after; the
// second starts the program afresh on the same data folder, which shows that the unlock was stored
// and not just held in memory.
TEST_F(ScriptedWindowTest, FinishedLevelUnlocksTheNextOneForGood) {
    const RunResult first = Launch(
        "wait object SkipButton 20\n"
        "tap SkipButton\n"
        "wait scene MenuScene 30\n"
        "wait object EpisodeE01 10\n"
        "wait seconds 0.5\n"
        "screenshot menu-episodes.png\n"
        "check EpisodeE01/Stars/StarsAchieved\n"
        "tap EpisodeE01\n"
        "wait object Grid/Level02 10\n"
        "wait seconds 1\n"
        "check Grid/Level02/Padlock\n"
        "tap Grid/Level01\n"
        "wait scene GameScene 30\n"
        "wait object WinPopup(Clone)/Window/MenuButton 120\n"
        "wait seconds 0.5\n"
        "tap WinPopup(Clone)/Window/MenuButton\n"
        "wait scene MenuScene 30\n"
        "wait object EpisodeE01 10\n"
        "check EpisodeE01/Stars/StarsAchieved\n"
        "tap EpisodeE01\n"
        "wait object Grid/Level02 10\n"
        "wait seconds 1\n"
        "screenshot menu-levels.png\n"
        "check Grid/Level02/Padlock\n"
        "check Grid/Level03/Padlock\n"
        "check Grid/Level01/Star1\n"
        "tap LevelScreen/BackButton\n"
        "wait gone LevelScreen 10\n"
        "wait seconds 1\n"
        "tap VehiclesButton\n"
        "wait object VehicleScreen 10\n"
        "wait seconds 1\n"
        "screenshot menu-vehicles.png\n"
        "quit\n",
        "--autopilot");
    ASSERT_EQ(first.exitCode, 0) << first.log;
    const auto stars = first.Checks("EpisodeE01/Stars/StarsAchieved");
    ASSERT_EQ(stars.size(), 2u) << first.log;
    EXPECT_EQ(stars[0], "active text=\"0\"");
    EXPECT_GE(NumberIn(stars[1]), 1) << "the finished level shows no star on its episode card";
    // The order matters: the padlock is seen before the level is played and again after it. Level
    // 3 stays locked, so finishing one level opens only the next.
    EXPECT_EQ(first.Checks("Grid/Level02/Padlock"), (std::vector<std::string>{"active", "inactive"}));
    EXPECT_EQ(first.Checks("Grid/Level03/Padlock"), (std::vector<std::string>{"active"}));
    EXPECT_EQ(first.Checks("Grid/Level01/Star1"), (std::vector<std::string>{"active"}));
    for (const char* shot : {"menu-episodes.png", "menu-levels.png", "menu-vehicles.png"})
        ExpectDrawnScreen(ArtefactDir() / shot);

    // Runs without the autopilot and plays nothing, so whatever is unlocked here comes from the
    // store.
    const RunResult second = Launch(
        "wait object SkipButton 20\n"
        "tap SkipButton\n"
        "wait scene MenuScene 30\n"
        "wait object EpisodeE01 10\n"
        "tap EpisodeE01\n"
        "wait object Grid/Level02 10\n"
        "wait seconds 0.5\n"
        "check Grid/Level02/Padlock\n"
        "check Grid/Level03/Padlock\n"
        "quit\n");
    ASSERT_EQ(second.exitCode, 0) << second.log;
    EXPECT_EQ(second.Checks("Grid/Level02/Padlock"), (std::vector<std::string>{"inactive"}));
    EXPECT_EQ(second.Checks("Grid/Level03/Padlock"), (std::vector<std::string>{"active"}));
}

// The second script line gives tap a single number, and the refusal has to name that line. Exit
// code 2 sets a refused script apart from a failed wait, which ends with 1.
TEST_F(ScriptedWindowTest, BadScriptIsRefusedBeforeAnythingRuns) {
    const RunResult run = Launch("wait scene MenuScene\ntap 10\nquit\n");
    EXPECT_EQ(run.exitCode, 2) << run.log;
    EXPECT_NE(run.log.find("script-1.txt:2: tap needs both X and Y of a point"), std::string::npos) << run.log;
    // Meaningful only because this test never fills the store itself.
    EXPECT_FALSE(fs::exists(dataDir_ / "prefs.json")) << "the game started although the script was refused";
}

// The first wait is meant to succeed, so the reported line number 2 shows that the script got as
// far as the object that never appears. The quit after it must not turn the run into a success.
TEST_F(ScriptedWindowTest, TimedOutWaitEndsTheRunAsAFailure) {
    SkipPromoInStore();
    const RunResult run = Launch("wait scene MenuScene 30\nwait object NoSuchThing 0.5\nquit\n");
    EXPECT_EQ(run.exitCode, 1) << run.log;
    EXPECT_NE(run.log.find("script-1.txt:2: timed out after 0.5 s waiting for object 'NoSuchThing'"),
              std::string::npos)
        << run.log;
}

}  // namespace
}  // namespace Tamberlo
