/*
 * Covers the registry that maps paths to prefab templates: lookup, replacement and asynchronous
 * loading. Templates are registered first and then loaded by path, and the address returned by
 * Register serves as the identity that later results are compared with.
 */
#include "engine/core/Resources.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/GameObject.h"
#include "support/TestRuntime.h"

namespace Tamberlo::Testing {
namespace {

using Engine::Prefab;

TEST(ResourcesTest, LoadFindsRegisteredTemplatesByExactPath) {
    Engine::Resources resources;
    const Prefab& popup = resources.Register("Popups/PausePopup", Prefab("PausePopup", nullptr));
    EXPECT_EQ(resources.Load("Popups/PausePopup"), &popup);
    // Paths are case-sensitive, and the folder part of a path is not an entry of its own.
    EXPECT_EQ(resources.Load("popups/pausepopup"), nullptr);
    EXPECT_EQ(resources.Load("Popups"), nullptr);
    EXPECT_EQ(resources.Load(""), nullptr);
}

TEST(ResourcesTest, RegisteringAgainReplacesTheTemplateInPlace) {
    TestRuntime t;
    Engine::Resources& resources = t.runtime().resources();
    int built = 0;
    const Prefab& first = resources.Register("Coin", Prefab("Coin", [&](Engine::GameObject&) { built = 1; }));
    const Prefab& second =
        resources.Register("Coin", Prefab("GoldCoin", [&](Engine::GameObject&) { built = 2; }));
    EXPECT_EQ(&first, &second) << "earlier pointers stay valid";
    EXPECT_EQ(first.name(), "GoldCoin");
    // The earlier reference now builds the new template, so its callback sets built to 2.
    EXPECT_EQ(t.runtime().Instantiate(first).name(), "GoldCoin(Clone)");
    EXPECT_EQ(built, 2);
}

TEST(ResourcesTest, LoadAsyncCompletesAtTheEndOfTheNextFrame) {
    TestRuntime t;
    Engine::Resources& resources = t.runtime().resources();
    const Prefab& car = resources.Register("Vehicles/Car", Prefab("Car", nullptr));
    // Starting from frame 2 makes the completion frame, 3, distinct from a count that began at
    // zero.
    t.Step(2);
    auto found = resources.LoadAsync("Vehicles/Car");
    auto missing = resources.LoadAsync("Vehicles/Boat");
    std::int64_t doneFrame = -1;
    found->OnCompleted([&] { doneFrame = t.time().frameCount(); });
    EXPECT_FALSE(found->isDone());
    EXPECT_EQ(found->progress(), 0.0f);
    t.Step(1);
    ASSERT_TRUE(found->isDone());
    EXPECT_EQ(found->progress(), 1.0f);
    EXPECT_EQ(doneFrame, 3);
    EXPECT_EQ(found->prefab, &car);
    // An unknown path also completes; only the null prefab tells that nothing was found.
    EXPECT_TRUE(missing->isDone());
    EXPECT_EQ(missing->prefab, nullptr);
}

}  // namespace
}  // namespace Tamberlo::Testing
