#include "engine/prefs/FilePlayerPrefs.h"

#include "engine/core/Log.h"
#include "engine/prefs/PrefsFileFormat.h"
#include "engine/prefs/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <random>
#include <thread>

namespace Tamberlo::Engine {
namespace {

namespace fs = std::filesystem;
using Testing::TempFolder;

constexpr int kKills = 250;
constexpr std::uint32_t kSeed = 0x7a3b1e;
constexpr int kPayloadKeys = 40;

// The child: loads the folder, then raises "counter" one full Set at a time, reporting each value
// after its Set returned. It never returns; the parent kills it.
[[noreturn]] void RunWriter(const fs::path& folder, int reportFd) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    FilePlayerPrefs prefs(folder);
    prefs.Load();
    std::int32_t counter = prefs.GetInt("counter", 0);
    for (int i = 0; i < 1000000; ++i) {
        prefs.SetInt("counter", ++counter);
        if (::write(reportFd, &counter, sizeof counter) != static_cast<ssize_t>(sizeof counter))
            break;
    }
    ::_exit(0);
}

// Kills and reaps the child when the parent leaves a round early through a failed assertion.
struct Child {
    pid_t pid = -1;
    ~Child() { Stop(); }
    void Stop() {
        if (pid <= 0)
            return;
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        pid = -1;
    }
};

// The invariant of the save sequence, checked on the files as a kill left them: every file under the
// main or backup name is complete and good.
void ExpectGoodOrAbsent(const std::string& path, bool mustExist) {
    const auto bytes = TempFolder::Read(path);
    if (!bytes) {
        EXPECT_FALSE(mustExist) << path << " is missing";
        return;
    }
    MemoryPlayerPrefs values;
    std::string reason;
    EXPECT_TRUE(PrefsFileFormat::Read(*bytes, values, reason)) << path << ": " << reason;
}

TEST(FilePlayerPrefsCrashTest, AWriterKilledAtRandomMomentsNeverLeavesABadOrOlderFile) {
    TempFolder folder;
    {
        FilePlayerPrefs seed(folder.Path());
        seed.Load();
        for (int i = 0; i < kPayloadKeys; ++i)
            seed.SetString("payload" + std::to_string(i), std::string(40, 'a' + i % 26));
    }
    const std::string main = folder.File("prefs.json");
    const std::string backup = folder.File("prefs.json.bak");

    std::mt19937 random(kSeed);
    // Spread over a few hundred microseconds to a few milliseconds, evenly on a log scale, so that short
    // delays land inside the child's first write and long ones after many.
    std::uniform_real_distribution<double> logDelay(std::log(200.0), std::log(4000.0));
    std::int32_t lastSeen = 0;

    for (int round = 0; round < kKills; ++round) {
        SCOPED_TRACE("round " + std::to_string(round) + " (seed " + std::to_string(kSeed) + ")");
        int report[2];
        ASSERT_EQ(::pipe2(report, O_CLOEXEC), 0);
        Child child;
        child.pid = ::fork();
        ASSERT_GE(child.pid, 0);
        if (child.pid == 0) {
            ::close(report[0]);
            RunWriter(folder.Path(), report[1]);
        }
        ::close(report[1]);
        // Odd rounds start the delay at the child's first completed write, so that every one of them
        // makes progress however slow the disk; even rounds start it at the fork and also hit the
        // child's load and first write.
        std::int32_t acknowledged = 0;
        bool anyAcknowledged = false;
        if (round % 2 == 1) {
            pollfd ready{report[0], POLLIN, 0};
            ASSERT_EQ(::poll(&ready, 1, 10000), 1) << "the writer made no progress in 10 s";
            ASSERT_EQ(::read(report[0], &acknowledged, sizeof acknowledged),
                      static_cast<ssize_t>(sizeof acknowledged));
            anyAcknowledged = true;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(static_cast<int>(std::exp(logDelay(random)))));
        child.Stop();

        for (std::int32_t value = 0;
             ::read(report[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value);) {
            acknowledged = value;
            anyAcknowledged = true;
        }
        ::close(report[0]);

        ExpectGoodOrAbsent(main, true);
        ExpectGoodOrAbsent(backup, false);

        LogCapture log;
        FilePlayerPrefs prefs(folder.Path());
        prefs.Load();
        ASSERT_EQ(log.Count(LogLevel::Warning), 0) << log.Texts(LogLevel::Warning)[0];
        ASSERT_EQ(log.Count(LogLevel::Error), 0);
        EXPECT_TRUE(TempFolder::NamesStartingWith(folder.Path(), "prefs.json.tmp-").empty());

        const std::int32_t value = prefs.GetInt("counter", -1);
        // The child started from lastSeen; a value it acknowledged is on disk, and at most the one write
        // after it (renamed but not yet reported) can be newer.
        const std::int32_t floor = anyAcknowledged ? acknowledged : lastSeen;
        if (floor == 0) {
            ASSERT_TRUE(value == -1 || value == 1) << value;
        } else {
            ASSERT_TRUE(value == floor || value == floor + 1)
                << "read " << value << ", acknowledged " << floor;
        }
        ASSERT_EQ(prefs.GetString("payload" + std::to_string(kPayloadKeys - 1), ""),
                  std::string(40, 'a' + (kPayloadKeys - 1) % 26));
        lastSeen = std::max(lastSeen, value);
    }
    EXPECT_GE(lastSeen, kKills / 2);
}

}  // namespace
}  // namespace Tamberlo::Engine
