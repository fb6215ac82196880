// The seeded monkey of the real executable in a window: a random input script taps anywhere, holds
// the pedals, presses the driving and menu keys and toggles full screen with F11 across the menu and
// the levels, then quits. No error line, a clean exit, the window really changing between windowed
// and full screen (the screenshots' sizes follow every toggle), and a good store at the end.
// TAMBERLO_MONKEY_SEED replays a run; the script is kept beside the artefacts when the test fails.
#include <cairo.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/GameSettings.h"
#include "engine/prefs/MemoryPlayerPrefs.h"
#include "engine/prefs/PrefsFileFormat.h"
#include "engine/prefs/TempFolder.h"
#include "soak/MonkeySeed.h"
#include "soak/SoakLength.h"
#include "ui/promo/AdController.h"
#include "support/Xvfb.h"

namespace Tamberlo {
namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kDefaultSeed = 20261223;
// The window opens at 1280 x 720 on a 1920 x 1080 screen, so the two modes differ in size.
constexpr int kWindowWidth = 1280;
constexpr int kScreenWidth = 1920;
// Escape is left to the headless monkey: on the episode screen it opens the quit popup, and a random
// tap on its button would end the run before the script does.
const char* const kKeys[] = {"Right", "Left", "D", "A", "Space", "Return", "M"};

int PngWidth(const fs::path& png) {
    cairo_surface_t* image = cairo_image_surface_create_from_png(png.c_str());
    const int width = cairo_surface_status(image) == CAIRO_STATUS_SUCCESS ? cairo_image_surface_get_width(image) : 0;
    cairo_surface_destroy(image);
    return width;
}

// A script of `steps` random actions; after each full-screen toggle it waits a few frames and takes a
// numbered screenshot, whose expected width goes into `expectedWidths`.
std::string MonkeyScript(std::uint32_t seed, int steps, std::vector<int>& expectedWidths) {
    std::mt19937 random(seed);
    const auto uniform = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    std::ostringstream script;
    script << "wait scene MenuScene 60\n";
    bool fullscreen = false;
    bool pedalHeld = false;
    for (int step = 0; step < steps; ++step) {
        const int roll = uniform(0, 99);
        if (roll < 40) {
            script << "tap " << uniform(0, 1919) << " " << uniform(0, 1079) << "\n";
        } else if (roll < 55) {
            // The pedals sit in the bottom corners; a held one is let go some steps later.
            if (pedalHeld) {
                script << "lift 1\n";
            } else {
                const int x = uniform(0, 1) ? uniform(1650, 1900) : uniform(20, 270);
                script << "hold 1 " << x << " " << uniform(850, 1060) << "\n";
            }
            pedalHeld = !pedalHeld;
        } else if (roll < 80) {
            script << "key " << kKeys[uniform(0, static_cast<int>(std::size(kKeys)) - 1)] << "\n";
        } else if (roll < 86) {
            fullscreen = !fullscreen;
            expectedWidths.push_back(fullscreen ? kScreenWidth : kWindowWidth);
            script << "key F11\nwait frames 10\nscreenshot monkey-" << expectedWidths.size() << ".png\n";
        }
        script << "wait frames " << uniform(1, 10) << "\n";
    }
    if (pedalHeld) script << "lift 1\n";
    script << "quit\n";
    return script.str();
}

TEST(WindowMonkeyTest, RandomInputInAWindowTogglingFullScreenNeverLogsAnErrorAndLeavesAGoodStore) {
    if (!Testing::HaveXvfb()) GTEST_SKIP() << "needs xvfb-run: full screen under SDL's offscreen driver has no screen size";
    const Testing::SoakLength length = Testing::SoakLength::FromEnvironment();
    const std::uint32_t seed = Testing::MonkeySeedFromEnvironment(kDefaultSeed);
    const int steps = length.Pick(100, 200, 6000);
    std::printf("window monkey: %s run, %d steps, seed %u (TAMBERLO_MONKEY_SEED=%u repeats it)\n",
                length.Name().c_str(), steps, seed, seed);
    RecordProperty("seed", static_cast<int>(seed));
    SCOPED_TRACE("monkey seed " + std::to_string(seed));

    Engine::Testing::TempFolder folder;
    const fs::path data = folder.Path() / "data";
    fs::create_directories(data);
    std::ofstream(data / "prefs.json") << "{\"format\":1,\"ints\":{\"" << GameSettings::KEY_AD_VIEW_COUNT
                                       << "\":" << AdController::kMaxViews + 2 << "},\"strings\":{}}";
    std::vector<int> expectedWidths;
    const fs::path scriptPath = folder.Path() / "monkey.txt";
    std::ofstream(scriptPath) << MonkeyScript(seed, steps, expectedWidths);
    ASSERT_FALSE(expectedWidths.empty()) << "a script that never toggles full screen proves nothing about it";

    const fs::path logPath = folder.Path() / "log.txt";
    const std::string command = "xvfb-run -a -s '-screen 0 1920x1080x24' " + std::string(TAMBERLO_BINARY) +
                                " --data-dir " + data.string() + " --input-script " + scriptPath.string() +
                                " --artefacts " + folder.Path().string() + " >" + logPath.string() + " 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream logFile(logPath);
    std::vector<std::string> problems;
    for (std::string line; std::getline(logFile, line);)
        if (line.rfind("error:", 0) == 0 || line.find("Could not change full screen") != std::string::npos)
            problems.push_back(line);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the game did not end cleanly, log: " << logPath;
    EXPECT_TRUE(problems.empty()) << problems.front();

    for (std::size_t i = 0; i < expectedWidths.size(); ++i) {
        const fs::path shot = folder.Path() / ("monkey-" + std::to_string(i + 1) + ".png");
        EXPECT_EQ(PngWidth(shot), expectedWidths[i]) << shot << " after toggle " << i + 1;
    }

    const auto bytes = Engine::Testing::TempFolder::Read((data / "prefs.json").string());
    ASSERT_TRUE(bytes.has_value());
    Engine::MemoryPlayerPrefs values;
    std::string reason;
    EXPECT_TRUE(Engine::PrefsFileFormat::Read(*bytes, values, reason)) << reason;
}

}  // namespace
}  // namespace Tamberlo
