/*
 * Checks, case by case, which tags make a barrier vanish when a body is driven at it, as a solid
 * box and as a trigger.
 */
#include "objects/contact/BlockerController.h"

#include <gtest/gtest.h>

#include "engine/core/Ref.h"
#include "objects/contact/ContactTestRig.h"

namespace Tamberlo::Testing {
namespace {

using BlockerControllerTest = ContactTestRig;

TEST_F(BlockerControllerTest, OnlyThePlayersVehicleRemovesTheBarrierByTouchOrByEntry) {
    struct Case {
        const char* tag;
        bool trigger;
        bool removed;
    };
    const Case cases[] = {
        {"Vehicle", false, true}, {"Vehicle", true, true},   {"Enemy", false, false},
        {"Enemy", true, false},   {"Untagged", false, false}, {"Coin", true, false},
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + (c.trigger ? " entering" : " touching"));
        x += 50.0f;
        Engine::GameObject& barrier = Box("Barrier", {x, 0.0f}, {0.4f, 2.5f}, c.trigger);
        barrier.AddComponent<BlockerController>();
        // The Ref reads null once the barrier is destroyed; the plain reference must not be used
        // after the drive, as it may then dangle.
        Engine::Ref<Engine::GameObject> alive(&barrier);
        const glm::vec2 reached = DriveThrough(x, c.tag);
        EXPECT_EQ(alive.get() == nullptr, c.removed);
        // A trigger lets bodies pass, so only a solid barrier that stays can limit how far the
        // body gets.
        if (!c.trigger && !c.removed) {
            EXPECT_LT(reached.x, x) << "a barrier that stays keeps blocking";
        }
    }
}

}  // namespace
}  // namespace Tamberlo::Testing
