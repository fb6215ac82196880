/*
 * Checks that a GameChannels set is a group of pointers to assets kept in a registry under fixed
 * names. Creating makes the assets or picks up those already there, finding only looks them up,
 * and the tests compare the pointers to tell shared assets from new ones.
 */
#include "core/GameChannels.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

namespace Tamberlo {
namespace {

// An asset type unrelated to the channels, used to occupy one of their names.
class PlainAsset : public Engine::Asset {};

// Flattens the set in a fixed order so that two sets can be compared pointer by pointer. A channel
// added to GameChannels belongs here too; the registry count check fails if a created one is left
// out.
std::vector<const void*> AllChannels(const GameChannels& c) {
    return {c.gameState,
            c.gameEnded,
            c.itemCollect,
            c.destroyAction,
            c.vehicleDamage,
            c.evolution,
            c.menuScreen,
            c.setCoins,
            c.vehicleSelection,
            c.vehicleSteering,
            c.timeIsUp,
            c.showMoveTutorial,
            c.hideMoveTutorial,
            c.showBoostTutorial,
            c.showBackFlipTutorial,
            c.showFrontFlipTutorial,
            c.audioState};
}

TEST(GameChannelsTest, CreatesOneDistinctAssetPerChannelUnderStableNames) {
    Engine::AssetRegistry registry;
    const GameChannels channels = GameChannels::CreateIn(registry);
    const auto all = AllChannels(channels);
    // A set drops duplicates, so equal sizes mean that no two members share an asset.
    EXPECT_EQ(std::set<const void*>(all.begin(), all.end()).size(), all.size());
    EXPECT_EQ(registry.count(), static_cast<int>(all.size()));
    EXPECT_EQ(registry.Get<GameEndedChannel>("GameEndedChannel"), channels.gameEnded);
    EXPECT_EQ(registry.Get<VoidEventChannel>("ShowBackFlipTutorialChannel"), channels.showBackFlipTutorial);
    EXPECT_EQ(registry.Get<VoidEventChannel>("AudioStateChannel"), channels.audioState);
}

TEST(GameChannelsTest, FindAndRepeatedCreateReturnTheSameAssetsWithTheirListeners) {
    Engine::AssetRegistry registry;
    const GameChannels first = GameChannels::CreateIn(registry);
    int owner = 0;
    int calls = 0;
    first.gameState->GameStateChanged.AddFunction(&owner, [&](GameState, GameState) { ++calls; });

    const GameChannels again = GameChannels::CreateIn(registry);
    const GameChannels found = GameChannels::FindIn(registry);
    EXPECT_EQ(AllChannels(again), AllChannels(first));
    EXPECT_EQ(AllChannels(found), AllChannels(first));
    found.gameState->RaiseEvent(GameState::STATE_PLAY, GameState::STATE_BEFORE_PLAY);
    // The listener added through the first set is called through the found one, so the second
    // create neither replaced the channel nor cleared its listeners.
    EXPECT_EQ(calls, 1);
}

TEST(GameChannelsTest, FindInAnEmptyRegistryGivesNulls) {
    const Engine::AssetRegistry registry;
    for (const void* channel : AllChannels(GameChannels::FindIn(registry))) EXPECT_EQ(channel, nullptr);
}

TEST(GameChannelsTest, ANameHeldByAnotherKindOfAssetIsRefusedAndKept) {
    Engine::AssetRegistry registry;
    PlainAsset& squatter = registry.Create<PlainAsset>("EvolutionChannel");
    // A name taken by another asset type is an error, not something to overwrite, and the earlier
    // asset is still registered afterwards.
    EXPECT_THROW(GameChannels::CreateIn(registry), std::logic_error);
    EXPECT_EQ(registry.Get<PlainAsset>("EvolutionChannel"), &squatter);
}

}  // namespace
}  // namespace Tamberlo
