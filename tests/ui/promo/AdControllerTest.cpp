/*
 * Runs the promo from a game launch and checks what is shown, heard and stored against a timeline
 * measured in seconds. PromoLaunch prepares the store, starts the game, steps it frame by frame
 * and taps the skip button; the tests observe the controller through a per-frame callback. Store
 * values have to be set before Start, since the launch reads them. The last test does without this
 * launch and loads the promo scene alone.
 */
#include "ui/promo/AdController.h"

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/GameContent.h"
#include "content/LevelCatalogueLoader.h"
#include "content/scenes/MenuSceneBuilder.h"
#include "content/scenes/PromoSceneBuilder.h"
#include "core/GameSettings.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/i18n/Localization.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "shell/SceneController.h"
#include "support/GameHarness.h"

namespace Tamberlo {
namespace {

using Testing::GameHarness;

constexpr const char* kViewsKey = "_AD_VIEW_COUNT_";
constexpr const char* kSoundKey = "_sound_enabled_";
// Times are read at the end of the promo's first frame while its waits count from that frame's start,
// so a step may show one frame before its nominal time; late waits must not add up beyond a few frames.
constexpr double kFrame = 1.0 / 60.0;
// The extra millisecond absorbs rounding. For a caption due at 1.2 s the two limits accept roughly
// 1.182 s to 1.25 s.
constexpr double kEarliness = kFrame + 1e-3;
constexpr double kLateness = 3.0 * kFrame;

// One table feeds the localization and also gives the expected texts and times, so a caption is
// changed in one place.
struct Caption {
    const char* term;
    const char* text;
    double start;  ///< seconds after the promo's first frame, every wait on time
};

// The order is part of the expectation: the n-th caption seen is compared with the n-th entry.
const Caption kCaptions[] = {
    {"ad_welcome", "Welcome", 1.2},   {"ad_collect", "Coins", 2.7},       {"ad_obstacles", "Obstacles", 6.5},
    {"ad_deliver", "Deliver", 10.1},  {"ad_police", "Police", 14.3},      {"ad_vehicles", "Vehicles", 18.7},
    {"ad_explore", "Explore", 24.7},
};

// The game started on a store holding a given view count, run until the promo's controller has had
// its first frame; times are measured from that frame.
class PromoLaunch {
public:
    // Without a value the key stays absent, which is a first launch and not the same as a stored
    // 0. The game is not started yet, so a test can still add other keys.
    explicit PromoLaunch(std::optional<int> storedViews = std::nullopt) {
        if (storedViews) game.store().SetInt(kViewsKey, *storedViews);
    }

    // Returns nothing because the ASSERT macros leave a function with a bare return. The caller
    // has to run it before using controller or start.
    void Start() {
        // Each installation problem is reported as a failure, but the launch goes on, so that one
        // run shows them all.
        for (const auto& problem : GameContent::Install(game.runtime(), LevelCatalogueLoader::DefaultAssetDir()))
            ADD_FAILURE() << problem;
        std::map<std::string, std::string, std::less<>> table;
        for (const Caption& caption : kCaptions) table[caption.term] = caption.text;
        table["ad_skip"] = "Skip";
        Engine::Localization::Of(game.runtime()).SetTable("en", table);
        // Counts the menu's loads while building it as the game does.
        game.runtime().scenes().RegisterBuilder("MenuScene", [this](Engine::Scene& scene) {
            // The count is taken inside the builder, so it records scenes really built and not
            // mere requests for the menu.
            ++menuLoads;
            MenuSceneBuilder::Build(scene);
        });
        // By now the texts and the menu builder are registered, so the game finds both as soon as
        // it runs.
        GameContent::BuildPersistentScene(game.runtime());
        const bool started = game.test().StepUntil(
            [this] {
                // The controller does not exist at first, so it is looked up again after each
                // frame until it is there and has started.
                controller = Engine::Ref<AdController>(game.runtime().FindObjectOfType<AdController>());
                return controller && controller->started();
            },
            120);
        ASSERT_TRUE(started) << "the promo did not start\n" << game.test().Errors();
        // Taken only after the controller's first frame, which leaves loading time out of the
        // timeline.
        start = game.runtime().time().time();
    }

    double Elapsed() { return game.runtime().time().time() - start; }
    // Runs frames until t seconds after the start, calling each after every frame.
    void RunTo(double t, const std::function<void()>& each = {}) {
        // The small tolerance avoids an extra frame when the summed frame times land a hair below
        // t. If t has already passed, no frame runs and the callback is not called.
        while (Elapsed() + 1e-6 < t) {
            game.Step();
            if (each) each();
        }
    }
    bool InMenu() {
        return game.runtime().scenes().GetActiveScene().name() == "MenuScene";
    }
    int StoredSound() { return game.store().GetInt(kSoundKey, -1); }

    // A press and a release at the middle of the skip button, through the event system.
    void TapSkip() {
        Engine::GameObject* button = controller->_skipButton;
        ASSERT_NE(button, nullptr);
        // Corners 0 and 2 lie opposite each other, so their average is the centre of the button
        // whatever its size.
        const auto corners = Engine::RectTransform::Of(*button).GetWorldCorners();
        const glm::vec2 middle = (corners[0] + corners[2]) * 0.5f;
        // The lookup has to succeed while the button is still hidden, because the skip test also
        // taps it then.
        const Engine::Canvas* canvas = button->GetComponentInParent<Engine::Canvas>(true);
        ASSERT_NE(canvas, nullptr);
        // The corners are in the canvas's space while the pointer is injected in screen pixels,
        // hence the conversion through the root canvas.
        const glm::vec2 pixel = canvas->rootCanvas().CanvasToScreen(middle);
        auto& input = Engine::Input::Of(game.runtime());
        // Press and release share pointer id 1 and get a frame each, so the event system sees them
        // as one click. A tap therefore moves the timeline on by two frames.
        input.InjectPointerDown(1, pixel);
        game.Step();
        input.InjectPointerUp(1, pixel);
        game.Step();
    }

    // Names of the clips the sound players are playing now.
    std::vector<std::string> PlayingClips() {
        std::vector<std::string> names;
        // Only the persistent scene is searched, as the sound players live there. Sources without
        // a clip are passed over because the clip's name is read.
        for (Engine::GameObject* root : game.runtime().scenes().persistentScene().GetRootGameObjects())
            for (auto* source : root->GetComponentsInChildren<Engine::AudioSource>())
                if (source->isPlaying() && source->clip()) names.push_back(source->clip()->name());
        return names;
    }

    // Declared before the controller reference, so the game is destroyed after it.
    GameHarness game;
    // Becomes empty when the promo scene is unloaded; code that runs up to the menu must test it
    // before each use.
    Engine::Ref<AdController> controller;
    double start = 0.0;
    int menuLoads = 0;
};

// Returns the one scenario that is showing, or null when there is none or more than one, so a
// comparison with an expected scenario also proves that nothing else is up. Unset fields are
// skipped.
const Engine::GameObject* ActiveScenario(const AdController& c) {
    const Engine::GameObject* all[] = {c.scenario_01_gameLogo,    c.scenario_02_yellowstone, c.scenario_02_arizona,
                                       c.scenario_02_paris,       c.scenario_02_miami,       c.scenario_03_Cars,
                                       c.scenario_04_Environment};
    const Engine::GameObject* active = nullptr;
    for (const Engine::GameObject* scenario : all) {
        if (scenario && scenario->activeSelf()) {
            if (active) return nullptr;  // two at once is never right
            active = scenario;
        }
    }
    return active;
}

TEST(AdControllerTest, LaunchCounterDecidesBetweenThePromoAndAShortWait) {
    struct Case {
        const char* name;
        std::optional<int> stored;
        bool plays;
        // The count expected in the store: one more than before when the promo plays, unchanged
        // when it does not. A stored 5 still plays and becomes 6; a stored 6 does not play and
        // stays 6.
        int afterwards;
    };
    const Case cases[] = {
        {"first launch", std::nullopt, true, 1},
        {"fifth launch", 4, true, 5},
        {"sixth launch", 5, true, 6},
        {"seventh launch", 6, false, 6},
        {"much later", 40, false, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PromoLaunch launch(c.stored);
        launch.Start();
        launch.RunTo(0.95);
        EXPECT_FALSE(SceneController::Instance()->isFading) << "nothing leaves before the second is up";
        // The counter has to be up to date before the first second is over, not only when the
        // promo ends.
        EXPECT_EQ(GameSettings::GetViewAdCount(), c.afterwards);
        // Late enough for both outcomes: the short wait ends after one second, and the first
        // caption is due at 1.2 s.
        launch.RunTo(1.3);
        if (c.plays) {
            EXPECT_FALSE(launch.controller->leaving());
            EXPECT_TRUE(launch.controller->_adTextObject->activeSelf()) << "the first caption is up";
        } else {
            EXPECT_TRUE(launch.controller->leaving());
            // The scene controller names its target as soon as the switch begins, while the promo
            // scene may still be running.
            EXPECT_EQ(SceneController::Instance()->CurrentSceneName(), "MenuScene");
            EXPECT_FALSE(launch.controller->_adTextObject->activeSelf()) << "no caption without the promo";
            EXPECT_FALSE(launch.controller->_cassetteScreen->activeSelf());
            EXPECT_TRUE(launch.game.RunUntilScene("MenuScene"));
            EXPECT_EQ(launch.menuLoads, 1);
        }
        EXPECT_EQ(launch.game.store().GetInt(kViewsKey, -1), c.afterwards);
    }
}

TEST(AdControllerTest, CaptionsScenariosAndMontageFollowTheTimeline) {
    PromoLaunch launch;
    launch.Start();
    AdController& c = *launch.controller;
    EXPECT_EQ(ActiveScenario(c), c.scenario_01_gameLogo);
    EXPECT_FALSE(c._cassetteScreen->activeSelf());
    EXPECT_FALSE(c._skipButton->activeSelf());

    struct Seen {
        std::string text;
        double at;
    };
    std::vector<Seen> seen;
    // Scenario shown in the middle of each stretch of the timeline.
    struct Stretch {
        double at;
        Engine::GameObject* scenario;
    };
    // The sample times lie well inside each stretch, so a few late frames at a border cannot
    // change the result.
    const Stretch stretches[] = {{1.0, c.scenario_01_gameLogo},     {4.5, c.scenario_02_yellowstone},
                                 {8.0, c.scenario_02_arizona},      {12.0, c.scenario_02_paris},
                                 {16.0, c.scenario_02_miami},       {21.0, c.scenario_03_Cars},
                                 {25.8, c.scenario_04_Environment}};
    std::size_t next = 0;
    bool hiddenBeforeEach = true;
    bool hidSinceShown = false;
    std::string shown;
    launch.RunTo(27.3, [&] {
        if (!launch.controller) return;
        const std::string& text = c._adText->text();
        // A caption counts as new when its object is active and the text differs from the last one
        // recorded. "Welcome" is logged near 1.2 s; its Hide state then sets hidSinceShown, which
        // is checked when "Coins" replaces it. The first caption has no predecessor and is exempt.
        if (c._adTextObject->activeSelf() && text != shown) {
            if (!shown.empty() && !hidSinceShown) hiddenBeforeEach = false;
            hidSinceShown = false;
            shown = text;
            seen.push_back({text, launch.Elapsed()});
        } else if (c._adTextAnimator->IsInState("Hide")) {
            hidSinceShown = true;
        }
        // Each stretch is checked once, on the first frame at or after its time.
        if (next < std::size(stretches) && launch.Elapsed() >= stretches[next].at) {
            EXPECT_EQ(ActiveScenario(c), stretches[next].scenario) << "at " << launch.Elapsed() << " s";
            ++next;
        }
    });
    // Proves that every stretch was reached; otherwise the checks inside the callback could have
    // been skipped unnoticed.
    EXPECT_EQ(next, std::size(stretches));
    EXPECT_TRUE(hiddenBeforeEach) << "each caption leaves through its hiding animation";
    // The sizes must match before the loop uses one index for both lists.
    ASSERT_EQ(seen.size(), std::size(kCaptions));
    for (std::size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(kCaptions[i].term);
        EXPECT_EQ(seen[i].text, kCaptions[i].text);
        EXPECT_GE(seen[i].at, kCaptions[i].start - kEarliness);
        EXPECT_LE(seen[i].at, kCaptions[i].start + kLateness);
    }
    EXPECT_TRUE(c._cassetteScreen->activeSelf());
    EXPECT_TRUE(c._skipButton->activeSelf());
    // By 27.3 s the montage is complete: all four pictures are on and the quarters they replace
    // are off.
    for (Engine::GameObject* picture : {c._env_Yellowstone, c._env_Arizona, c._env_Paris, c._env_Miami})
        EXPECT_TRUE(picture->activeSelf()) << picture->name();
    for (Engine::GameObject* quarter : {c._env_UL, c._env_UR, c._env_LL, c._env_LR})
        EXPECT_FALSE(quarter->activeSelf()) << quarter->name();
    EXPECT_FALSE(c.leaving()) << "the last picture stays up for a moment";
}

TEST(AdControllerTest, MontagePicturesReplaceTheirQuartersOneByOne) {
    PromoLaunch launch;
    launch.Start();
    // A moment after the last caption, which is due at 24.7 s, and before the first picture of the
    // montage.
    launch.RunTo(25.0);
    AdController& c = *launch.controller;
    // In the order the pictures come on: upper left, lower right, upper right, lower left.
    const std::pair<Engine::GameObject*, Engine::GameObject*> order[] = {
        {c._env_Yellowstone, c._env_UL}, {c._env_Miami, c._env_LR}, {c._env_Arizona, c._env_UR}, {c._env_Paris, c._env_LL}};
    for (const auto& [picture, quarter] : order) {
        EXPECT_FALSE(picture->activeSelf()) << picture->name() << " before the montage";
        EXPECT_TRUE(quarter->activeSelf()) << quarter->name() << " before the montage";
    }
    std::vector<std::string> revealed;
    launch.RunTo(27.0, [&] {
        for (const auto& [picture, quarter] : order) {
            // Holds on every frame: of each pair exactly one is visible, so the change happens
            // without a gap or an overlap.
            EXPECT_EQ(picture->activeSelf(), !quarter->activeSelf()) << picture->name();
            // Only the first sighting of a picture is kept, so the list ends up in order of
            // appearance.
            if (picture->activeSelf() &&
                std::find(revealed.begin(), revealed.end(), picture->name()) == revealed.end())
                revealed.push_back(picture->name());
        }
    });
    std::vector<std::string> expected;
    for (const auto& entry : order) expected.push_back(entry.first->name());
    EXPECT_EQ(revealed, expected);
}

TEST(AdControllerTest, SoundSwitchIsOffDuringThePromoOnInsideEachCueAndOnAfterwards) {
    // Both starting values must end with the switch on, even when the player had it off before the
    // promo.
    for (const bool storedBefore : {true, false}) {
        SCOPED_TRACE(storedBefore ? "sound was on" : "sound was off");
        PromoLaunch launch;
        launch.game.store().SetInt(kSoundKey, storedBefore ? 1 : 0);
        launch.Start();
        struct Cue {
            const char* clip;
            double at;
            // The value -1 means not heard yet. A cue that never plays keeps it and fails the
            // lower limit below.
            double heard = -1.0;
        };
        Cue cues[] = {{"Wow", 4.7}, {"Damage", 8.5}, {"Pig", 11.6}, {"PoliceSiren", 16.8}};
        bool offThroughout = true;
        launch.RunTo(27.3, [&] {
            // Read after each complete frame. A cue may turn the switch on only within its own
            // frame, so both the setting and the stored key must read off here, even on the frame
            // where a clip starts.
            if (GameSettings::SoundEnabled() || launch.StoredSound() != 0) offThroughout = false;
            for (const std::string& name : launch.PlayingClips())
                for (Cue& cue : cues)
                    if (name == cue.clip && cue.heard < 0.0) cue.heard = launch.Elapsed();
        });
        EXPECT_TRUE(offThroughout) << "the stored switch stays off between the cues";
        for (const Cue& cue : cues) {
            SCOPED_TRACE(cue.clip);
            EXPECT_GE(cue.heard, cue.at - kEarliness) << "heard before its cue";
            EXPECT_LE(cue.heard, cue.at + kLateness);
        }
        ASSERT_TRUE(launch.game.RunUntilScene("MenuScene", 120));
        EXPECT_TRUE(GameSettings::SoundEnabled());
        EXPECT_EQ(launch.StoredSound(), 1);
        EXPECT_EQ(launch.menuLoads, 1);
    }
}

TEST(AdControllerTest, SkipButtonAppearsAfterTheFirstSecondAndLeavesAtOnce) {
    PromoLaunch launch;
    launch.Start();
    AdController& c = *launch.controller;
    launch.RunTo(1.0);
    EXPECT_FALSE(c._skipButton->activeSelf());
    launch.TapSkip();
    EXPECT_FALSE(c.leaving()) << "a tap where the hidden button will be does nothing";
    // Chosen just before the "Deliver" caption at 10.1 s, so that an approaching step can be seen
    // not to happen.
    launch.RunTo(10.0);
    ASSERT_TRUE(c._skipButton->activeSelf());
    const std::string captionAtSkip = c._adText->text();
    launch.TapSkip();
    EXPECT_TRUE(c.leaving());
    EXPECT_TRUE(SceneController::Instance()->isFading) << "the switch to the menu has begun";
    EXPECT_EQ(SceneController::Instance()->CurrentSceneName(), "MenuScene");
    EXPECT_TRUE(GameSettings::SoundEnabled());
    EXPECT_EQ(launch.StoredSound(), 1);
    // Until the screen is covered the old scene still runs, but no later step does.
    launch.RunTo(10.45, [&] {
        if (!launch.controller) return;
        EXPECT_EQ(c._adText->text(), captionAtSkip);
        EXPECT_EQ(ActiveScenario(c), c.scenario_02_arizona);
        EXPECT_TRUE(GameSettings::SoundEnabled()) << "no cue turns the switch off again";
    });
    // Further taps while leaving do not ask for the menu a second time.
    while (launch.controller && !launch.InMenu()) launch.TapSkip();
    ASSERT_TRUE(launch.game.RunUntilScene("MenuScene", 120));
    // Two more seconds give a repeated request time to show up as a second menu load.
    launch.game.test().StepSeconds(2.0f);
    EXPECT_TRUE(launch.InMenu());
    EXPECT_EQ(launch.menuLoads, 1);
    EXPECT_EQ(GameSettings::GetViewAdCount(), 1);
}

TEST(AdControllerTest, WholePromoHandsOverToTheMenuOnce) {
    PromoLaunch launch;
    launch.Start();
    bool leftEarly = false;
    // Together with the run to 27.7 s this brackets the moment of leaving between 27.4 s and 27.7
    // s.
    launch.RunTo(27.4, [&] {
        if (launch.controller && launch.controller->leaving()) leftEarly = true;
    });
    EXPECT_FALSE(leftEarly);
    launch.RunTo(27.7);
    // The controller is still there because the promo scene stays until the switch has covered the
    // screen.
    ASSERT_TRUE(launch.controller);
    EXPECT_TRUE(launch.controller->leaving());
    ASSERT_TRUE(launch.game.RunUntilScene("MenuScene", 120));
    launch.game.test().StepSeconds(2.0f);
    EXPECT_TRUE(launch.InMenu());
    EXPECT_EQ(launch.menuLoads, 1);
    EXPECT_EQ(launch.game.runtime().scenes().sceneCount(), 2);
}

// Without a scene controller, sound manager or art the promo still runs its timeline to the end.
TEST(AdControllerTest, RunsWithoutSoundManagerOrSceneController) {
    GameHarness game;
    // Builds only the promo scene; neither the content nor the persistent scene is installed, and
    // no text table is set.
    game.test().LoadScene("AdScene", [](Engine::Scene& scene) { PromoSceneBuilder::Build(scene); });
    auto* controller = game.runtime().FindObjectOfType<AdController>();
    ASSERT_NE(controller, nullptr);
    // Longer than the 27.7 s by which the controller is leaving in a full launch.
    game.test().StepSeconds(28.0f);
    EXPECT_TRUE(controller->leaving());
    EXPECT_TRUE(GameSettings::SoundEnabled());
    EXPECT_EQ(GameSettings::GetViewAdCount(), 1);
    EXPECT_EQ(controller->_adText->text(), "ad_explore") << "the missing text shows its term";
    // Exactly one error is expected for the whole run, so both a silent fallback and a repeated
    // message would fail.
    EXPECT_EQ(game.test().log().Count(Engine::LogLevel::Error), 1) << game.test().Errors();
}

}  // namespace
}  // namespace Tamberlo
