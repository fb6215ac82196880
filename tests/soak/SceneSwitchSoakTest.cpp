// Switches between the menu and levels of every episode again and again, as a long session does,
// and checks that nothing piles up: no error line and a flat resident set.
#include <gtest/gtest.h>

#include <cstdio>

#include "core/GameController.h"
#include "core/GameEpisode.h"
#include "shell/SceneController.h"
#include "soak/ResidentMemory.h"
#include "soak/SoakLength.h"
#include "support/GameHarness.h"

namespace Tamberlo {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

constexpr GameEpisode kEpisodes[] = {GameEpisode::E01, GameEpisode::E02, GameEpisode::E03, GameEpisode::E04};

bool BackToMenu(Testing::GameHarness& game) {
    SceneController* scenes = SceneController::Instance();
    if (!scenes) return false;
    scenes->SetCurrentSceneName("MenuScene");
    scenes->FadeAndLoadScene("MenuScene", true);
    return game.RunUntilScene("MenuScene");
}

TEST(SceneSwitchSoakTest, ManySwitchesBetweenMenuAndLevelsKeepMemoryFlatAndLogNoError) {
    const Testing::SoakLength length = Testing::SoakLength::FromEnvironment();
    // Memory is compared from the tenth of the run on, after the caches of every episode's art and
    // sounds have filled.
    const int switches = length.Pick(60, 200, 1000);
    const int baselineAt = switches / 10;
    const bool checkMemory = !kAddressSanitizer;
    std::printf("scene switch soak: %s run, %d switches%s\n", length.Name().c_str(), switches,
                checkMemory ? "" : " (resident memory is not compared: AddressSanitizer holds freed memory)");
    RecordProperty("switches", switches);

    Testing::GameHarness game;
    game.Start();
    std::int64_t baseline = 0;
    for (int i = 1; i <= switches; ++i) {
        SCOPED_TRACE("switch " + std::to_string(i));
        if (i % 2 == 1) {
            const int level = i / 2;
            const GameEpisode episode = kEpisodes[level % 4];
            game.PlayLevel(episode, 1 + (level / 4) % 20);
            if (::testing::Test::HasFatalFailure()) return;
            // A little play, so that the level's bodies, sounds and effects are really in use.
            game.Step(20);
        } else {
            ASSERT_TRUE(BackToMenu(game)) << game.test().Errors();
        }
        ASSERT_EQ(game.test().log().Count(Engine::LogLevel::Error), 0) << game.test().Errors();
        // The captured lines are the test's memory, not the game's: drop them once read.
        game.test().log().Clear();
        if (i == baselineAt) baseline = Testing::ResidentMemory::Bytes();
    }
    const std::int64_t last = Testing::ResidentMemory::Bytes();
    RecordProperty("resident_baseline_kib", static_cast<int>(baseline / 1024));
    RecordProperty("resident_end_kib", static_cast<int>(last / 1024));
    std::printf("scene switch soak: resident %lld KiB after switch %d, %lld KiB after switch %d\n",
                static_cast<long long>(baseline / 1024), baselineAt, static_cast<long long>(last / 1024), switches);
    if (checkMemory) {
        ASSERT_GT(baseline, 0) << "the resident set could not be read";
        EXPECT_LT(static_cast<double>(last), static_cast<double>(baseline) * 1.05)
            << "resident memory grew from " << baseline << " to " << last << " bytes";
    }
}

}  // namespace
}  // namespace Tamberlo
