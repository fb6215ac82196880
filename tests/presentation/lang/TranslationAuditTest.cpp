#include "presentation/lang/TranslationAudit.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameController.h"
#include "core/GameSettings.h"
#include "core/GameEndedStatus.h"
#include "core/GameState.h"
#include "support/GameHarness.h"

namespace Tamberlo {
namespace {

TEST(TranslationAuditTest, PlaceholdersFollowTheFormatSyntax) {
    struct Case {
        const char* text;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"Collect {0} coins", {"{0}"}},
        {"{1} of {0}, then {0} again", {"{0}", "{1}"}},
        {"{10} before {2}", {"{2}", "{10}"}},
        {"{0:00}:{1:00}", {"{0:00}", "{1:00}"}},
        {"{{0}} is a brace pair", {}},
        {"{{{0}}}", {"{0}"}},
        {"{name} and {} and {-1} are text", {}},
        {"unclosed {0", {}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(TranslationAudit::Placeholders(c.text), c.expected) << c.text;
}

// Terms reach the tables through many helpers, so the game itself is asked: every text built on
// the way through the promo, the menu, a level and its win popup must find its English term.
TEST(TranslationAuditGameTest, TheGameAsksForNoTermTheEnglishTableLacks) {
    Testing::GameHarness game;
    // A returning player: the promo only waits a moment before the menu.
    game.store().SetInt(GameSettings::KEY_AD_VIEW_COUNT, 6);
    game.Start();
    game.PlayLevel(GameEpisode::E01, 6);
    GameController::Instance->StartGame();
    game.runtime().time().SetTimeScale(1.0f);
    game.test().StepSeconds(0.5f);
    game.channels().gameEnded->RaiseEvent(GameEndedStatus::PASSED);
    ASSERT_EQ(GameController::GameStateValue(), GameState::STATE_ENDED);
    game.test().StepSeconds(3.0f);
    std::vector<std::string> untranslated;
    for (const std::string& line : game.test().log().Texts(Engine::LogLevel::Warning))
        if (line.find("[Localization] Term") != std::string::npos)
            untranslated.push_back(line);
    EXPECT_THAT(untranslated, ::testing::IsEmpty());
}

}  // namespace
}  // namespace Tamberlo
