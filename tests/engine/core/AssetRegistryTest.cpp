#include "engine/core/AssetRegistry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace Tamberlo::Testing {
namespace {

using Engine::Asset;
using Engine::AssetRegistry;

struct Channel : Asset {
    explicit Channel(int id) : id(id) {}
    int id;
};
struct LoudChannel : Channel {
    using Channel::Channel;
};
struct Catalogue : Asset {
    explicit Catalogue(int id) : id(id) {}
    int id;
};

enum class Kind { kChannel, kLoud, kCatalogue };

/// One step against the registry, then what Get must answer for the name afterwards.
struct Step {
    enum Op { kAdd, kRemove, kLook } op;
    const char* name;
    Kind kind = Kind::kChannel;  ///< of the asset added
    int id = 0;                  ///< of the asset added, and the one Get should then find (0: none)
    bool removed = true;         ///< kRemove's answer
    int asChannel = 0;           ///< id Get<Channel> must give (0: null)
    int asLoud = 0;              ///< id Get<LoudChannel> must give (0: null)
    int asCatalogue = 0;         ///< id Get<Catalogue> must give (0: null)
};

std::unique_ptr<Asset> Make(Kind kind, int id) {
    switch (kind) {
        case Kind::kChannel: return std::make_unique<Channel>(id);
        case Kind::kLoud: return std::make_unique<LoudChannel>(id);
        case Kind::kCatalogue: return std::make_unique<Catalogue>(id);
    }
    return nullptr;
}

template <class T>
int IdOf(const AssetRegistry& registry, const std::string& name) {
    const T* found = registry.Get<T>(name);
    return found ? found->id : 0;
}

// Each sequence reads the names between changes, so the lookups kept from earlier reads (the
// recent names and the cast kept per asset) are what later reads would answer wrongly if they
// were not refreshed.
TEST(AssetRegistryTest, LookupsFollowAddReplaceAndRemove) {
    struct Sequence {
        const char* what;
        std::vector<Step> steps;
    };
    const std::vector<Sequence> sequences = {
        {"a derived asset is found as its base and itself, not as another type",
         {{Step::kAdd, "a", Kind::kLoud, 1, true, 1, 1, 0}, {Step::kLook, "a", Kind::kLoud, 0, true, 1, 1, 0}}},
        {"replacing with another type drops the kept cast",
         {{Step::kAdd, "a", Kind::kLoud, 1, true, 1, 1, 0},
          {Step::kAdd, "a", Kind::kCatalogue, 2, true, 0, 0, 2},
          {Step::kAdd, "a", Kind::kChannel, 3, true, 3, 0, 0}}},
        {"a removed name reads null though it was found just before, and can be added again",
         {{Step::kAdd, "a", Kind::kChannel, 1, true, 1, 0, 0},
          {Step::kRemove, "a", Kind::kChannel, 0, true, 0, 0, 0},
          {Step::kRemove, "a", Kind::kChannel, 0, false, 0, 0, 0},
          {Step::kAdd, "a", Kind::kLoud, 4, true, 4, 4, 0}}},
        {"a name asked for before it existed is found once added",
         {{Step::kLook, "late", Kind::kChannel, 0, true, 0, 0, 0},
          {Step::kAdd, "late", Kind::kCatalogue, 5, true, 0, 0, 5}}},
        {"a name that is a prefix of a found one is a different name",
         {{Step::kAdd, "Channel", Kind::kChannel, 6, true, 6, 0, 0},
          {Step::kLook, "Chan", Kind::kChannel, 0, true, 0, 0, 0},
          {Step::kAdd, "Chan", Kind::kChannel, 7, true, 7, 0, 0},
          {Step::kLook, "Channel", Kind::kChannel, 0, true, 6, 0, 0}}},
    };
    for (const Sequence& sequence : sequences) {
        SCOPED_TRACE(sequence.what);
        AssetRegistry registry;
        for (std::size_t i = 0; i < sequence.steps.size(); ++i) {
            SCOPED_TRACE("step " + std::to_string(i));
            const Step& step = sequence.steps[i];
            const std::string name = step.name;
            if (step.op == Step::kAdd) {
                registry.Add(name, Make(step.kind, step.id));
            } else if (step.op == Step::kRemove) {
                EXPECT_EQ(registry.Remove(name), step.removed);
            }
            // Twice: the second read comes from what the first kept.
            for (int read = 0; read < 2; ++read) {
                EXPECT_EQ(IdOf<Channel>(registry, name), step.asChannel);
                EXPECT_EQ(IdOf<LoudChannel>(registry, name), step.asLoud);
                EXPECT_EQ(IdOf<Catalogue>(registry, name), step.asCatalogue);
            }
        }
    }
}

TEST(AssetRegistryTest, ManyNamesReadInTurnEachFindTheirOwnAsset) {
    // More names than the registry keeps as recent, read round and round, with one replaced and one
    // removed on the way: every read must still give the asset now under that name.
    AssetRegistry registry;
    constexpr int kNames = 20;
    for (int i = 1; i <= kNames; ++i) registry.Create<Channel>("channel/" + std::to_string(i), i);
    for (int round = 0; round < 3; ++round) {
        for (int i = 1; i <= kNames; ++i) {
            const std::string name = "channel/" + std::to_string(i);
            const int expected = (i == 7 && round > 0) ? 0 : (i == 3 && round > 0) ? 300 : i;
            EXPECT_EQ(IdOf<Channel>(registry, name), expected) << name << " round " << round;
        }
        if (round == 0) {
            registry.Create<Channel>("channel/3", 300);
            EXPECT_TRUE(registry.Remove("channel/7"));
        }
    }
    EXPECT_EQ(registry.count(), kNames - 1);
}

TEST(AssetRegistryTest, ReplacedOrRemovedAssetIsFreedAndItsHandlesExpire) {
    AssetRegistry registry;
    Engine::Ref<Channel> first(&registry.Create<Channel>("a", 1));
    ASSERT_EQ(IdOf<Channel>(registry, "a"), 1);
    Channel& second = registry.Create<Channel>("a", 2);
    EXPECT_FALSE(first);
    EXPECT_EQ(registry.Get<Channel>("a"), &second);
    Engine::Ref<Channel> secondRef(&second);
    EXPECT_TRUE(registry.Remove("a"));
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(registry.count(), 0);
}

}  // namespace
}  // namespace Tamberlo::Testing
