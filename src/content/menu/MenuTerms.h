#pragma once

#include <string_view>
#include <utility>
#include <vector>

namespace Tamberlo {

/// The translation terms the menu's screens and popups show, with their English texts.
class MenuTerms {
public:
    /// Not instantiated: everything is static.
    MenuTerms() = delete;

    static constexpr std::string_view kEpisodes = "episodes";            ///< heading of the episode screen
    static constexpr std::string_view kVehicles = "vehicles";            ///< heading of the vehicle screen
    static constexpr std::string_view kSettings = "settings";            ///< settings popup title
    static constexpr std::string_view kSound = "sound";                  ///< sound switch caption
    static constexpr std::string_view kMusic = "music";                  ///< music switch caption
    static constexpr std::string_view kGetCoins = "get_coins";           ///< coin shop title
    static constexpr std::string_view kCoinShopText = "coin_shop_text";  ///< coin shop line
    static constexpr std::string_view kFree = "free";                    ///< coin shop offer button
    static constexpr std::string_view kNotEnoughCoins = "not_enough_coins";  ///< no-coins popup title
    static constexpr std::string_view kNotEnoughCoinsText = "not_enough_coins_text";  ///< no-coins popup text
    static constexpr std::string_view kOk = "ok";                        ///< closing button
    static constexpr std::string_view kDelivery = "delivery";            ///< delivery popup title
    static constexpr std::string_view kDeliveryInfoText = "delivery_info_text";  ///< delivery popup text
    static constexpr std::string_view kBonus = "bonus";                  ///< bonus popup title
    static constexpr std::string_view kBonusVehicle = "bonus_vehicle";   ///< first bonus alone
    static constexpr std::string_view kBonusEpisode = "bonus_episode";   ///< second bonus alone
    static constexpr std::string_view kBonusFull = "bonus_full";         ///< both bonuses
    static constexpr std::string_view kQuitTitle = "quit_title";         ///< quit popup title
    static constexpr std::string_view kQuitText = "quit_text";           ///< quit popup text
    static constexpr std::string_view kQuit = "quit";                    ///< quit confirmation button
    static constexpr std::string_view kPlayOn = "play_on";               ///< quit cancel button
    static constexpr std::string_view kBuy = "buy";                      ///< vehicle buy button
    static constexpr std::string_view kSpeed = "speed";                  ///< speed rating row
    static constexpr std::string_view kEngine = "engine";                ///< engine rating row
    static constexpr std::string_view kWheels = "wheels";                ///< wheels rating row
    static constexpr std::string_view kSuspension = "suspension";        ///< suspension rating row
    static constexpr std::string_view kCarriesPiggy = "carries_piggy";   ///< transport panel line
    static constexpr std::string_view kUseForDelivery = "use_for_delivery";  ///< transport choice button
    static constexpr std::string_view kDeliveryVehicle = "delivery_vehicle";  ///< the chosen transport vehicle

    /// Every term above with its English text, in the order above.
    static std::vector<std::pair<std::string_view, std::string_view>> English();
};

}  // namespace Tamberlo
