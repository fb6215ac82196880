#pragma once

namespace Tamberlo::Engine {
class Prefab;
class Runtime;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

struct GameChannels;
struct MenuArt;

/// The templates of the menu's popups (settings, coin shop, not enough coins, delivery information,
/// bonuses, quit) and of the celebration burst, laid out for the 1920 x 1080 canvas and registered in
/// a runtime's resources under their resource paths (registering again replaces them in place).
class MenuPopupTemplates {
public:
    /// Not instantiated: everything is static.
    MenuPopupTemplates() = delete;

    /// Resource path of one celebration burst (the particle template of the menu's showers).
    static constexpr const char* kCelebrationBurstPath = "Menu/CelebrationBurst";
    /// Coins granted by the three offers of the coin shop.
    static constexpr int kCoinOffers[3] = {500, 1500, 5000};
    /// Real seconds of a popup's opening and closing animations.
    static constexpr float kAnimationSeconds = 0.25f;

    /// The registered templates.
    struct Templates {
        const Engine::Prefab* settings = nullptr;          ///< "Popups/SettingsPopup"
        const Engine::Prefab* buyCoins = nullptr;          ///< "Popups/BuyCoinsPopup"
        const Engine::Prefab* noCoins = nullptr;           ///< "Popups/NoCoinsPopup"
        const Engine::Prefab* deliveryInfo = nullptr;      ///< "Popups/DeliveryInfoPopup"
        const Engine::Prefab* unlockBonuses = nullptr;     ///< "Popups/UnlockBonusesPopup"
        const Engine::Prefab* quit = nullptr;              ///< "Popups/QuitPopup"
        const Engine::Prefab* celebrationBurst = nullptr;  ///< kCelebrationBurstPath
    };

    /// Registers every template, wired to the channels and drawn with the art.
    static Templates Register(Engine::Runtime& runtime, const GameChannels& channels, const MenuArt& art);
};

}  // namespace Tamberlo
