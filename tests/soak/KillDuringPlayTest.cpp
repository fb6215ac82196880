// Kills the real game (SIGKILL) at random moments of its start, its menus and its play, dozens of
// times (thousands in the long soak), each worker on its own data folder. After every kill the
// progress on disk must be a good file that holds what the game had before the launch or what it
// wrote after: never lost, never reset to the defaults, never half a file.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/GameSettings.h"
#include "engine/prefs/MemoryPlayerPrefs.h"
#include "engine/prefs/PrefsFileFormat.h"
#include "soak/SoakLength.h"

namespace Tamberlo {
namespace {

namespace fs = std::filesystem;
using Engine::MemoryPlayerPrefs;
using Engine::PrefsFileFormat;

constexpr std::uint32_t kSeed = 0x51a7e;
constexpr int kSaveWaitSeconds = 30;
constexpr std::int32_t kSeededCoins = 100000;
constexpr std::int32_t kSeededUnlockedLevels = 3;
constexpr const char* kMarkerKey = "robust_marker";
constexpr const char* kMarkerText = "kept across every kill";

// Through the menu into a level driven by the autopilot and back, so that kills land in the start-up,
// the menu's writes (episode, vehicle, sound), the level and its result.
constexpr const char* kScript =
    "wait scene MenuScene 60\n"
    "wait object EpisodeE01 20\n"
    "tap EpisodeE01\n"
    "wait object Grid/Level01 20\n"
    "wait seconds 1\n"
    "tap Grid/Level01\n"
    "wait scene GameScene 60\n"
    "wait object WinPopup(Clone)/Window/MenuButton 180\n"
    "wait seconds 0.5\n"
    "tap WinPopup(Clone)/Window/MenuButton\n"
    "wait scene MenuScene 60\n"
    "quit\n";

std::string Binary() {
    if (const char* path = std::getenv("TAMBERLO_BINARY"); path && *path) return path;
    return TAMBERLO_BINARY;
}

std::vector<int> ListOrEmpty(const MemoryPlayerPrefs& values, const std::string& key) {
    try {
        return GameSettings::DeserializeIntList(values.GetString(key, ""));
    } catch (const std::exception&) {
        return {-1};
    }
}

// One data folder and the progress last seen in it.
class Worker {
public:
    Worker(fs::path folder, std::uint32_t seed) : folder_(std::move(folder)), random_(seed) {
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "data");
        std::ofstream(folder_ / "script.txt") << kScript;
        MemoryPlayerPrefs seeded;
        seeded.SetInt(std::string(GameSettings::KEY_COINS_AMOUNT), kSeededCoins);
        // Past the promo's launches, so that every launch goes straight to the menu.
        seeded.SetInt(std::string(GameSettings::KEY_AD_VIEW_COUNT), 100);
        seeded.SetInt(GameSettings::EpisodeKey(GameSettings::KEY_UNLOCKED_EPISODE_LEVELS, 1), kSeededUnlockedLevels);
        seeded.SetString(kMarkerKey, kMarkerText);
        std::string bytes;
        PrefsFileFormat::Write(seeded, bytes);
        std::ofstream(folder_ / "data" / "prefs.json", std::ios::binary) << bytes;
        last_ = seeded;
    }

    // Runs the kills; returns the faults found, each naming the round.
    std::vector<std::string> Run(int kills) {
        std::vector<std::string> faults;
        // Even rounds count from the start of the process and also land in its start-up; odd rounds
        // wait for one to three saves of this launch first, then a little more, so that every one of
        // them kills a game that is writing, however slow the machine.
        std::uniform_real_distribution<double> fromStart(std::log(0.05), std::log(6.0));
        std::uniform_real_distribution<double> afterSave(std::log(0.001), std::log(1.5));
        for (int round = 0; round < kills && faults.size() < 5; ++round) {
            const bool waitForSaves = round % 2 == 1;
            const int saves = waitForSaves ? std::uniform_int_distribution<int>(1, 3)(random_) : 0;
            const double seconds = std::exp(waitForSaves ? afterSave(random_) : fromStart(random_));
            const std::string describe = " round " + std::to_string(round) + " (killed " + std::to_string(seconds) +
                                         " s after " + (waitForSaves ? std::to_string(saves) + " saves" : "the start") +
                                         "): ";
            int seen = 0;
            if (!Launch(saves, seconds, seen)) {
                faults.push_back("the game could not be started: " + Binary());
                break;
            }
            if (seen > 0) ++roundsWithWrites_;
            if (waitForSaves && seen == 0)
                faults.push_back(folder_.string() + describe + "the game saved nothing in " +
                                 std::to_string(kSaveWaitSeconds) + " s");
            const std::string fault = Check();
            if (!fault.empty()) faults.push_back(folder_.string() + describe + fault);
        }
        return faults;
    }

    int roundsWithWrites() const { return roundsWithWrites_; }
    int roundsCompleted() const { return roundsCompleted_; }
    bool progressed() const {
        return last_.GetInt(std::string(GameSettings::KEY_COINS_AMOUNT), 0) > kSeededCoins ||
               last_.GetInt(GameSettings::EpisodeKey(GameSettings::KEY_UNLOCKED_EPISODE_LEVELS, 1), 0) >
                   kSeededUnlockedLevels;
    }

private:
    // The main file's identity: a save renames a new file over it.
    std::pair<ino_t, std::int64_t> MainFileIdentity() const {
        struct stat info {};
        if (::stat((folder_ / "data" / "prefs.json").c_str(), &info) != 0) return {0, 0};
        return {info.st_ino, static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
    }

    // Starts the game, waits for it to save `saves` times (at most kSaveWaitSeconds for the first, a few
    // seconds for each further one), lets it run for seconds more and kills it; counts in `seen` the saves it noticed. False when it could not start.
    bool Launch(int saves, double seconds, int& seen) {
        const std::string binary = Binary();
        const std::string data = (folder_ / "data").string();
        const std::string script = (folder_ / "script.txt").string();
        const std::string log = (folder_ / "game.log").string();
        auto identity = MainFileIdentity();
        const pid_t pid = ::fork();
        if (pid < 0) return false;
        if (pid == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (out >= 0) {
                ::dup2(out, 1);
                ::dup2(out, 2);
            }
            ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
            ::setenv("SDL_AUDIODRIVER", "dummy", 1);
            ::execl(binary.c_str(), binary.c_str(), "--data-dir", data.c_str(), "--input-script", script.c_str(),
                    "--autopilot", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        using Clock = std::chrono::steady_clock;
        const auto saveDeadline = Clock::now() + std::chrono::seconds(kSaveWaitSeconds);
        auto deadline = saves > 0 ? saveDeadline : Clock::now() + std::chrono::duration<double>(seconds);
        int status = 0;
        while (Clock::now() < deadline) {
            if (::waitpid(pid, &status, WNOHANG) == pid) {
                ++roundsCompleted_;
                if (MainFileIdentity() != identity) ++seen;
                return !(WIFEXITED(status) && WEXITSTATUS(status) == 127);
            }
            if (const auto now = MainFileIdentity(); now != identity) {
                identity = now;
                // The next save may never come (the script can be waiting on the level): wait a few
                // seconds for it at most.
                deadline = ++seen == saves ? Clock::now() + std::chrono::duration<double>(seconds)
                                           : Clock::now() + std::chrono::seconds(4);
            }
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        if (saves == 0 && MainFileIdentity() != identity) ++seen;
        return true;
    }

    // The files as the kill left them, against the progress seen before the launch.
    std::string Check() {
        for (const auto& entry : fs::directory_iterator(folder_ / "data")) {
            if (entry.path().filename().string().find(".corrupt-") != std::string::npos)
                return "the game found a bad file and kept it aside as " + entry.path().filename().string();
        }
        MemoryPlayerPrefs values;
        std::string reason;
        const auto main = Read("prefs.json");
        if (!main) return "prefs.json is missing";
        if (!PrefsFileFormat::Read(*main, values, reason)) return "prefs.json is bad: " + reason;
        if (const auto backup = Read("prefs.json.bak")) {
            MemoryPlayerPrefs old;
            if (!PrefsFileFormat::Read(*backup, old, reason)) return "prefs.json.bak is bad: " + reason;
        }
        if (values.GetString(kMarkerKey, "") != kMarkerText) return "a key the game does not know was lost";

        const std::string coinsKey(GameSettings::KEY_COINS_AMOUNT);
        const std::string unlockedKey = GameSettings::EpisodeKey(GameSettings::KEY_UNLOCKED_EPISODE_LEVELS, 1);
        const std::string starsKey = GameSettings::EpisodeKey(GameSettings::KEY_EPISODE_STARS_ACHIEVED, 1);
        const std::string lockedKey(GameSettings::KEY_LOCKED_VEHICLES);
        std::ostringstream fault;
        if (values.GetInt(coinsKey, 0) < last_.GetInt(coinsKey, 0))
            fault << "coins fell from " << last_.GetInt(coinsKey, 0) << " to " << values.GetInt(coinsKey, 0) << "; ";
        if (values.GetInt(unlockedKey, 0) < last_.GetInt(unlockedKey, 0))
            fault << "unlocked levels fell from " << last_.GetInt(unlockedKey, 0) << " to "
                  << values.GetInt(unlockedKey, 0) << "; ";
        const std::vector<int> stars = ListOrEmpty(values, starsKey);
        const std::vector<int> oldStars = ListOrEmpty(last_, starsKey);
        if (stars.size() < oldStars.size()) fault << "the star list lost entries; ";
        for (std::size_t i = 0; i < std::min(stars.size(), oldStars.size()); ++i)
            if (stars[i] < oldStars[i]) fault << "level " << i + 1 << " lost stars; ";
        const std::vector<int> locked = ListOrEmpty(values, lockedKey);
        const std::vector<int> oldLocked = ListOrEmpty(last_, lockedKey);
        for (std::size_t i = 0; i < std::min(locked.size(), oldLocked.size()); ++i)
            if (locked[i] > oldLocked[i]) fault << "vehicle " << i << " locked again; ";
        last_ = values;
        return fault.str();
    }

    std::optional<std::string> Read(const std::string& name) const {
        std::ifstream in(folder_ / "data" / name, std::ios::binary);
        if (!in) return std::nullopt;
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    fs::path folder_;
    std::mt19937 random_;
    MemoryPlayerPrefs last_;
    int roundsWithWrites_ = 0;
    int roundsCompleted_ = 0;
};

TEST(KillDuringPlayTest, TheGameKilledAtRandomMomentsNeverLosesOrResetsProgress) {
    const Testing::SoakLength length = Testing::SoakLength::FromEnvironment();
    // Half the rounds kill within a second and a half of a save, so a write that can be torn is caught
    // within a few dozen rounds; the shorter runs stay at that, the long one goes on for thousands. A
    // killed game writes no sanitizer report, so the sanitizer run gains little from more kills.
    const int kills = length.Pick(32, 64, 2000);
    const int workers = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 2u, 8u));
    std::printf("kill during play: %s run, %d kills over %d workers, seed %u\n", length.Name().c_str(), kills,
                workers, kSeed);
    RecordProperty("kills", kills);

    const fs::path root = fs::temp_directory_path() / ("tamberlo-kill-" + std::to_string(::getpid()));
    std::vector<std::unique_ptr<Worker>> pool;
    for (int w = 0; w < workers; ++w)
        pool.push_back(std::make_unique<Worker>(root / ("w" + std::to_string(w)), kSeed + static_cast<std::uint32_t>(w)));
    std::vector<std::vector<std::string>> faults(pool.size());
    std::vector<std::thread> threads;
    for (std::size_t w = 0; w < pool.size(); ++w) {
        const int share = kills / workers + (static_cast<int>(w) < kills % workers ? 1 : 0);
        threads.emplace_back([&, w, share] { faults[w] = pool[w]->Run(share); });
    }
    for (std::thread& t : threads) t.join();

    int withWrites = 0;
    int completed = 0;
    bool anyProgress = false;
    for (std::size_t w = 0; w < pool.size(); ++w) {
        for (const std::string& fault : faults[w]) ADD_FAILURE() << fault;
        withWrites += pool[w]->roundsWithWrites();
        completed += pool[w]->roundsCompleted();
        anyProgress = anyProgress || pool[w]->progressed();
    }
    std::printf("kill during play: %d launches wrote progress, %d ran to the end of the script, coins or levels %s\n",
                withWrites, completed, anyProgress ? "rose" : "stayed as seeded");
    if (::testing::Test::HasFailure()) {
        std::printf("kill during play: data folders kept in %s\n", root.c_str());
    } else {
        fs::remove_all(root);
    }
}

}  // namespace
}  // namespace Tamberlo
