/*
 * Shows what the menu controller announces. Channel events hide the previous screen and show the
 * current one, while Escape travels the other way: it closes a popup, asks the controller for a
 * transition back, or opens the quit popup. The progress is loaded on creation, before any screen
 * is shown by this class. One-shot flags in the game settings decide at start whether to celebrate
 * or open the bonus popup.
 */
#include "ui/menu/MenuScene.h"

#include <SDL.h>

#include "core/GameEpisode.h"
#include "core/GameSettings.h"
#include "core/MenuScreenChannel.h"
#include "core/MenuScreenType.h"
#include "engine/core/ArgumentOutOfRangeError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Wait.h"
#include "engine/i18n/Localization.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "presentation/BackgroundMusic.h"
#include "presentation/SoundManager.h"
#include "shell/SceneController.h"
#include "ui/menu/EpisodeSelector.h"
#include "ui/menu/MenuController.h"
#include "ui/menu/ParticleUIController.h"
#include "ui/menu/popups/BuyCoinsPopup.h"
#include "ui/menu/popups/DeliveryInfoPopup.h"
#include "ui/menu/popups/NoCoinsPopup.h"
#include "ui/menu/popups/QuitPopup.h"
#include "ui/menu/popups/SettingsPopup.h"
#include "ui/menu/popups/UnlockBonusesPopup.h"

namespace Tamberlo {

namespace {

// Guards against values cast from outside the enum's range; the lower bound matters because the
// raw value is signed.
bool IsScreenType(MenuScreenType value) {
    const auto raw = static_cast<std::int32_t>(value);
    return raw >= 0 && raw < kMenuScreenTypeCount;
}

void PlaySound(std::string_view name) {
    if (SoundManager* sound = SoundManager::Instance) sound->PlaySound(name, false);
}

}  // namespace

void MenuScene::OnCreate() {
    // Progress is initialised before the screens are touched, so that it is there when the episode
    // and level buttons read it.
    GameSettings::InitVehicleSet();
    GameSettings::InitEpisodeStarsList();
    GameSettings::InitLockedVehicles();
    GameSettings::InitUnlockedLevelsNum();
    if (levelSelectionScreen) levelSelectionScreen->gameObject().SetActive(false);
    if (vehicleSelectionScreen) vehicleSelectionScreen->SetActive(false);
}

void MenuScene::OnEnable() {
    if (_menuScreenChannel) _menuScreenChannel->MenuScreenChanged.Add(this, &MenuScene::MenuScreenChanged);
}

void MenuScene::OnDisable() {
    if (_menuScreenChannel) _menuScreenChannel->MenuScreenChanged.Remove(this, &MenuScene::MenuScreenChanged);
}

void MenuScene::OnStart() {
    if (GameSettings::CELEBRATE_NEW_EPISODE) {
        // Cleared before acting, so the next visit to the menu doesn't celebrate again. The bonus
        // flag below works the same way.
        GameSettings::CELEBRATE_NEW_EPISODE = false;
        Celebrate();
    }
    if (GameSettings::SHOW_MENU_BONUSES_POPUP) {
        GameSettings::SHOW_MENU_BONUSES_POPUP = false;
        ShowBonusesPopup(GameSettings::FIRST_BONUS, GameSettings::SECOND_BONUS);
    }
}

void MenuScene::Celebrate() {
    if (_particleUIController) _particleUIController->ShowParticles();
    PlaySound(SoundManager::kLevelWin);
    PlaySound("Fireworks");
    StartRoutine(RestartMenuTheme());
}

// Lets the win sounds play for four seconds of game time, then looks the music player up
// afterwards, as it may have changed or gone during the wait.
Engine::Routine MenuScene::RestartMenuTheme() {
    co_await Engine::Wait::Seconds(kMusicRestartSeconds);
    if (BackgroundMusic* music = BackgroundMusic::Instance) music->PlayMenuTheme_Force();
}

void MenuScene::MenuScreenChanged(MenuScreenType currentMenuScreenType, MenuScreenType previousMenuScreenType) {
    // Both values are checked before any screen changes, so a bad event leaves the menu as it was.
    if (!IsScreenType(currentMenuScreenType)) throw Engine::ArgumentOutOfRangeError("currentMenuScreenType");
    if (!IsScreenType(previousMenuScreenType)) throw Engine::ArgumentOutOfRangeError("previousMenuScreenType");
    // Hiding comes first so that an event with the same screen on both sides ends with it visible;
    // the reverse order would leave it hidden.
    HidePrevious(previousMenuScreenType);
    ShowCurrent(currentMenuScreenType);
}

void MenuScene::HidePrevious(MenuScreenType previous) {
    switch (previous) {
        case MenuScreenType::EPISODES_SCREEN:
            // This screen is moved out of view and stays active, whereas the other two are
            // deactivated.
            if (episodeSelectionScreen) episodeSelectionScreen->SetAnchoredPosition(kEpisodeScreenHidden);
            break;
        case MenuScreenType::LEVELS_SCREEN:
            if (levelSelectionScreen) levelSelectionScreen->gameObject().SetActive(false);
            break;
        case MenuScreenType::VEHICLE_SELECTION_SCREEN:
            if (vehicleSelectionScreen) vehicleSelectionScreen->SetActive(false);
            break;
        case MenuScreenType::UNKNOWN:
            break;
    }
}

void MenuScene::ShowCurrent(MenuScreenType current) {
    switch (current) {
        case MenuScreenType::EPISODES_SCREEN:
            if (informationText) informationText->SetText(Engine::Localization::Of(runtime()).Translate("episodes"));
            // Moving the screen back triggers no OnEnable on the buttons, so their data is
            // refreshed explicitly on each showing.
            for (EpisodeSelector* selector : _episodeSelectors)
                if (selector) selector->RefreshEpisodeData();
            if (episodeSelectionScreen) episodeSelectionScreen->SetAnchoredPosition({0.0f, 0.0f});
            break;
        case MenuScreenType::LEVELS_SCREEN:
            // Heading and badge are set before activation, so the screen never appears with those
            // of another episode.
            SetEpisodeLabel();
            if (levelSelectionScreen) levelSelectionScreen->gameObject().SetActive(true);
            break;
        case MenuScreenType::VEHICLE_SELECTION_SCREEN:
            if (informationText) informationText->SetText(Engine::Localization::Of(runtime()).Translate("vehicles"));
            if (vehicleSelectionScreen) vehicleSelectionScreen->SetActive(true);
            break;
        case MenuScreenType::UNKNOWN:
            break;
    }
}

// Picks badge and heading together from the current episode. An episode outside the four cases
// returns early and leaves both unchanged.
void MenuScene::SetEpisodeLabel() {
    const Engine::Sprite* badge = nullptr;
    const char* heading = nullptr;
    switch (GameSettings::GetCurrentEpisode()) {
        case GameEpisode::E01: badge = episodeLabel01; heading = "YELLOWSTONE"; break;
        case GameEpisode::E02: badge = episodeLabel02; heading = "ARIZONA"; break;
        case GameEpisode::E03: badge = episodeLabel03; heading = "PARIS"; break;
        case GameEpisode::E04: badge = episodeLabel04; heading = "MIAMI"; break;
        default: return;
    }
    if (episodeLabelInLevels) episodeLabelInLevels->SetSprite(badge);
    if (informationText) informationText->SetText(heading);
}

// Shared by the popups that need no setup: the configuring callback does nothing. A popup that
// needs values, such as the quit popup, calls OpenPopup directly.
template <class T>
void MenuScene::Open(const char* path) {
    OpenPopup<T>(path, [](T*) {}, true, 0.0f);
}

void MenuScene::ShowSettingsPopup() { Open<SettingsPopup>(kSettingsPopupPath); }

void MenuScene::ShowBuyCoinsPopup() { Open<BuyCoinsPopup>(kBuyCoinsPopupPath); }

void MenuScene::ShowDeliveryInfoPopup() { Open<DeliveryInfoPopup>(kDeliveryInfoPopupPath); }

void MenuScene::ShowNoCoinsPopup() { Open<NoCoinsPopup>(kNoCoinsPopupPath); }

void MenuScene::ShowBonusesPopup(bool firstBonus, bool secondBonus) {
    // The flags only decide whether anything opens; they are not handed to the popup.
    if (!firstBonus && !secondBonus) return;
    Celebrate();
    Open<UnlockBonusesPopup>(kUnlockBonusesPopupPath);
}

void MenuScene::ShowQuitPopup() {
    OpenPopup<QuitPopup>(
        kQuitPopupPath,
        [this](QuitPopup* popup) {
            // Hands over the application's quit callback when the popup is configured; if none was
            // set, the popup receives an empty function.
            if (popup) popup->onQuit = quitApplication;
        },
        true, 0.0f);
}

void MenuScene::OnUpdate() {
    if (Engine::Input::Of(runtime()).KeyPressed(SDLK_ESCAPE)) Back();
}

void MenuScene::Back() {
    // A key press during a fade would stack a second switch on the one that is showing.
    if (const SceneController* scenes = SceneController::Instance(); scenes && scenes->isFading) return;
    MenuController* menu = MenuController::Instance;
    // Covers both halves of a screen transition, which the scene controller's own fading flag
    // above does not track.
    if (menu && menu->runningTransitions() > 0) return;
    // A popup that went without closing leaves a dead entry; Escape then goes on to the screens.
    if (!currentPopups.empty() && currentPopups.back()) {
        CloseCurrentPopup();
        return;
    }
    // The screen type is static, so the quit popup can still open from the episode screen without
    // a controller.
    switch (MenuController::MenuScreenTypeValue()) {
        case MenuScreenType::LEVELS_SCREEN:
            if (menu) menu->BackToEpisodeCenter();
            break;
        case MenuScreenType::VEHICLE_SELECTION_SCREEN:
            if (menu) menu->BackToEpisode();
            break;
        case MenuScreenType::EPISODES_SCREEN:
            ShowQuitPopup();
            break;
        case MenuScreenType::UNKNOWN:
            break;
    }
}

}  // namespace Tamberlo
