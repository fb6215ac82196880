/*
 * Pairs the keys that screen code looks up with the English words for them. The vehicle screen,
 * for instance, passes MenuTerms::kBuy to Localization::Translate, and the row for that key holds
 * "BUY". The table is only data: nothing here registers it with a Localization.
 */
#include "content/menu/MenuTerms.h"

namespace Tamberlo {

std::vector<std::pair<std::string_view, std::string_view>> MenuTerms::English() {
    // The vector is built anew on each call, but both halves of a pair view string literals, so
    // copied views outlive it. A new term needs its row added here by hand, as the compiler does
    // not compare this list with the constants.
    return {
        {kEpisodes, "EPISODES"},
        {kVehicles, "VEHICLES"},
        {kSettings, "SETTINGS"},
        {kSound, "Sound"},
        {kMusic, "Music"},
        {kGetCoins, "GET COINS"},
        {kCoinShopText, "Pick a bag of coins - they're on the house!"},
        {kFree, "FREE"},
        {kNotEnoughCoins, "NOT ENOUGH COINS"},
        {kNotEnoughCoinsText, "Win levels to earn coins, or fill your purse in the coin shop."},
        {kOk, "OK"},
        {kDelivery, "DELIVERY"},
        {kDeliveryInfoText,
         "In delivery levels the piggy rides along. Drive gently: it must not touch the ground! "
         "Choose your delivery vehicle on the vehicle screen."},
        {kBonus, "BONUS!"},
        {kBonusVehicle, "A new vehicle is waiting for you!"},
        {kBonusEpisode, "A new episode is open!"},
        {kBonusFull, "A new vehicle and a new episode are yours!"},
        {kQuitTitle, "LEAVE THE GAME?"},
        {kQuitText, "Your progress is saved."},
        {kQuit, "QUIT"},
        {kPlayOn, "PLAY ON"},
        {kBuy, "BUY"},
        {kSpeed, "SPEED"},
        {kEngine, "ENGINE"},
        {kWheels, "WHEELS"},
        {kSuspension, "SUSPENSION"},
        {kCarriesPiggy, "Carries the piggy"},
        {kUseForDelivery, "USE FOR DELIVERY"},
        {kDeliveryVehicle, "DELIVERY VEHICLE"},
    };
}

}  // namespace Tamberlo
