/*
 * Builds the advertising promo inside a test game and checks it in two ways: at its first frame,
 * for the objects, sprites and animators that must exist, and over some 27 seconds of running, for
 * events that must fall at set times. Both tests go through PromoScene, which prepares the game
 * and steps it until the AdController has started. The clock and the log length noted at that
 * moment are the zero point for later times and log checks.
 */
#include "content/scenes/PromoSceneBuilder.h"

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/GameContent.h"
#include "content/LevelCatalogueLoader.h"
#include "content/promo/PromoScenarioBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/i18n/Localization.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "support/GameHarness.h"
#include "ui/promo/AdController.h"
#include "ui/promo/PromoBreakable.h"
#include "ui/promo/PromoCollectable.h"

namespace Tamberlo {
namespace {

using Engine::GameObject;

// The game started on a fresh store, run to the promo's first frame.
struct PromoScene {
    // Content goes in first, then the texts, then the scene that uses both. Install problems are
    // non-fatal failures, so the run goes on after them. A promo that has not started within the
    // limit of 120 is not reported here, which is why each test asserts the controller before
    // using it.
    PromoScene() {
        for (const auto& problem : GameContent::Install(game.runtime(), LevelCatalogueLoader::DefaultAssetDir()))
            ADD_FAILURE() << problem;
        auto& words = Engine::Localization::Of(game.runtime());
        // Texts the tables may not hold yet would log a warning each; they are not what is tested here.
        std::map<std::string, std::string, std::less<>> table;
        // Starts from the terms English already has, so that the table set below still covers
        // them.
        for (const std::string& term : words.Terms("en")) table[term] = "text";
        for (const char* term : {"ad_welcome", "ad_collect", "ad_obstacles", "ad_deliver", "ad_police",
                                 "ad_vehicles", "ad_explore", "ad_skip"})
            table[term] = "text";
        words.SetTable("en", table);
        GameContent::BuildPersistentScene(game.runtime());
        game.test().StepUntil(
            [this] {
                // Looked up again at each check, because the controller need not exist yet when
                // stepping begins.
                controller = Engine::Ref<AdController>(game.runtime().FindObjectOfType<AdController>());
                return controller && controller->started();
            },
            120);
        start = game.runtime().time().time();
        linesAtStart = game.test().log().Lines().size();
    }
    // The warnings and errors logged since the promo's first frame, one per line.
    std::string ProblemsSinceStart() {
        // An empty result means no problem; a failed comparison with "" prints the offending lines
        // themselves.
        std::string text;
        const auto& lines = game.test().log().Lines();
        for (std::size_t i = linesAtStart; i < lines.size(); ++i)
            if (lines[i].level != Engine::LogLevel::Info) text += lines[i].text + "\n";
        return text;
    }
    double Elapsed() { return game.runtime().time().time() - start; }
    // Takes a time since the first frame, not a duration, and does nothing if that time has
    // passed. The small margin absorbs rounding: an elapsed 3.9999999 s counts as 4 s instead of
    // costing one more step.
    void RunTo(double t) {
        while (Elapsed() + 1e-6 < t) game.Step();
    }

    Testing::GameHarness game;
    Engine::Ref<AdController> controller;
    double start = 0.0;
    std::size_t linesAtStart = 0;
};

std::vector<GameObject*> Scenarios(const AdController& c) {
    return {c.scenario_01_gameLogo, c.scenario_02_yellowstone, c.scenario_02_arizona, c.scenario_02_paris,
            c.scenario_02_miami,    c.scenario_03_Cars,        c.scenario_04_Environment};
}

TEST(PromoSceneBuilderTest, EveryScenarioIsBuiltWithItsArt) {
    PromoScene promo;
    ASSERT_TRUE(promo.controller) << promo.game.test().Errors();
    const AdController& c = *promo.controller;
    for (GameObject* scenario : Scenarios(c)) {
        // Must come before the name is read on the next line, since Scenarios passes null fields
        // on.
        ASSERT_NE(scenario, nullptr);
        SCOPED_TRACE(scenario->name());
        const auto sprites = scenario->GetComponentsInChildren<Engine::SpriteRenderer>(true);
        const auto images = scenario->GetComponentsInChildren<Engine::Image>(true);
        // Sprites and images are added up because a scenario may use either kind: 4 sprites and 6
        // images are enough.
        EXPECT_GE(sprites.size() + images.size(), 10u) << "a scenario is a whole picture, not a stub";
        for (const Engine::SpriteRenderer* renderer : sprites)
            EXPECT_NE(renderer->sprite, nullptr) << renderer->gameObject().name() << " draws nothing";
    }
    for (GameObject* object : {c._skipButton, c._cassetteScreen, c._adTextObject, c._env_Yellowstone, c._env_Arizona,
                               c._env_Paris, c._env_Miami, c._env_UL, c._env_UR, c._env_LL, c._env_LR})
        EXPECT_NE(object, nullptr);
    EXPECT_NE(c._adText, nullptr);
    EXPECT_NE(c._adTextAnimator, nullptr);
    EXPECT_NE(c._cassetteAnimator, nullptr);
    EXPECT_NE(c._menuFaderAnimator, nullptr);
}

// Runs the whole promo: no sprite, animation path or parameter is missing, and the scenery's moments
// meet the sound cues that go with them.
TEST(PromoSceneBuilderTest, WholePromoRunsCleanAndItsMomentsMeetTheirCues) {
    PromoScene promo;
    ASSERT_TRUE(promo.controller);
    AdController& c = *promo.controller;
    auto* breakable = c.scenario_02_arizona->GetComponentInChildren<PromoBreakable>(true);
    ASSERT_NE(breakable, nullptr);
    const auto coins = c.scenario_02_yellowstone->GetComponentsInChildren<PromoCollectable>(true);
    ASSERT_FALSE(coins.empty());

    promo.RunTo(4.0);
    int taken = 0;
    for (const PromoCollectable* coin : coins) taken += coin->collected() ? 1 : 0;
    EXPECT_GT(taken, 0) << "the vehicle collects coins while the scenario is on";

    // The damage cue plays 2 s after the Arizona scenario comes on (at 6.5 s).
    promo.RunTo(8.3);
    // The cue falls at 6.5 + 2 = 8.5 s, so the two checks bracket it: whole 0.2 s before, broken
    // 0.3 s after.
    EXPECT_FALSE(breakable->broken());
    promo.RunTo(8.8);
    EXPECT_TRUE(breakable->broken());

    promo.RunTo(27.3);
    EXPECT_EQ(promo.ProblemsSinceStart(), "");
}

}  // namespace
}  // namespace Tamberlo
