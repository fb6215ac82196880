/*
 * Fills a GameChannels struct with pointers to the channel assets held by a registry. Collect
 * walks one list of type and name pairs and leaves the lookup itself to a callable, so CreateIn
 * and FindIn differ only in what happens when a channel is absent. The struct only borrows the
 * pointers.
 */
#include "core/GameChannels.h"

#include <stdexcept>
#include <string>

namespace Tamberlo {

namespace {

// Looks the name up by its exact channel type first, so a repeated call returns the asset that
// listeners are already attached to.
template <class T>
T* GetOrCreate(Engine::AssetRegistry& registry, std::string_view name) {
    if (T* existing = registry.Get<T>(name))
        return existing;
    // The typed lookup failed, so a hit through the base class means the name belongs to an asset
    // of another type.
    if (registry.Get<Engine::Asset>(name) != nullptr) {
        throw std::logic_error("asset \"" + std::string(name) +
                               "\" exists but is not a channel of the expected type");
    }
    return &registry.Create<T>(std::string(name));
}

// One table for both directions, so creating and finding can never disagree on a name.
template <class Registry, class Fetch>
GameChannels Collect(Registry& registry, Fetch fetch) {
    // The channel type appears only in the callable's return type and cannot be deduced, hence the
    // explicit template operator() calls.
    GameChannels c;
    c.gameState = fetch.template operator()<GameStateChannel>(registry, GameChannels::kGameStateChannel);
    c.gameEnded = fetch.template operator()<GameEndedChannel>(registry, GameChannels::kGameEndedChannel);
    c.itemCollect =
        fetch.template operator()<ItemCollectChannel>(registry, GameChannels::kItemCollectChannel);
    c.destroyAction =
        fetch.template operator()<DestroyActionChannel>(registry, GameChannels::kDestroyActionChannel);
    c.vehicleDamage =
        fetch.template operator()<VehicleDamageChannel>(registry, GameChannels::kVehicleDamageChannel);
    c.evolution = fetch.template operator()<EvolutionChannel>(registry, GameChannels::kEvolutionChannel);
    c.menuScreen = fetch.template operator()<MenuScreenChannel>(registry, GameChannels::kMenuScreenChannel);
    c.setCoins = fetch.template operator()<SetCoinsChannel>(registry, GameChannels::kSetCoinsChannel);
    c.vehicleSelection =
        fetch.template operator()<VehicleSelectionChannel>(registry, GameChannels::kVehicleSelectionChannel);
    c.vehicleSteering =
        fetch.template operator()<VehicleSteeringChannel>(registry, GameChannels::kVehicleSteeringChannel);
    c.timeIsUp = fetch.template operator()<TimeIsUpChannel>(registry, GameChannels::kTimeIsUpChannel);
    // The tutorial and audio channels share one type, so only the name tells them apart; a
    // mixed-up name here would pass the type check unnoticed.
    c.showMoveTutorial =
        fetch.template operator()<VoidEventChannel>(registry, GameChannels::kShowMoveTutorialChannel);
    c.hideMoveTutorial =
        fetch.template operator()<VoidEventChannel>(registry, GameChannels::kHideMoveTutorialChannel);
    c.showBoostTutorial =
        fetch.template operator()<VoidEventChannel>(registry, GameChannels::kShowBoostTutorialChannel);
    c.showBackFlipTutorial =
        fetch.template operator()<VoidEventChannel>(registry, GameChannels::kShowBackFlipTutorialChannel);
    c.showFrontFlipTutorial =
        fetch.template operator()<VoidEventChannel>(registry, GameChannels::kShowFrontFlipTutorialChannel);
    c.audioState = fetch.template operator()<VoidEventChannel>(registry, GameChannels::kAudioStateChannel);
    return c;
}

}  // namespace

// When a name clash throws partway, the channels created before it stay in the registry.
GameChannels GameChannels::CreateIn(Engine::AssetRegistry& registry) {
    return Collect(registry, []<class T>(Engine::AssetRegistry& r, std::string_view name) {
        return GetOrCreate<T>(r, name);
    });
}

// The const registry rules out creation, so callers must check each pointer for null.
GameChannels GameChannels::FindIn(const Engine::AssetRegistry& registry) {
    return Collect(registry, []<class T>(const Engine::AssetRegistry& r, std::string_view name) {
        return r.Get<T>(name);
    });
}

}  // namespace Tamberlo
