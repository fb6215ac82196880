/*
 * Runs the menu scene's director together with a controller, its channel, popup prefabs and
 * injected keys. The controller stores the screen type and announces it on the channel; the
 * director then hides the previous screen, shows the current one and sets heading and badge, while
 * Escape leads from the director back to the controller or to a popup. Saved progress and start-up
 * flags sit in the preference store and in static settings, so tests that need them set them
 * before Build activates the director. Value tables cover the screen pairs, the popups and the
 * Escape key.
 */
#include "ui/menu/MenuScene.h"

#include <SDL.h>

#include <functional>
#include <map>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/GameEpisode.h"
#include "engine/core/ArgumentOutOfRangeError.h"
#include "engine/i18n/Localization.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "ui/menu/EpisodeSelector.h"
#include "ui/menu/MenuTestRig.h"
#include "ui/menu/ParticleUIController.h"
#include "ui/menu/popups/BuyCoinsPopup.h"
#include "ui/menu/popups/DeliveryInfoPopup.h"
#include "ui/menu/popups/NoCoinsPopup.h"
#include "ui/menu/popups/QuitPopup.h"
#include "ui/menu/popups/SettingsPopup.h"
#include "ui/menu/popups/UnlockBonusesPopup.h"

namespace Tamberlo::Testing {
namespace {

using ::testing::ElementsAre;
using Screen = MenuScreenType;

/// Counts the objects made from it.
struct Burst : Engine::Behaviour {
    // Static, so it outlives each test; SetUp and the tests themselves set it back to 0 before
    // counting.
    static inline int made = 0;
    void OnCreate() override { ++made; }
};

/// A small menu: a canvas with the director (and its screens, heading, badge and two episode buttons),
/// then the controller, as the menu scene is built.
class MenuSceneTest : public MenuTestRig {
protected:
    void SetUp() override {
        MenuTestRig::SetUp();
        Burst::made = 0;
        // PARIS has an entry although the level heading is expected to show the name untranslated:
        // a heading that went through the table would read PARIGI and fail the case.
        Engine::Localization::Of(t.runtime())
            .SetTable("es", {{"episodes", "EPISODIOS"}, {"vehicles", "VEHICULOS"}, {"PARIS", "PARIGI"}});
        Engine::Localization::Of(t.runtime()).SetCurrentLanguage("es");
        for (const char* path : {MenuScene::kSettingsPopupPath, MenuScene::kBuyCoinsPopupPath,
                                 MenuScene::kDeliveryInfoPopupPath, MenuScene::kNoCoinsPopupPath,
                                 MenuScene::kUnlockBonusesPopupPath, MenuScene::kQuitPopupPath})
            RegisterPopup(path);
        // Registered before Build, which loads this path for the particle controller's template.
        t.runtime().resources().Register("Test/Burst", Engine::Prefab("Burst", [](Engine::GameObject& root) {
                                             root.AddComponent<Burst>();
                                         }));
    }

    void RegisterPopup(const std::string& path) {
        // The path is captured by copy because the builder runs later, when the popup is
        // instantiated, and the reference parameter may be gone by then. The comparisons give each
        // root just the popup component that belongs to its path.
        t.runtime().resources().Register(path, Engine::Prefab(path, [path](Engine::GameObject& root) {
                                             if (path == MenuScene::kSettingsPopupPath) root.AddComponent<SettingsPopup>();
                                             if (path == MenuScene::kBuyCoinsPopupPath) root.AddComponent<BuyCoinsPopup>();
                                             if (path == MenuScene::kDeliveryInfoPopupPath)
                                                 root.AddComponent<DeliveryInfoPopup>();
                                             if (path == MenuScene::kNoCoinsPopupPath) root.AddComponent<NoCoinsPopup>();
                                             if (path == MenuScene::kUnlockBonusesPopupPath)
                                                 root.AddComponent<UnlockBonusesPopup>();
                                             if (path == MenuScene::kQuitPopupPath) root.AddComponent<QuitPopup>();
                                         }));
    }

    Engine::GameObject& Child(Engine::GameObject& parent, const std::string& name) {
        Engine::GameObject& child = t.CreateObject(name);
        child.transform().SetParent(&parent.transform(), false);
        return child;
    }

    /// Builds the menu; the director's hooks run first, then the controller's.
    void Build(bool startFrame = true) {
        // Everything is wired while the object is inactive, since the director's hooks use these
        // fields as soon as it is activated.
        Engine::GameObject& canvasObject = Inactive("Canvas");
        auto& canvas = canvasObject.AddComponent<Engine::Canvas>();
        director = &canvasObject.AddComponent<MenuScene>();
        director->canvas = &canvas;
        director->_menuScreenChannel = channels.menuScreen;
        episodes = &Engine::RectTransform::Of(Child(canvasObject, "EpisodeScreen"));
        levels = &Engine::RectTransform::Of(Child(canvasObject, "LevelScreen"));
        vehicles = &Child(canvasObject, "VehicleScreen");
        director->episodeSelectionScreen = episodes;
        director->levelSelectionScreen = levels;
        director->vehicleSelectionScreen = vehicles;
        director->informationText = &Child(canvasObject, "Heading").AddComponent<Engine::Label>();
        // A text that no screen sets, so a heading that was never written can be told from a
        // translated one.
        director->informationText->SetText("authored");
        director->episodeLabelInLevels = &Child(canvasObject, "Badge").AddComponent<Engine::Image>();
        // Badge i belongs to episode i + 1, so E03 is expected to show badges[2].
        for (int i = 0; i < 4; ++i) badges[i] = Art("badge" + std::to_string(i));
        director->episodeLabel01 = badges[0];
        director->episodeLabel02 = badges[1];
        director->episodeLabel03 = badges[2];
        director->episodeLabel04 = badges[3];
        auto& particles = canvasObject.AddComponent<ParticleUIController>();
        particles.particlePrefab = t.runtime().resources().Load("Test/Burst");
        director->_particleUIController = &particles;
        for (int i = 0; i < 2; ++i) {
            Engine::GameObject& card = Child(episodes->gameObject(), "Episode" + std::to_string(i + 1));
            auto& selector = card.AddComponent<EpisodeSelector>();
            // Episode numbers start at 1 while the array starts at 0: selectors[0] is the button
            // of episode 1.
            selector.episodeIndex = i + 1;
            selector.padlock = &Child(card, "Padlock");
            selectors[i] = &selector;
            director->_episodeSelectors.push_back(&selector);
        }
        // Counts the requests instead of ending the process that runs the tests.
        director->quitApplication = [this] { ++quits; };
        Engine::GameObject& controllerObject = Inactive("Controller");
        controller = &Controller(controllerObject);
        // The director has to be active first. The controller announces EPISODES_SCREEN during its
        // own activation, and with the order reversed nobody would be listening yet.
        canvasObject.SetActive(true);
        controllerObject.SetActive(true);
        // Pass false to stop right after activation, before any frame has run.
        if (startFrame) t.Step();
    }

    /// Runs until the popup opened last is on the stack.
    void SettlePopups() { t.Step(3); }
    // Returns null for an empty stack, for an entry whose object is gone and for a top popup of
    // another type, so a single null check covers all three.
    template <class T>
    T* TopPopup() const {
        if (director->currentPopups.empty()) return nullptr;
        Engine::GameObject* top = director->currentPopups.back().get();
        return top ? top->GetComponent<T>() : nullptr;
    }

    void PressEscape() {
        // The press and the release each get a frame of their own. The press is seen in the first,
        // and the release lets a later call count as a new press.
        Engine::Input::Of(t.runtime()).InjectKey(SDLK_ESCAPE, true);
        t.Step();
        Engine::Input::Of(t.runtime()).InjectKey(SDLK_ESCAPE, false);
        t.Step();
    }

    MenuScene* director = nullptr;
    MenuController* controller = nullptr;
    Engine::RectTransform* episodes = nullptr;
    Engine::RectTransform* levels = nullptr;
    Engine::GameObject* vehicles = nullptr;
    const Engine::Sprite* badges[4] = {};
    EpisodeSelector* selectors[2] = {};
    int quits = 0;
};

TEST_F(MenuSceneTest, CreationLoadsTheProgressTheMenuShowsAndHidesTheOtherScreens) {
    // The key ends in the episode number. Episodes 2 and 4 are left out, so their counts must come
    // back as 0 rather than as a neighbour's value.
    store.SetInt("_unlocked_episode_leveles_1", 9);
    store.SetInt("_unlocked_episode_leveles_3", 4);
    store.SetInt("_vehicle_set_index_", 3);
    store.SetInt("_vehicle_transportable_set_index_", 2);
    store.SetString("_locked_vehicles_", "0,0,1");
    // Stars per level as a list: 3 + 1 gives the sum of 4 checked below.
    store.SetString("_episode_stars_achieved_2", "3,1");
    Build();
    EXPECT_EQ(GameSettings::UNLOCKED_LEVELS_NUM_E01, 9);
    EXPECT_EQ(GameSettings::UNLOCKED_LEVELS_NUM_E02, 0);
    EXPECT_EQ(GameSettings::UNLOCKED_LEVELS_NUM_E03, 4);
    EXPECT_EQ(GameSettings::UNLOCKED_LEVELS_NUM_E04, 0);
    EXPECT_EQ(GameSettings::GetVehicleSetIndex(), 3);
    EXPECT_EQ(GameSettings::GetVehicleTransportableSetIndex(), 2);
    EXPECT_FALSE(GameSettings::IsVehicleLocked(1));
    EXPECT_EQ(GameSettings::GetEpisodeStarsSum(2), 4);
    EXPECT_FALSE(levels->gameObject().activeSelf());
    EXPECT_FALSE(vehicles->activeSelf());
}

TEST_F(MenuSceneTest, TheMenuOpensOnTheEpisodeScreenWithItsTranslatedHeadingAndRefreshedButtons) {
    // One episode is unlocked, so the first button loses its padlock and the second keeps it; a
    // refresh that treated both alike would fail one of the two checks.
    GameSettings::UnlockEpisode(1);
    Build();
    EXPECT_EQ(director->informationText->text(), "EPISODIOS");
    EXPECT_EQ(episodes->anchoredPosition(), glm::vec2(0.0f, 0.0f));
    EXPECT_FALSE(selectors[0]->padlock->activeSelf());
    EXPECT_TRUE(selectors[1]->padlock->activeSelf());
}

TEST_F(MenuSceneTest, ReturningFromALevelHidesTheLevelScreenAndRefreshesTheEpisodeButtons) {
    MenuScreenRecorder recorder(*channels.menuScreen);
    // Puts the static state where a menu left on the level screen would have it. The direct setter
    // announces nothing, so the recorder holds just the pair announced during Build.
    MenuController::SetMenuScreenTypeValue(Screen::LEVELS_SCREEN);
    GameSettings::UnlockEpisode(2);
    Build();
    EXPECT_THAT(recorder.changes, ElementsAre(std::pair(Screen::EPISODES_SCREEN, Screen::LEVELS_SCREEN)));
    EXPECT_FALSE(levels->gameObject().activeSelf());
    EXPECT_EQ(episodes->anchoredPosition(), glm::vec2(0.0f, 0.0f));
    EXPECT_FALSE(selectors[1]->padlock->activeSelf()) << "the buttons read the progress again";
}

// One change of screen and the menu expected after it. The episode is made current before the
// change and decides the heading and badge of the level screen.
struct ScreenCase {
    const char* name;
    Screen current;
    Screen previous;
    GameEpisode episode;
    // Shown means anchored at the origin: the episode screen is hidden by moving it to
    // kEpisodeScreenHidden, while the other two are hidden by deactivating them.
    bool episodesShown;
    bool levelsShown;
    bool vehiclesShown;
    const char* heading;
    int badge;  ///< index of the badge shown, -1 when unchanged
};

class MenuSceneScreenTest : public MenuSceneTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(MenuSceneScreenTest, HidesThePreviousScreenAndShowsTheCurrentOne) {
    const ScreenCase& c = GetParam();
    Build();
    GameSettings::SetCurrentEpisode(c.episode);
    // Build leaves the menu on the episode screen, so the previous screen of the case is put in
    // place by hand and the others are hidden. With UNKNOWN as the previous screen all three start
    // hidden.
    levels->gameObject().SetActive(c.previous == Screen::LEVELS_SCREEN);
    vehicles->SetActive(c.previous == Screen::VEHICLE_SELECTION_SCREEN);
    episodes->SetAnchoredPosition(c.previous == Screen::EPISODES_SCREEN ? glm::vec2(0.0f) : MenuScene::kEpisodeScreenHidden);
    director->informationText->SetText("unchanged");

    // Called directly rather than through the channel, so that any pair can be tried, even UNKNOWN
    // to UNKNOWN.
    director->MenuScreenChanged(c.current, c.previous);
    EXPECT_EQ(episodes->anchoredPosition(), c.episodesShown ? glm::vec2(0.0f) : MenuScene::kEpisodeScreenHidden);
    EXPECT_EQ(levels->gameObject().activeSelf(), c.levelsShown);
    EXPECT_EQ(vehicles->activeSelf(), c.vehiclesShown);
    EXPECT_EQ(director->informationText->text(), c.heading);
    // Build gives the badge image no sprite, so an unchanged badge shows up as null.
    if (c.badge >= 0) {
        EXPECT_EQ(director->episodeLabelInLevels->sprite(), badges[c.badge]);
    } else {
        EXPECT_EQ(director->episodeLabelInLevels->sprite(), nullptr);
    }
}

// The undefined episode still swaps the screens, but heading and badge keep what they had. MIAMI
// has no entry in the table and PARIS has one, yet both are expected as plain names.
INSTANTIATE_TEST_SUITE_P(
    Screens, MenuSceneScreenTest,
    ::testing::Values(
        ScreenCase{"EpisodesToLevelsShowsTheUntranslatedName", Screen::LEVELS_SCREEN, Screen::EPISODES_SCREEN,
                   GameEpisode::E03, false, true, false, "PARIS", 2},
        ScreenCase{"LevelsOfMiami", Screen::LEVELS_SCREEN, Screen::EPISODES_SCREEN, GameEpisode::E04, false, true,
                   false, "MIAMI", 3},
        ScreenCase{"UndefinedEpisodeLeavesTheLabel", Screen::LEVELS_SCREEN, Screen::EPISODES_SCREEN,
                   GameEpisode::UNDEFINED, false, true, false, "unchanged", -1},
        ScreenCase{"EpisodesToVehicles", Screen::VEHICLE_SELECTION_SCREEN, Screen::EPISODES_SCREEN, GameEpisode::E01,
                   false, false, true, "VEHICULOS", -1},
        ScreenCase{"VehiclesToEpisodes", Screen::EPISODES_SCREEN, Screen::VEHICLE_SELECTION_SCREEN, GameEpisode::E01,
                   true, false, false, "EPISODIOS", -1},
        ScreenCase{"UnknownToUnknownDoesNothing", Screen::UNKNOWN, Screen::UNKNOWN, GameEpisode::E01, false, false,
                   false, "unchanged", -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuSceneTest, ScreenTypesOutsideTheEnumerationAreRejectedAndChangeNothing) {
    Build();
    // Makes the level screen visible so that a half-done change would show.
    levels->gameObject().SetActive(true);
    // LEVELS_SCREEN is a valid previous screen, so a director that hid it before checking the
    // current value would fail the last check. Both arguments have to be validated before anything
    // is touched.
    EXPECT_THROW(director->MenuScreenChanged(static_cast<Screen>(7), Screen::LEVELS_SCREEN), Engine::ArgumentOutOfRangeError);
    EXPECT_THROW(director->MenuScreenChanged(Screen::EPISODES_SCREEN, static_cast<Screen>(-1)),
                 Engine::ArgumentOutOfRangeError);
    EXPECT_TRUE(levels->gameObject().activeSelf());
}

TEST_F(MenuSceneTest, ANewEpisodeIsCelebratedOnceOnTheFirstFrameAndTheMenuThemeRestartsFourSecondsLater) {
    // The probe must exist before Build, because the celebration plays its sounds while the menu
    // starts.
    MenuSoundProbe sound(t.runtime(), {"LevelWin", "Fireworks"});
    t.Step();
    sound.music->PlayMenuTheme();
    // The theme plays for a second before it is paused. If it were merely resumed later, its time
    // would be above 1 s, which is what the 0.4 s limit at the end tells apart.
    t.StepSeconds(1.0f);
    GameSettings::CELEBRATE_NEW_EPISODE = true;
    Build();
    EXPECT_FALSE(GameSettings::CELEBRATE_NEW_EPISODE);
    EXPECT_THAT(sound.Played(), ElementsAre("LevelWin", "Fireworks"));
    EXPECT_TRUE(sound.musicSource()->isPaused()) << "\"LevelWin\" pauses the music";
    t.StepSeconds(1.0f);
    // The bursts come 0.2 s apart, at 0, 0.2, 0.4, 0.6 and 0.8 s, so all five exist after one
    // second.
    EXPECT_EQ(Burst::made, 5);
    // Brings the time since Build to 3.8 s, still paused. The 0.3 s that follow pass the
    // four-second mark, leaving the restarted theme only about 0.1 s old.
    t.StepSeconds(2.8f);
    EXPECT_TRUE(sound.musicSource()->isPaused());
    t.StepSeconds(0.3f);
    EXPECT_TRUE(sound.musicSource()->isPlaying());
    EXPECT_LT(sound.musicSource()->time(), 0.4f) << "the theme starts again from its beginning";

    Burst::made = 0;
    // Switches the first director off without destroying it; the second Build then points the
    // fixture's members at the new menu. The cleared flag is static, so it stays cleared for this
    // visit.
    director->gameObject().SetActive(false);
    Build();
    t.StepSeconds(1.0f);
    EXPECT_EQ(Burst::made, 0) << "a second visit does not celebrate again";
}

TEST_F(MenuSceneTest, BonusesPopupWithBothFlagsFalseDoesNothingAtAll) {
    MenuSoundProbe sound(t.runtime(), {"LevelWin", "Fireworks"});
    Build();
    director->ShowBonusesPopup(false, false);
    SettlePopups();
    // A full second gives a delayed sound or burst the time to appear.
    t.StepSeconds(1.0f);
    EXPECT_TRUE(director->currentPopups.empty());
    EXPECT_TRUE(sound.Played().empty());
    EXPECT_EQ(Burst::made, 0);
}

TEST_F(MenuSceneTest, TheBonusFlagAtStartIsClearedCelebratedAndOpensTheBonusPopup) {
    MenuSoundProbe sound(t.runtime(), {"LevelWin", "Fireworks"});
    GameSettings::SHOW_MENU_BONUSES_POPUP = true;
    // One bonus is set as well, since ShowBonusesPopup opens nothing when both of its flags are
    // false.
    GameSettings::SECOND_BONUS = true;
    Build();
    SettlePopups();
    EXPECT_FALSE(GameSettings::SHOW_MENU_BONUSES_POPUP);
    EXPECT_NE(TopPopup<UnlockBonusesPopup>(), nullptr);
    EXPECT_THAT(sound.Played(), ElementsAre("LevelWin", "Fireworks"));
}

// How to open one popup and how to recognise it on top of the stack. Both take the director as an
// argument because the cases are built before any fixture exists.
struct PopupCase {
    const char* name;
    std::function<void(MenuScene&)> open;
    std::function<bool(MenuScene&)> isTop;
};

// Counterpart of TopPopup that needs no fixture, so it can be stored in the case table. An empty
// stack or an entry without an object counts as false.
template <class T>
bool Top(MenuScene& scene) {
    Engine::GameObject* top = scene.currentPopups.empty() ? nullptr : scene.currentPopups.back().get();
    return top && top->GetComponent<T>();
}

class MenuScenePopupTest : public MenuSceneTest, public ::testing::WithParamInterface<PopupCase> {};

TEST_P(MenuScenePopupTest, OpensThePopupAtItsPathAboveADimmingPanel) {
    Build();
    GetParam().open(*director);
    SettlePopups();
    // Has to stop the test on failure: calling back() on an empty stack further down would be
    // undefined.
    ASSERT_EQ(director->currentPopups.size(), 1u);
    EXPECT_TRUE(GetParam().isTop(*director));
    EXPECT_EQ(director->currentPanels.size(), 1u);
    // The popup hangs directly under the canvas, not under one of the screens, so hiding a screen
    // does not hide it.
    EXPECT_EQ(director->currentPopups.back()->transform().parent(), &director->canvas->transform());
}

// The bonuses popup takes flags and has its own tests above.
INSTANTIATE_TEST_SUITE_P(
    Popups, MenuScenePopupTest,
    ::testing::Values(PopupCase{"Settings", [](MenuScene& s) { s.ShowSettingsPopup(); }, Top<SettingsPopup>},
                      PopupCase{"BuyCoins", [](MenuScene& s) { s.ShowBuyCoinsPopup(); }, Top<BuyCoinsPopup>},
                      PopupCase{"DeliveryInfo", [](MenuScene& s) { s.ShowDeliveryInfoPopup(); }, Top<DeliveryInfoPopup>},
                      PopupCase{"NoCoins", [](MenuScene& s) { s.ShowNoCoinsPopup(); }, Top<NoCoinsPopup>},
                      PopupCase{"Quit", [](MenuScene& s) { s.ShowQuitPopup(); }, Top<QuitPopup>}),
    [](const auto& info) { return std::string(info.param.name); });

// The screen on which Escape is pressed, and what should have come of it: another screen, or the
// quit popup over the same one.
struct EscapeCase {
    const char* name;
    Screen screen;
    Screen after;  ///< the screen a second later
    bool asksToQuit;
};

class MenuSceneEscapeTest : public MenuSceneTest, public ::testing::WithParamInterface<EscapeCase> {};

TEST_P(MenuSceneEscapeTest, EscapeGoesBackOneScreenOrAsksBeforeQuitting) {
    Build();
    // Sets the screen without a transition, so nothing is running when Escape arrives and the key
    // is not ignored.
    controller->SetMenuScreenType(GetParam().screen);
    PressEscape();
    // Longer than a whole transition, which is over by 1.05 s, so the screen checked below is the
    // final one.
    t.StepSeconds(1.1f);
    EXPECT_EQ(MenuController::MenuScreenTypeValue(), GetParam().after);
    EXPECT_EQ(TopPopup<QuitPopup>() != nullptr, GetParam().asksToQuit);
    EXPECT_EQ(quits, 0) << "nothing quits without the player's confirmation";
}

INSTANTIATE_TEST_SUITE_P(
    Escape, MenuSceneEscapeTest,
    ::testing::Values(EscapeCase{"FromLevels", Screen::LEVELS_SCREEN, Screen::EPISODES_SCREEN, false},
                      EscapeCase{"FromVehicles", Screen::VEHICLE_SELECTION_SCREEN, Screen::EPISODES_SCREEN, false},
                      EscapeCase{"FromEpisodes", Screen::EPISODES_SCREEN, Screen::EPISODES_SCREEN, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuSceneTest, EscapeClosesAnOpenPopupFirstAndLeavesTheScreen) {
    Build();
    controller->SetMenuScreenType(Screen::LEVELS_SCREEN);
    director->ShowSettingsPopup();
    SettlePopups();
    PressEscape();
    // If the key had also gone back a screen, the transition to EPISODES_SCREEN would be finished
    // by now and the last check would fail.
    t.StepSeconds(1.1f);
    EXPECT_TRUE(director->currentPopups.empty());
    EXPECT_EQ(MenuController::MenuScreenTypeValue(), Screen::LEVELS_SCREEN);
}

TEST_F(MenuSceneTest, EscapeDuringATransitionIsIgnored) {
    Build();
    controller->ShowVehicleSelection();
    // At 0.6 s the screen has already changed but the cover is still up, so the key falls inside
    // the running transition. An accepted Escape would have led back to EPISODES_SCREEN within the
    // two seconds waited afterwards.
    t.StepSeconds(0.6f);
    PressEscape();
    t.StepSeconds(2.0f);
    EXPECT_EQ(MenuController::MenuScreenTypeValue(), Screen::VEHICLE_SELECTION_SCREEN);
}

TEST_F(MenuSceneTest, ConfirmingTheQuitPopupQuitsAndCancellingDoesNot) {
    Build();
    director->ShowQuitPopup();
    SettlePopups();
    QuitPopup* popup = TopPopup<QuitPopup>();
    ASSERT_NE(popup, nullptr);
    popup->OnCloseButtonPressed();
    EXPECT_EQ(quits, 0);
    director->ShowQuitPopup();
    SettlePopups();
    // Looked up again because the first popup has been closed, and its old pointer must not be
    // used.
    popup = TopPopup<QuitPopup>();
    ASSERT_NE(popup, nullptr);
    popup->OnQuitButtonPressed();
    EXPECT_EQ(quits, 1);
    // No frame runs in between, so confirming has to take the popup off the stack within the call.
    EXPECT_TRUE(director->currentPopups.empty());
}

}  // namespace
}  // namespace Tamberlo::Testing
