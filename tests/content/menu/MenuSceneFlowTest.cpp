// The real menu scene, reached as the game reaches it, driven by taps and drags.
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "content/menu/MenuPopupTemplates.h"
#include "core/GameEpisode.h"
#include "core/GameSettings.h"
#include "core/GameType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/i18n/Localization.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SnapScrollView.h"
#include "level/SpawnData.h"
#include "presentation/SpriteSwapper.h"
#include "engine/ui/Image.h"
#include "selection/ObjectScroller.h"
#include "selection/VehicleSelectionController.h"
#include "shell/SceneController.h"
#include "support/GameHarness.h"
#include "ui/menu/AnimatedButton.h"
#include "ui/menu/CelebrationBurst.h"
#include "ui/menu/EpisodeSelector.h"
#include "ui/menu/LevelSelector.h"
#include "ui/menu/MenuController.h"
#include "ui/menu/MenuScene.h"
#include "ui/menu/popups/BuyCoinsPopup.h"
#include "ui/menu/popups/DeliveryInfoPopup.h"
#include "ui/menu/popups/NoCoinsPopup.h"
#include "ui/menu/popups/QuitPopup.h"
#include "ui/menu/popups/SettingsPopup.h"
#include "ui/menu/popups/UnlockBonusesPopup.h"
#include "vehicle/VehicleData.h"

namespace Tamberlo {
namespace {

using Testing::GameHarness;

// Drives the menu through pointer and key input. The harness is a member, so each test starts its
// own game and may write to game.store() before OpenMenu to set what the menu finds there. Find,
// PixelOf and Tap go through the menu's canvas and so need OpenMenu to have run first.
class MenuSceneFlowTest : public ::testing::Test {
protected:
    // The menu's state is reached through static functions and outlives a fixture, so it is reset
    // at both ends. A test that finishes on the level or vehicle screen then cannot decide where
    // the next one opens.
    void SetUp() override { MenuController::ResetToInitialValues(); }
    void TearDown() override { MenuController::ResetToInitialValues(); }

    /// Starts the game, which hands over from the first scene to the menu.
    void OpenMenu() {
        game.Start();
        // A fixed size keeps pixel positions repeatable. The drag in the vehicle test starts at a
        // literal pixel and counts on a known number of pixels per metre.
        input().SetScreenSize({1920, 1080});
        ASSERT_TRUE(game.RunUntilScene("MenuScene")) << game.test().Errors();
        menu = game.runtime().FindObjectOfType<MenuScene>();
        ASSERT_NE(menu, nullptr);
    }

    Engine::Input& input() { return Engine::Input::Of(game.runtime()); }

    // The path is relative to the canvas, with a slash between levels. It gives null when nothing
    // matches.
    Engine::GameObject* Find(const std::string& path) {
        Engine::Transform* found = menu->canvas->transform().Find(path);
        return found ? &found->gameObject() : nullptr;
    }

    /// The screen pixel at the middle of an interface element.
    glm::vec2 PixelOf(Engine::GameObject& element) {
        // Corners 0 and 2 lie on a diagonal, so their average is the centre wherever the pivot is:
        // (0, 0) and (200, 100) give (100, 50).
        const auto corners = Engine::RectTransform::Of(element).GetWorldCorners();
        return menu->canvas->CanvasToScreen((corners[0] + corners[2]) * 0.5f);
    }

    /// A tap on an element, and the time its button needs to answer.
    void Tap(Engine::GameObject& element) {
        // The pixel is worked out once, so press and release land on the same spot even if the
        // element moves or scales in between.
        const glm::vec2 at = PixelOf(element);
        input().InjectPointerDown(0, at);
        // The press gets a frame of its own, so that it and the release reach the button as two
        // separate events.
        game.Step();
        input().InjectPointerUp(0, at);
        game.Step();
        // The button acts only after its click delay. The extra 0.05 s covers frame rounding, so
        // callers can check the click's effect as soon as Tap returns.
        game.test().StepSeconds(AnimatedButton::kClickDelaySeconds + 0.05f);
    }

    GameHarness game;
    // Belongs to the scene, not to the fixture. When the menu is loaded again this must be looked
    // up again.
    MenuScene* menu = nullptr;
};

TEST_F(MenuSceneFlowTest, TheMenuOpensOnTheEpisodeScreenShowingTheProgress) {
    OpenMenu();
    EXPECT_EQ(MenuController::MenuScreenTypeValue(), MenuScreenType::EPISODES_SCREEN);
    // Comparing with the lookup and not with a fixed word keeps the check valid in whichever
    // language is active.
    EXPECT_EQ(menu->informationText->text(), Engine::Localization::Of(game.runtime()).Translate("episodes"));
    EXPECT_FALSE(menu->levelSelectionScreen->gameObject().activeSelf());
    EXPECT_FALSE(menu->vehicleSelectionScreen->activeSelf());
    ASSERT_EQ(menu->_episodeSelectors.size(), 4u);
    // Episodes count from one and the vector from zero, so selector 0 carries 1 and selector 3
    // carries 4.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(menu->_episodeSelectors[static_cast<std::size_t>(i)]->episodeIndex, i + 1);
    EXPECT_FALSE(menu->_episodeSelectors[0]->episodeLocked) << "episode 1 is unlocked at start";
    EXPECT_TRUE(menu->_episodeSelectors[1]->padlock->activeSelf());
    auto* coins = Find("TopBar/Coins/CoinValue");
    ASSERT_NE(coins, nullptr);
    // The balance of a store that holds no coins entry yet. The coin shop test adds its offer to
    // the same 500.
    EXPECT_EQ(coins->GetComponent<Engine::Label>()->text(), "500");
    EXPECT_EQ(game.test().log().Count(Engine::LogLevel::Error), 0) << game.test().Errors();
}

TEST_F(MenuSceneFlowTest, TheEpisodeCarouselOpensOnTheEpisodeLastChosen) {
    // Has to be stored before the menu is built, because the carousel takes its opening card from
    // it. The number is used as the view's index without a shift: 2 stored, 2 selected.
    game.store().SetInt("_KEY_SELECTED_EPISODE_INDEX_", 2);
    OpenMenu();
    auto* view = Find("EpisodeScreen/EpisodeView");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetComponent<Engine::SnapScrollView>()->selectedIndex(), 2);
}

TEST_F(MenuSceneFlowTest, TappingAnEpisodeThenALevelStartsThatLevel) {
    // Starts from the other game type, so the LEVELS check at the end passes only if tapping the
    // level has set it.
    GameSettings::SetGameType(GameType::ENDLESS);
    OpenMenu();
    auto* card = Find("EpisodeScreen/EpisodeView/Content/EpisodeE01");
    ASSERT_NE(card, nullptr);
    Tap(*card);
    // The change of screen outlasts the tap's own wait, so the test gives it another 1.1 s before
    // reading the screen type.
    game.test().StepSeconds(1.1f);
    ASSERT_EQ(MenuController::MenuScreenTypeValue(), MenuScreenType::LEVELS_SCREEN);
    EXPECT_TRUE(menu->levelSelectionScreen->gameObject().activeSelf());
    EXPECT_EQ(menu->informationText->text(), "YELLOWSTONE");
    EXPECT_EQ(GameSettings::GetCurrentEpisode(), GameEpisode::E01);

    auto* locked = Find("LevelScreen/Grid/Level02");
    ASSERT_NE(locked, nullptr);
    EXPECT_TRUE(locked->GetComponent<LevelSelector>()->locked);
    // Tapped before the open level, while the menu is still the current scene, so that an
    // unchanged scene name shows the lock at work.
    Tap(*locked);
    EXPECT_EQ(SceneController::Instance()->CurrentSceneName(), "MenuScene") << "a locked level does nothing";

    Tap(*Find("LevelScreen/Grid/Level01"));
    EXPECT_EQ(GameSettings::GetCurrentLevelNum(), 1);
    EXPECT_EQ(GameSettings::GetGameType(), GameType::LEVELS);
    // The name is expected to change as soon as the tap is answered, before the scene itself is
    // waited for. That is why the locked tap above can be judged without waiting for a load.
    EXPECT_EQ(SceneController::Instance()->CurrentSceneName(), "GameScene");
    EXPECT_TRUE(game.RunUntilScene("GameScene")) << game.test().Errors();
}

TEST_F(MenuSceneFlowTest, ANewEpisodeIsCelebratedAtTheMenusStartAndOnlyOnce) {
    game.Start();
    // OpenMenu is not used here, because the flag has to be set before the menu scene that
    // consumes it starts. The menu pointer therefore stays null in this test.
    GameSettings::CELEBRATE_NEW_EPISODE = true;
    SceneController::Instance()->FadeAndLoadScene("MenuScene", false);
    // Stepping until a burst exists catches it in the frame it appears. A fixed wait could run
    // past its short life.
    ASSERT_TRUE(game.test().StepUntil([this] { return game.runtime().FindObjectOfType<CelebrationBurst>() != nullptr; }))
        << "the shower starts on the menu's first frame";
    // The menu clears the flag when it starts the shower, so a later visit does not celebrate
    // again.
    EXPECT_FALSE(GameSettings::CELEBRATE_NEW_EPISODE);
    ASSERT_TRUE(game.RunUntilScene("MenuScene"));
    game.test().StepSeconds(3.0f);
    EXPECT_EQ(game.runtime().FindObjectOfType<CelebrationBurst>(), nullptr) << "every burst removes itself";
}

TEST_F(MenuSceneFlowTest, EveryMenuPopupOpensFromItsPathAndItsCloseButtonClosesIt) {
    OpenMenu();
    struct Case {
        const char* path;
        // A predicate hides the component type, which lets one table hold popups of different
        // classes.
        std::function<bool(Engine::GameObject&)> typed;
    };
    const Case cases[] = {
        {MenuScene::kSettingsPopupPath, [](Engine::GameObject& o) { return o.GetComponent<SettingsPopup>() != nullptr; }},
        {MenuScene::kBuyCoinsPopupPath, [](Engine::GameObject& o) { return o.GetComponent<BuyCoinsPopup>() != nullptr; }},
        {MenuScene::kNoCoinsPopupPath, [](Engine::GameObject& o) { return o.GetComponent<NoCoinsPopup>() != nullptr; }},
        {MenuScene::kDeliveryInfoPopupPath,
         [](Engine::GameObject& o) { return o.GetComponent<DeliveryInfoPopup>() != nullptr; }},
        {MenuScene::kUnlockBonusesPopupPath,
         [](Engine::GameObject& o) { return o.GetComponent<UnlockBonusesPopup>() != nullptr; }},
        {MenuScene::kQuitPopupPath, [](Engine::GameObject& o) { return o.GetComponent<QuitPopup>() != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Opened as the base type, so a single call serves each path. The concrete class is
        // checked afterwards on the created object.
        menu->OpenPopup<Popup>(c.path, {}, true, 0.0f);
        game.Step(3);
        // Exactly one also proves that the popup of the previous case has left the list.
        ASSERT_EQ(menu->currentPopups.size(), 1u);
        // Good only while the popup is open, so it is not used after the close button has been
        // tapped.
        Engine::GameObject& popup = *menu->currentPopups.back().get();
        EXPECT_TRUE(c.typed(popup));
        // Lets the popup settle first, since Tap reads the button's position just once.
        game.test().StepSeconds(0.4f);
        Engine::Transform* close = popup.transform().Find("Window/CloseButton");
        ASSERT_NE(close, nullptr);
        Tap(close->gameObject());
        EXPECT_TRUE(menu->currentPopups.empty());
        game.test().StepSeconds(0.5f);
    }
}

TEST_F(MenuSceneFlowTest, TheSettingsButtonsFlipAndStoreTheSwitchesAndTheirIcons) {
    OpenMenu();
    Tap(*Find("TopBar/SettingsButton"));
    game.Step(3);
    ASSERT_EQ(menu->currentPopups.size(), 1u);
    game.test().StepSeconds(0.4f);
    Engine::GameObject& popup = *menu->currentPopups.back().get();
    auto* settings = popup.GetComponent<SettingsPopup>();
    ASSERT_NE(settings, nullptr);
    ASSERT_NE(settings->_soundSpriteSwapper, nullptr);
    // With nothing stored the sound counts as on, so the popup must open with the enabled icon.
    EXPECT_EQ(settings->_soundSpriteSwapper->image->sprite(), settings->_soundSpriteSwapper->enabledSprite);
    Tap(settings->_soundSpriteSwapper->gameObject());
    // The default of -1 tells a switch that was never stored from one stored as 0, which means
    // off.
    EXPECT_EQ(game.store().GetInt("_sound_enabled_", -1), 0);
    EXPECT_EQ(settings->_soundSpriteSwapper->image->sprite(), settings->_soundSpriteSwapper->disabledSprite);
    game.test().StepSeconds(0.6f);
    Tap(settings->_musicSpriteSwapper->gameObject());
    EXPECT_EQ(game.store().GetInt("_music_enabled_", -1), 0);
    EXPECT_EQ(settings->_musicSpriteSwapper->image->sprite(), settings->_musicSpriteSwapper->disabledSprite);
}

TEST_F(MenuSceneFlowTest, TheLanguageButtonStoresTheNextLanguageAndRebuildsTheMenuInIt) {
    OpenMenu();
    // Kept from before the switch, as the lookup answers in the new language afterwards.
    const std::string before = Engine::Localization::Of(game.runtime()).Translate("episodes");
    Tap(*Find("TopBar/SettingsButton"));
    game.Step(3);
    game.test().StepSeconds(0.4f);
    ASSERT_EQ(menu->currentPopups.size(), 1u);
    Engine::Transform* button = menu->currentPopups.back()->transform().Find("Window/LanguageButton");
    ASSERT_NE(button, nullptr);
    Tap(button->gameObject());
    const std::string chosen = game.store().GetString("Language", "");
    EXPECT_FALSE(chosen.empty()) << "the choice is stored";
    // Only a change away from English is required, not a certain language, so the order of the
    // languages can change without breaking this test.
    EXPECT_NE(chosen, "en");
    // The menu comes back through the fades, its texts in the chosen language.
    game.test().StepSeconds(2.0f);
    ASSERT_TRUE(game.RunUntilScene("MenuScene"));
    // Rebuilding the menu replaces the MenuScene object, and the old pointer must not be used any
    // more.
    menu = game.runtime().FindObjectOfType<MenuScene>();
    ASSERT_NE(menu, nullptr);
    // Both checks are needed: the one below would also pass if the language had never changed, and
    // this one alone would accept any wrong text.
    EXPECT_NE(menu->informationText->text(), before);
    EXPECT_EQ(menu->informationText->text(), Engine::Localization::Of(game.runtime()).Translate("episodes"));
    EXPECT_EQ(game.test().log().Count(Engine::LogLevel::Error), 0) << game.test().Errors();
}

TEST_F(MenuSceneFlowTest, TheCoinShopGrantsCoinsThatTheCounterSavesAndCountsUp) {
    OpenMenu();
    Tap(*Find("TopBar/ShopButton"));
    game.Step(3);
    ASSERT_EQ(menu->currentPopups.size(), 1u);
    game.test().StepSeconds(0.4f);
    // Offers are named from one, so Offer1 pays the amount at index 0 of kCoinOffers.
    Engine::Transform* offer = menu->currentPopups.back()->transform().Find("Window/Offer1/FreeButton");
    ASSERT_NE(offer, nullptr);
    Tap(offer->gameObject());
    // The full sum is stored at once, while the label needs the wait below to count up to it.
    EXPECT_EQ(game.store().GetInt("_KEY_COINS_AMOUNT_", 0), 500 + MenuPopupTemplates::kCoinOffers[0]);
    game.test().StepSeconds(0.6f);
    EXPECT_EQ(Find("TopBar/Coins/CoinValue")->GetComponent<Engine::Label>()->text(),
              std::to_string(500 + MenuPopupTemplates::kCoinOffers[0]));
}

TEST_F(MenuSceneFlowTest, TheVehicleScreenShowsEveryVehicleAndADragAndTheBuyButtonBuyTheNextOne) {
    game.store().SetInt("_KEY_COINS_AMOUNT_", 100000);
    OpenMenu();
    Tap(*Find("EpisodeScreen/VehiclesButton"));
    game.test().StepSeconds(1.5f);
    ASSERT_EQ(MenuController::MenuScreenTypeValue(), MenuScreenType::VEHICLE_SELECTION_SCREEN);
    auto* carousel = game.runtime().FindObjectOfType<ObjectScroller>();
    ASSERT_NE(carousel, nullptr);
    const auto* spawn = game.runtime().assets().Get<SpawnData>(SpawnData::kAssetName);
    // The carousel holds one object per vehicle of the spawn data in the same order, so index 1
    // means the same vehicle in both lists below.
    ASSERT_EQ(carousel->objectList.size(), spawn->vehicles.size());
    auto* selection = game.runtime().FindObjectOfType<VehicleSelectionController>();
    ASSERT_NE(selection, nullptr);
    EXPECT_EQ(selection->selectedVehicleData, spawn->vehicles[0]);
    EXPECT_FALSE(selection->buyButton->activeSelf()) << "the first vehicle is owned";

    // Gives the vehicle time to drop onto the stage and come to rest.
    game.test().StepSeconds(2.0f);
    auto* body = carousel->currentObject->GetComponent<Engine::Rigidbody2D>();
    ASSERT_NE(body, nullptr);
    EXPECT_LT(std::abs(body->velocity().y), 0.05f) << "the vehicle rests on the stage";

    // A drag to the left: 1 m of carousel per 40 pixels, so 7 m to the next vehicle is 280 pixels.
    glm::vec2 at{1200.0f, 700.0f};
    input().InjectPointerDown(0, at);
    game.Step();
    // 14 moves of 20 pixels make the 280, taking the pointer from x = 1200 to 920. A step after
    // each move makes it a continuous drag and not a single jump.
    for (int i = 0; i < 14; ++i) {
        at.x -= 20.0f;
        input().InjectPointerMove(0, at);
        game.Step();
    }
    input().InjectPointerUp(0, at);
    game.Step();
    // Time for the carousel to come to rest on the next vehicle after the release.
    game.test().StepSeconds(0.6f);
    ASSERT_EQ(carousel->currentObject, carousel->objectList[1]);
    EXPECT_EQ(selection->selectedVehicleData, spawn->vehicles[1]);
    ASSERT_TRUE(selection->buyButton->activeSelf());
    const int price = spawn->vehicles[1]->vehiclePrice;
    EXPECT_EQ(selection->priceText->text(), std::to_string(price));

    Tap(*selection->buyButton);
    EXPECT_FALSE(GameSettings::IsVehicleLocked(1));
    EXPECT_EQ(game.store().GetInt("_KEY_COINS_AMOUNT_", 0), 100000 - price);
    // Buying also selects: index 1 is now the stored vehicle, where -1 would mean that nothing was
    // written.
    EXPECT_EQ(game.store().GetInt("_vehicle_set_index_", -1), 1);
}

TEST_F(MenuSceneFlowTest, EscapeFromTheEpisodeScreenAsksBeforeQuitting) {
    OpenMenu();
    int quits = 0;
    // Replaces the real quit, which would end the test program, with a counter.
    menu->quitApplication = [&quits] { ++quits; };
    input().InjectKey(SDLK_ESCAPE, true);
    game.Step();
    input().InjectKey(SDLK_ESCAPE, false);
    game.Step(3);
    // Escape opens the question and must not quit by itself; if it did, the final count would be
    // two.
    ASSERT_EQ(menu->currentPopups.size(), 1u);
    game.test().StepSeconds(0.4f);
    Tap(menu->currentPopups.back()->transform().Find("Window/QuitButton")->gameObject());
    EXPECT_EQ(quits, 1);
}

}  // namespace
}  // namespace Tamberlo
