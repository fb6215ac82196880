/*
 * Checks that PersistManager's static calls go through to the store they were given, and what they
 * return for absent keys and odd values. The fixture puts a fresh in-memory store behind them for
 * each test, so a test can save on one side and look at the other.
 */
#include "core/PersistManager.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/prefs/MemoryPlayerPrefs.h"

namespace Tamberlo {
namespace {

class PersistManagerTest : public ::testing::Test {
protected:
    void SetUp() override { PersistManager::SetStore(&store_); }
    // store_ dies with the fixture while the static calls outlive it, so the pointer is cleared
    // before it can dangle.
    void TearDown() override { PersistManager::SetStore(nullptr); }
    Engine::MemoryPlayerPrefs store_;
};

TEST_F(PersistManagerTest, BooleansAreStoredAsOneAndZero) {
    PersistManager::SaveBoolParam("on", true);
    PersistManager::SaveBoolParam("off", false);
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(store_.GetInt("on", -1), 1);
    EXPECT_EQ(store_.GetInt("off", -1), 0);
    EXPECT_TRUE(PersistManager::GetBoolParam("on", false));
    EXPECT_FALSE(PersistManager::GetBoolParam("off", true));
}

TEST_F(PersistManagerTest, OnlyAStoredOneReadsTrue) {
    const int stored[] = {2, -1, 100};
    for (int value : stored) {
        store_.SetInt("flag", value);
        // The default is true, so false can only come from the stored value.
        EXPECT_FALSE(PersistManager::GetBoolParam("flag", true)) << value;
    }
}

TEST_F(PersistManagerTest, AbsentKeysGiveTheDefaultAndWriteNothing) {
    EXPECT_TRUE(PersistManager::GetBoolParam("missing", true));
    EXPECT_FALSE(PersistManager::GetBoolParam("missing", false));
    EXPECT_EQ(PersistManager::GetIntParam("missing", 42), 42);
    EXPECT_EQ(PersistManager::GetStringParam("missing", "fallback"), "fallback");
    EXPECT_TRUE(store_.IsEmpty());
}

TEST_F(PersistManagerTest, IntegersAndStringsRoundTrip) {
    PersistManager::SaveIntParam("n", -7);
    PersistManager::SaveStringParam("s", "0,1,2");
    EXPECT_EQ(PersistManager::GetIntParam("n", 0), -7);
    EXPECT_EQ(PersistManager::GetStringParam("s", ""), "0,1,2");
}

TEST(PersistManagerWithoutStoreTest, EveryCallFailsClearly) {
    PersistManager::SetStore(nullptr);
    EXPECT_THROW(PersistManager::GetIntParam("k", 0), std::logic_error);
    EXPECT_THROW(PersistManager::SaveBoolParam("k", true), std::logic_error);
    EXPECT_THROW(PersistManager::GetStringParam("k", ""), std::logic_error);
}

}  // namespace
}  // namespace Tamberlo
