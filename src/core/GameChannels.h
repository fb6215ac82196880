#pragma once

#include <string_view>

#include "core/DestroyActionChannel.h"
#include "core/EvolutionChannel.h"
#include "core/GameEndedChannel.h"
#include "core/GameStateChannel.h"
#include "core/ItemCollectChannel.h"
#include "core/MenuScreenChannel.h"
#include "core/SetCoinsChannel.h"
#include "core/TimeIsUpChannel.h"
#include "core/VehicleDamageChannel.h"
#include "core/VehicleSelectionChannel.h"
#include "core/VehicleSteeringChannel.h"
#include "core/VoidEventChannel.h"
#include "engine/core/AssetRegistry.h"

namespace Tamberlo {

/// The shared channel assets of the game, one per kind of traffic, held by an asset registry under
/// stable names so that every raiser and listener of one kind is wired to the same asset.
struct GameChannels {
    /// Registry name of the game-state channel.
    static constexpr std::string_view kGameStateChannel = "GameStateChannel";
    /// Registry name of the game-ended channel.
    static constexpr std::string_view kGameEndedChannel = "GameEndedChannel";
    /// Registry name of the item-collected channel.
    static constexpr std::string_view kItemCollectChannel = "ItemCollectChannel";
    /// Registry name of the object-destroyed channel.
    static constexpr std::string_view kDestroyActionChannel = "DestroyActionChannel";
    /// Registry name of the vehicle-damaged channel.
    static constexpr std::string_view kVehicleDamageChannel = "VehicleDamageChannel";
    /// Registry name of the flips channel.
    static constexpr std::string_view kEvolutionChannel = "EvolutionChannel";
    /// Registry name of the menu-screen channel.
    static constexpr std::string_view kMenuScreenChannel = "MenuScreenChannel";
    /// Registry name of the coins channel.
    static constexpr std::string_view kSetCoinsChannel = "SetCoinsChannel";
    /// Registry name of the vehicle-selection channel.
    static constexpr std::string_view kVehicleSelectionChannel = "VehicleSelectionChannel";
    /// Registry name of the steering channel.
    static constexpr std::string_view kVehicleSteeringChannel = "VehicleSteeringChannel";
    /// Registry name of the time-is-up channel.
    static constexpr std::string_view kTimeIsUpChannel = "TimeIsUpChannel";
    /// Registry name of the show-move-tutorial channel.
    static constexpr std::string_view kShowMoveTutorialChannel = "ShowMoveTutorialChannel";
    /// Registry name of the hide-move-tutorial channel.
    static constexpr std::string_view kHideMoveTutorialChannel = "HideMoveTutorialChannel";
    /// Registry name of the show-boost-tutorial channel.
    static constexpr std::string_view kShowBoostTutorialChannel = "ShowBoostTutorialChannel";
    /// Registry name of the show-back-flip-tutorial channel.
    static constexpr std::string_view kShowBackFlipTutorialChannel = "ShowBackFlipTutorialChannel";
    /// Registry name of the show-front-flip-tutorial channel.
    static constexpr std::string_view kShowFrontFlipTutorialChannel = "ShowFrontFlipTutorialChannel";
    /// Registry name of the audio-state channel.
    static constexpr std::string_view kAudioStateChannel = "AudioStateChannel";

    GameStateChannel* gameState = nullptr;                ///< new and previous game state
    GameEndedChannel* gameEnded = nullptr;                ///< end reports of a level
    ItemCollectChannel* itemCollect = nullptr;            ///< coins, cups and nitro picked up
    DestroyActionChannel* destroyAction = nullptr;        ///< breakable objects broken
    VehicleDamageChannel* vehicleDamage = nullptr;        ///< hits on the vehicle
    EvolutionChannel* evolution = nullptr;                ///< flips
    MenuScreenChannel* menuScreen = nullptr;              ///< menu screen changes
    SetCoinsChannel* setCoins = nullptr;                  ///< signed coin changes in the menu
    VehicleSelectionChannel* vehicleSelection = nullptr;  ///< carousel selection and movement
    VehicleSteeringChannel* vehicleSteering = nullptr;    ///< driving button presses and releases
    TimeIsUpChannel* timeIsUp = nullptr;                  ///< neither raised nor listened to
    VoidEventChannel* showMoveTutorial = nullptr;         ///< the vehicle is stuck
    VoidEventChannel* hideMoveTutorial = nullptr;         ///< the vehicle is no longer stuck
    VoidEventChannel* showBoostTutorial = nullptr;        ///< the vehicle entered a boost tutorial zone
    VoidEventChannel* showBackFlipTutorial = nullptr;     ///< the vehicle entered a back-flip tutorial zone
    VoidEventChannel* showFrontFlipTutorial = nullptr;    ///< the vehicle entered a front-flip tutorial zone
    VoidEventChannel* audioState = nullptr;               ///< a sound or music switch changed

    /// Returns every channel of the registry, creating those that are missing; an existing channel is
    /// kept, so listeners already added to it stay. Throws std::logic_error when one of the names is
    /// held by an asset of another type (replacing it would leave its users with a dangling pointer).
    static GameChannels CreateIn(Engine::AssetRegistry& registry);
    /// The channels already in the registry; a missing one is null.
    static GameChannels FindIn(const Engine::AssetRegistry& registry);
};

}  // namespace Tamberlo
