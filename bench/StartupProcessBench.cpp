// The real executable started cold, ten times: the time to the menu screen (the promo skipped by a
// store that has shown it often enough), the menu-to-level switch (from the tap on level 1 to the
// start popup's play button), and the peak resident memory of a run through the menu and three
// seconds of driving (the child's ru_maxrss, the VmHWM of its /proc status at exit). Resident memory
// counts the mapped pages of shared libraries too (with Mesa's software renderer LLVM alone is about
// 55 MB of them), so the peak of the process's own anonymous memory (RssAnon, sampled every 10 ms) is
// reported beside it. The moments come from the input script's check lines read off the child's log
// as they arrive.
// Needs a display (`xvfb-run -a ./build/release/tamberlo_bench`); without one, or without the
// `tamberlo` executable beside this one, it is skipped with a message.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core/GameSettings.h"
#include "ui/promo/AdController.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRuns = 10;

const char* const kScript =
    "wait scene MenuScene 60\n"
    "check MenuShown\n"
    "wait object EpisodeE01 10\n"
    "tap EpisodeE01\n"
    "wait object Grid/Level01 10\n"
    "wait seconds 1\n"
    "check LevelTapped\n"
    "tap Grid/Level01\n"
    "wait object PlayButton 60\n"
    "check LevelShown\n"
    "tap PlayButton\n"
    "hold 0 FrontPedal\n"
    "wait seconds 3\n"
    "quit\n";

struct Launch {
    bool ok = false;
    std::string error;
    double menuMs = 0.0;    // start to the menu shown
    double switchMs = 0.0;  // tap on level 1 to the start popup
    double peakMb = 0.0;    // peak resident memory
    double peakAnonMb = 0.0;  // peak anonymous resident memory (heap, stacks, driver buffers)
};

// RssAnon of a live process in MB, or 0 once it has gone.
double AnonymousResidentMb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    while (status >> key) {
        if (key == "RssAnon:") {
            double kb = 0.0;
            status >> kb;
            return kb / 1024.0;
        }
        status.ignore(4096, '\n');
    }
    return 0.0;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

Launch Run(const fs::path& binary, const fs::path& scratch) {
    Launch launch;
    const fs::path data = scratch / "data";
    fs::remove_all(data);
    fs::create_directories(data);
    std::ofstream(data / "prefs.json") << "{\"format\":1,\"ints\":{\"" << Tamberlo::GameSettings::KEY_AD_VIEW_COUNT
                                       << "\":" << Tamberlo::AdController::kMaxViews + 2 << "},\"strings\":{}}";
    const fs::path script = scratch / "startup.txt";
    std::ofstream(script) << kScript;

    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        launch.error = "no pipe";
        return launch;
    }
    const auto start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipeFds[1], STDERR_FILENO);
        const int devNull = open("/dev/null", O_WRONLY);
        if (devNull >= 0) dup2(devNull, STDOUT_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        const std::string dataArg = data.string();
        const std::string scriptArg = script.string();
        execl(binary.c_str(), binary.c_str(), "--data-dir", dataArg.c_str(), "--input-script", scriptArg.c_str(),
              "--seed", "7", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeFds[1]);
    std::optional<Clock::time_point> menu, tapped, shown;
    std::string pending;
    std::string log;
    char buffer[4096];
    for (;;) {
        pollfd readable{pipeFds[0], POLLIN, 0};
        const int ready = poll(&readable, 1, 10);
        launch.peakAnonMb = std::max(launch.peakAnonMb, AnonymousResidentMb(child));
        if (ready == 0) continue;
        const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        const auto now = Clock::now();
        pending.append(buffer, static_cast<std::size_t>(n));
        for (std::size_t eol; (eol = pending.find('\n')) != std::string::npos;) {
            const std::string line = pending.substr(0, eol);
            pending.erase(0, eol + 1);
            if (line.find("check MenuShown:") != std::string::npos) menu = now;
            if (line.find("check LevelTapped:") != std::string::npos) tapped = now;
            if (line.find("check LevelShown:") != std::string::npos) shown = now;
            if (line.find("error") != std::string::npos) log += line + "\n";
        }
    }
    close(pipeFds[0]);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !menu || !tapped || !shown) {
        launch.error = "the run failed (exit " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) +
                       "): " + (log.empty() ? std::string("no error logged") : log);
        return launch;
    }
    const auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
    launch.ok = true;
    launch.menuMs = ms(*menu - start);
    launch.switchMs = ms(*shown - *tapped);
    launch.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    return launch;
}

void BM_ColdStartToMenuAndLevelSwitch(benchmark::State& state) {
    const fs::path binary = fs::read_symlink("/proc/self/exe").parent_path() / "tamberlo";
    if (!fs::exists(binary)) {
        state.SkipWithError(("no executable at " + binary.string()).c_str());
        return;
    }
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        state.SkipWithError("no display; run under xvfb-run -a");
        return;
    }
    const fs::path scratch = fs::temp_directory_path() / ("tamberlo-startup-bench-" + std::to_string(getpid()));
    std::vector<double> menu, level, peak, peakAnon;
    for (auto _ : state) {
        for (int i = 0; i < kRuns; ++i) {
            const Launch launch = Run(binary, scratch);
            if (!launch.ok) {
                state.SkipWithError(launch.error.c_str());
                fs::remove_all(scratch);
                return;
            }
            menu.push_back(launch.menuMs);
            level.push_back(launch.switchMs);
            peak.push_back(launch.peakMb);
            peakAnon.push_back(launch.peakAnonMb);
        }
    }
    fs::remove_all(scratch);
    state.counters["menu_median_ms"] = Median(menu);
    state.counters["switch_median_ms"] = Median(level);
    state.counters["peak_rss_MB"] = *std::max_element(peak.begin(), peak.end());
    state.counters["peak_anon_MB"] = *std::max_element(peakAnon.begin(), peakAnon.end());
    state.SetLabel(std::to_string(kRuns) + " cold starts; switch = tap on level 1 to the start popup, fades included");
}
BENCHMARK(BM_ColdStartToMenuAndLevelSwitch)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
