#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "core/MenuScreenType.h"
#include "engine/core/Routine.h"
#include "shell/BaseScene.h"

namespace Tamberlo::Engine {
class GameObject;
class Image;
class Label;
class RectTransform;
class Sprite;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

class EpisodeSelector;
class MenuScreenChannel;
class ParticleUIController;

/// The menu's director: shows and hides the three screens as the menu-screen channel announces them,
/// sets the heading and the episode badge, loads the progress the menu shows, opens the menu's popups,
/// celebrates a newly unlocked episode, and answers the Escape key (back one screen; from the
/// episode screen it asks before quitting).
class MenuScene : public BaseScene {
public:
    /// Anchored position of the episode screen while it is hidden, canvas units.
    static constexpr glm::vec2 kEpisodeScreenHidden{0.0f, -2000.0f};
    /// Seconds of game time from a celebration to the restart of the menu theme.
    static constexpr float kMusicRestartSeconds = 4.0f;
    /// Resource path of the settings popup.
    static constexpr const char* kSettingsPopupPath = "Popups/SettingsPopup";
    /// Resource path of the buy-coins popup.
    static constexpr const char* kBuyCoinsPopupPath = "Popups/BuyCoinsPopup";
    /// Resource path of the delivery-information popup.
    static constexpr const char* kDeliveryInfoPopupPath = "Popups/DeliveryInfoPopup";
    /// Resource path of the not-enough-coins popup.
    static constexpr const char* kNoCoinsPopupPath = "Popups/NoCoinsPopup";
    /// Resource path of the bonus popup.
    static constexpr const char* kUnlockBonusesPopupPath = "Popups/UnlockBonusesPopup";
    /// Resource path of the popup that asks before quitting.
    static constexpr const char* kQuitPopupPath = "Popups/QuitPopup";

    MenuScreenChannel* _menuScreenChannel = nullptr;       ///< the same channel as the controller's
    Engine::RectTransform* episodeSelectionScreen = nullptr;  ///< shown at (0, 0), hidden at (0, -2000)
    Engine::RectTransform* levelSelectionScreen = nullptr;    ///< shown and hidden by activation
    Engine::GameObject* vehicleSelectionScreen = nullptr;     ///< shown and hidden by activation
    Engine::Label* informationText = nullptr;                 ///< the heading of the current screen
    Engine::Image* episodeLabelInLevels = nullptr;            ///< the episode badge of the level screen
    const Engine::Sprite* episodeLabel01 = nullptr;           ///< badge of E01
    const Engine::Sprite* episodeLabel02 = nullptr;           ///< badge of E02
    const Engine::Sprite* episodeLabel03 = nullptr;           ///< badge of E03
    const Engine::Sprite* episodeLabel04 = nullptr;           ///< badge of E04
    ParticleUIController* _particleUIController = nullptr;    ///< celebration particles
    std::vector<EpisodeSelector*> _episodeSelectors;          ///< the episode buttons
    /// Ends the application once the player has confirmed; without it the quit popup only closes.
    std::function<void()> quitApplication;

    /// Loads the progress the menu shows and hides the level and vehicle screens.
    void OnCreate() override;
    /// Listens to the menu-screen channel (when it is set).
    void OnEnable() override;
    /// Stops listening.
    void OnDisable() override;
    /// Celebrates a newly unlocked episode, then opens the bonus popup when asked to.
    void OnStart() override;
    /// Answers the Escape key.
    void OnUpdate() override;

    /// Channel handler: hides the previous screen and shows the current one.
    void MenuScreenChanged(MenuScreenType currentMenuScreenType, MenuScreenType previousMenuScreenType);
    /// Opens "Popups/SettingsPopup".
    void ShowSettingsPopup();
    /// Opens "Popups/BuyCoinsPopup".
    void ShowBuyCoinsPopup();
    /// Opens "Popups/DeliveryInfoPopup".
    void ShowDeliveryInfoPopup();
    /// Opens "Popups/NoCoinsPopup".
    void ShowNoCoinsPopup();
    /// Celebrates and opens "Popups/UnlockBonusesPopup" unless both flags are false.
    void ShowBonusesPopup(bool firstBonus, bool secondBonus);
    /// Opens "Popups/QuitPopup", which asks before quitting.
    void ShowQuitPopup();
    /// The Escape key: closes the top popup, else goes back one screen, else asks before quitting.
    void Back();

private:
    void HidePrevious(MenuScreenType previous);
    void ShowCurrent(MenuScreenType current);
    void SetEpisodeLabel();
    void Celebrate();
    Engine::Routine RestartMenuTheme();
    template <class T>
    void Open(const char* path);
};

}  // namespace Tamberlo
