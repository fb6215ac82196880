/*
 * Checks that a pattern spawner places one of its arrangements, picked at random, as its child and
 * makes its own marker sprite transparent. The three templates differ in name and height, so the
 * placed child reveals which index was drawn. The random choice is tested by replaying the
 * runtime's seed in a second generator. A direct call to SpawnCoinPattern covers the index limits
 * without any draw.
 */
#include "level/CoinPatternSpawner.h"

#include <deque>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/ArgumentOutOfRangeError.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "support/TestRuntime.h"

namespace Tamberlo {
namespace {

using Engine::GameObject;
using Engine::LogLevel;

class CoinPatternSpawnerTest : public ::testing::Test {
protected:
    // Three arrangements, each placed one unit higher than the one before.
    CoinPatternSpawnerTest() {
        // The spawner stores pointers to these templates. A deque does not move its elements when
        // it grows at the end, so their addresses stay valid.
        for (int i = 0; i < 3; ++i)
            arrangements_.emplace_back("Arc" + std::to_string(i), [i](GameObject& root) {
                root.transform().SetLocalPosition({0.0f, static_cast<float>(i + 1), 0.0f});
            });
    }

    CoinPatternSpawner& Spawner(Testing::TestRuntime& test, bool withArrangements) {
        GameObject& object = test.CreateObject("Pattern");
        object.SetActive(false);
        // A visible colour to start from, so that the transparent white found later must have been
        // set by the spawner.
        object.AddComponent<Engine::SpriteRenderer>().color = {0.2f, 0.4f, 0.6f, 1.0f};
        auto& spawner = object.AddComponent<CoinPatternSpawner>();
        if (withArrangements)
            for (const Engine::Prefab& p : arrangements_) spawner.objects.push_back(&p);
        object.SetActive(true);
        return spawner;
    }

    std::deque<Engine::Prefab> arrangements_;
};

TEST_F(CoinPatternSpawnerTest, PlacesTheArrangementOfARandomIndexAndHidesTheMarker) {
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        Testing::TestRuntime test(1.0f / 60.0f, seed);
        CoinPatternSpawner& spawner = Spawner(test, true);
        // Checked before the first step: the marker is already hidden once the object is active,
        // while the arrangement follows during the step.
        EXPECT_EQ(spawner.GetComponent<Engine::SpriteRenderer>()->color, glm::vec4(1.0f, 1.0f, 1.0f, 0.0f));
        test.Step();

        // The spawner's choice must be the first number drawn from the runtime's generator.
        // Another draw ahead of it would put this copy out of step. Range leaves out its upper
        // bound, so the index is 0, 1 or 2.
        Engine::Random mirror(seed);
        const int expected = mirror.Range(0, 3);
        ASSERT_EQ(spawner.transform().childCount(), 1) << "seed " << seed;
        Engine::Transform& placed = *spawner.transform().GetChild(0);
        EXPECT_EQ(placed.gameObject().name(), "Arc" + std::to_string(expected) + "(Clone)");
        EXPECT_EQ(placed.localPosition(), glm::vec3(0.0f, static_cast<float>(expected + 1), 0.0f));
    }
}

TEST_F(CoinPatternSpawnerTest, WithoutArrangementsNothingIsPlacedAndTheErrorIsLogged) {
    Testing::TestRuntime test;
    CoinPatternSpawner& spawner = Spawner(test, false);
    test.Step();
    EXPECT_EQ(spawner.transform().childCount(), 0);
    // The list is empty here and not null, yet this is the text that gets logged.
    EXPECT_EQ(test.log().Texts(LogLevel::Error), std::vector<std::string>{"objects is null"});
}

TEST_F(CoinPatternSpawnerTest, AnIndexOutsideTheArrangementsIsRejected) {
    Testing::TestRuntime test;
    CoinPatternSpawner& spawner = Spawner(test, true);
    // These are the nearest invalid values on either side of 0 to 2. The single child counted
    // after the valid call also shows that the rejected calls placed nothing.
    for (int index : {-1, 3})
        EXPECT_THROW(spawner.SpawnCoinPattern(index), Engine::ArgumentOutOfRangeError) << index;
    spawner.SpawnCoinPattern(2);
    ASSERT_EQ(spawner.transform().childCount(), 1);
    EXPECT_EQ(spawner.transform().GetChild(0)->gameObject().name(), "Arc2(Clone)");
}

}  // namespace
}  // namespace Tamberlo
