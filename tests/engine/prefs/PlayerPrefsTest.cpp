/*
 * Runs one set of contract tests against the in-memory store and the file store. GoogleTest
 * instantiates the fixture once per store type, and a harness hides how a store is created and
 * reopened. A test changes values through Prefs() and checks them through Reopen(), which for the
 * file store means a new object loaded from disk. Reopen() may destroy the previous store, so
 * references taken earlier must not be used after it. The fixture also requires that no test logs
 * a warning or an error.
 */
#include "engine/prefs/PlayerPrefs.h"

#include "engine/core/Log.h"
#include "engine/prefs/FilePlayerPrefs.h"
#include "engine/prefs/MemoryPlayerPrefs.h"
#include "engine/prefs/TempFolder.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <type_traits>

namespace Tamberlo::Engine {
namespace {

using Testing::TempFolder;

// Gives each implementation the same contract tests; Reopen() is a new store over the same data, which
// for the file store proves that every change reached the disk.
template <typename Store>
struct Harness;

// There is nothing to reload from, so Reopen() returns the same object and the tests check its
// in-memory behavior.
template <>
struct Harness<MemoryPlayerPrefs> {
    MemoryPlayerPrefs store;
    PlayerPrefs& Prefs() { return store; }
    PlayerPrefs& Reopen() { return store; }
};

template <>
struct Harness<FilePlayerPrefs> {
    // Declared before store because the initializer of store calls Open(), which needs the
    // folder's path. It also outlives the store on destruction.
    TempFolder folder;
    std::unique_ptr<FilePlayerPrefs> store = Open();
    std::unique_ptr<FilePlayerPrefs> Open() {
        auto opened = std::make_unique<FilePlayerPrefs>(folder.Path());
        opened->Load();
        return opened;
    }
    PlayerPrefs& Prefs() { return *store; }
    PlayerPrefs& Reopen() {
        // The new store is loaded before the assignment destroys the old one, so it sees what was
        // already on disk and not something the old destructor might write.
        store = Open();
        return *store;
    }
};

template <typename Store>
class PlayerPrefsTest : public ::testing::Test {
protected:
    // Applies to each typed test, so ordinary use, including deleting an absent key, has to stay
    // silent.
    void TearDown() override {
        EXPECT_EQ(log.Count(LogLevel::Warning), 0);
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
    }
    // Declared before harness so that it exists when the file store is first opened.
    LogCapture log;
    Harness<Store> harness;
};

struct StoreName {
    template <typename Store>
    static std::string GetName(int) {
        // Gives readable suite names; the index that GoogleTest passes is not needed.
        return std::is_same_v<Store, MemoryPlayerPrefs> ? "Memory" : "File";
    }
};

using Stores = ::testing::Types<MemoryPlayerPrefs, FilePlayerPrefs>;
TYPED_TEST_SUITE(PlayerPrefsTest, Stores, StoreName);

TYPED_TEST(PlayerPrefsTest, AbsentKeysGiveTheDefaults) {
    const auto expectDefaults = [](const PlayerPrefs& view) {
        EXPECT_EQ(view.GetInt("absent", -7), -7);
        EXPECT_EQ(view.GetString("absent", "fallback"), "fallback");
        EXPECT_FALSE(view.HasKey("absent"));
        // Keys are case-sensitive: "present" is stored, "Present" is not.
        EXPECT_FALSE(view.HasKey("Present"));
        // The key holds an int, and reading it as a string gives the default rather than converted
        // text.
        EXPECT_EQ(view.GetString("present", "not a string"), "not a string");
    };
    this->harness.Prefs().SetInt("present", 1);
    expectDefaults(this->harness.Prefs());
    expectDefaults(this->harness.Reopen());
}

TYPED_TEST(PlayerPrefsTest, ValuesSurviveAReopen) {
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    // The NUL is appended as a character because one inside the literal would end the string
    // there. The mix covers characters that JSON must escape and multi-byte text that can stay as
    // it is.
    const std::string tricky = std::string("quote \" backslash \\ newline \n tab \t nul ") + '\0' +
                               " control \x01\x1f"
                               " del \x7f accent \xc3\xa9 emoji \xf0\x9f\x9a\x97";
    PlayerPrefs& prefs = this->harness.Prefs();
    prefs.SetInt("min", kMin);
    prefs.SetInt("max", kMax);
    prefs.SetInt("zero", 0);
    prefs.SetInt("coins", 10);
    prefs.SetInt("coins", 250);
    prefs.SetString("tricky", tricky);
    prefs.SetString("", "empty key");
    prefs.SetString("empty value", "");
    prefs.SetString("key \"with\" \\ and \n", "odd key");

    PlayerPrefs& reopened = this->harness.Reopen();
    EXPECT_EQ(reopened.GetInt("min", 0), kMin);
    EXPECT_EQ(reopened.GetInt("max", 0), kMax);
    // The default differs from the stored 0, so a lost value would show up as 5.
    EXPECT_EQ(reopened.GetInt("zero", 5), 0);
    EXPECT_EQ(reopened.GetInt("coins", 0), 250);
    EXPECT_EQ(reopened.GetString("tricky", ""), tricky);
    EXPECT_EQ(reopened.GetString("", ""), "empty key");
    // A stored empty string must stay distinct from an absent key, and the empty string is itself
    // a usable key.
    EXPECT_TRUE(reopened.HasKey("empty value"));
    EXPECT_EQ(reopened.GetString("empty value", "default"), "");
    EXPECT_EQ(reopened.GetString("key \"with\" \\ and \n", ""), "odd key");
}

// A key has one kind at a time. The slot goes from 5 to "five" and back to 6, and after each
// reopen the other kind's getter must return its default.
TYPED_TEST(PlayerPrefsTest, WritingOneKindReplacesTheOther) {
    PlayerPrefs& prefs = this->harness.Prefs();
    prefs.SetInt("slot", 5);
    prefs.SetString("slot", "five");
    {
        PlayerPrefs& reopened = this->harness.Reopen();
        EXPECT_EQ(reopened.GetInt("slot", -1), -1);
        EXPECT_EQ(reopened.GetString("slot", ""), "five");
        EXPECT_TRUE(reopened.HasKey("slot"));
        // Changes a store that was loaded from disk, so replacing also has to work on values it
        // did not set itself.
        reopened.SetInt("slot", 6);
    }
    PlayerPrefs& reopened = this->harness.Reopen();
    EXPECT_EQ(reopened.GetInt("slot", -1), 6);
    EXPECT_EQ(reopened.GetString("slot", "none"), "none");
}

TYPED_TEST(PlayerPrefsTest, DeletingRemovesKeysOfBothKinds) {
    PlayerPrefs& prefs = this->harness.Prefs();
    prefs.SetInt("a", 1);
    prefs.SetString("b", "two");
    prefs.SetInt("c", 3);
    prefs.DeleteKey("b");
    // Deleting a key that was never stored must be harmless.
    prefs.DeleteKey("never stored");
    {
        PlayerPrefs& reopened = this->harness.Reopen();
        EXPECT_FALSE(reopened.HasKey("b"));
        EXPECT_EQ(reopened.GetString("b", "gone"), "gone");
        EXPECT_EQ(reopened.GetInt("a", 0), 1);
        EXPECT_EQ(reopened.GetInt("c", 0), 3);
        reopened.DeleteKey("a");
        reopened.DeleteAll();
    }
    PlayerPrefs& reopened = this->harness.Reopen();
    EXPECT_FALSE(reopened.HasKey("a"));
    EXPECT_FALSE(reopened.HasKey("c"));
    // A store emptied by DeleteAll() must still accept and keep new values.
    reopened.SetInt("fresh", 1);
    EXPECT_EQ(this->harness.Reopen().GetInt("fresh", 0), 1);
}

}  // namespace
}  // namespace Tamberlo::Engine
