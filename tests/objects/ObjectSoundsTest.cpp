/*
 * Checks where item sounds go: to a connected output first, otherwise to the live SoundManager,
 * and nowhere when neither exists. The fixture undoes the rig's own connection so that the
 * fallback can be seen, and gives the settings an in-memory store.
 */
#include "objects/ObjectSounds.h"

#include <gtest/gtest.h>

#include "core/PersistManager.h"
#include "engine/prefs/MemoryPlayerPrefs.h"
#include "objects/ObjectTestRig.h"
#include "presentation/SoundManager.h"

namespace Tamberlo::Testing {
namespace {

class ObjectSoundsTest : public ObjectTestRig {
protected:
    Engine::MemoryPlayerPrefs store;

    void SetUp() override {
        ObjectTestRig::SetUp();
        ObjectSounds::Disconnect(&sounds);
        PersistManager::SetStore(&store);
        GameSettings::SetSoundEnabled(true);
    }
    void TearDown() override {
        // The rig resets the game settings while the store is still set; only then is the pointer
        // cleared, before the store member is destroyed.
        ObjectTestRig::TearDown();
        PersistManager::SetStore(nullptr);
    }
};

TEST_F(ObjectSoundsTest, CollectedItemsReachTheSoundManagerUnlessAnotherOutputIsConnected) {
    ASSERT_EQ(ObjectSounds::Current(), nullptr);
    Engine::GameObject& managerObject = t.CreateObject("SoundManager");
    auto& manager = managerObject.AddComponent<SoundManager>();
    ASSERT_EQ(SoundManager::Instance, &manager);
    ASSERT_NE(ObjectSounds::Current(), nullptr);

    MakeItem(CollectableType::COIN, {0.0f, 0.0f}).controller->ItemCollectedExternally();
    // playCoin turning false is the sign that the manager got the request. It is set back to true
    // below, so it would show if the manager were still reached despite the connected output.
    EXPECT_FALSE(manager.playCoin) << "the coin sound did not reach the sound manager";

    manager.playCoin = true;
    ObjectSounds::Connect(&sounds);
    MakeItem(CollectableType::COIN, {0.0f, 0.0f}).controller->ItemCollectedExternally();
    EXPECT_TRUE(manager.playCoin);
    EXPECT_EQ(sounds.names, std::vector<std::string>{RecordingSounds::kCoin});

    RecordingSounds other(runtime());
    ObjectSounds::Disconnect(&other);
    EXPECT_EQ(ObjectSounds::Current(), &sounds) << "disconnecting another output dropped the connected one";
    ObjectSounds::Disconnect(&sounds);
    EXPECT_NE(ObjectSounds::Current(), &sounds);

    runtime().DestroyImmediate(managerObject);
    EXPECT_EQ(ObjectSounds::Current(), nullptr);
}

}  // namespace
}  // namespace Tamberlo::Testing
