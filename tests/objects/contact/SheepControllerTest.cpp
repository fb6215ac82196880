/*
 * Exercises a component that draws a random pace and an animator on/off choice in its first frame,
 * then swaps the renderer's sprite in list order at that pace. The fixture owns the sprites and
 * builds each sheep with or without an animator. Seeded runs replay the draws, and the other tests
 * follow the sprite changes over time or set the component's counters directly.
 */
#include "objects/contact/SheepController.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Random.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "objects/contact/ContactTestRig.h"

namespace Tamberlo::Testing {
namespace {

constexpr const char* kSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"></svg>)";

class SheepControllerTest : public ContactTestRig {
protected:
    // The fixture keeps ownership, and the sheep receive plain pointers that stay valid when this
    // vector grows.
    std::vector<std::unique_ptr<Engine::Sprite>> pictures;

    void SetUp() override {
        ContactTestRig::SetUp();
        for (const char* name : {"a", "b", "c"}) pictures.push_back(std::make_unique<Engine::Sprite>(name, kSvg));
    }

    SheepController& Sheep(bool withAnimator = true) {
        Engine::GameObject& go = t.CreateObject("Sheep");
        auto& renderer = go.AddComponent<Engine::SpriteRenderer>();
        auto& sheep = go.AddComponent<SheepController>();
        sheep.spriteRenderer = &renderer;
        for (const auto& picture : pictures) sheep.sprites.push_back(picture.get());
        if (withAnimator) {
            auto& animator = go.AddComponent<Engine::Animator>();
            auto controller = std::make_shared<Engine::AnimatorController>();
            controller->AddState("Idle", nullptr);
            animator.SetController(controller);
            // Starts switched off, so an animator found enabled after the first frame was enabled
            // by the sheep.
            animator.SetEnabled(false);
            sheep.animator = &animator;
        }
        return sheep;
    }
};

TEST_F(SheepControllerTest, TheFirstFrameDrawsThePaceAndWhetherTheAnimatorPlays) {
    int animated = 0;
    for (std::uint64_t seed = 1; seed <= 16; ++seed) {
        SCOPED_TRACE(seed);
        runtime().random().Seed(seed);
        Engine::Random expected(seed);
        // The pace is drawn before the animator choice, so swapping these two lines would give
        // other values from the same seed.
        const float pace = expected.Range(SheepController::kMinSwitchTime, SheepController::kMaxSwitchTime);
        const bool animate = expected.Range(0.0f, 10.0f) >= 5.0f;
        SheepController& sheep = Sheep();
        t.Step();
        EXPECT_FLOAT_EQ(sheep.switchTime, pace);
        EXPECT_GE(sheep.switchTime, 0.3f);
        EXPECT_LE(sheep.switchTime, 0.5f);
        EXPECT_EQ(sheep.animator->enabled(), animate);
        animated += animate ? 1 : 0;
        // Keeps this sheep out of the frames stepped for the following seeds.
        sheep.gameObject().SetActive(false);
    }
    // Both outcomes must occur among the sixteen seeds, or the comparison above would have covered
    // only one of them.
    EXPECT_GT(animated, 0);
    EXPECT_LT(animated, 16);
}

TEST_F(SheepControllerTest, ThePicturesCycleInOrderAtThePaceAndWrap) {
    SheepController& sheep = Sheep(false);
    t.Step();
    auto* renderer = sheep.spriteRenderer.get();
    EXPECT_EQ(renderer->sprite, nullptr);
    const double paceStart = t.time().time();
    std::vector<std::string> shown;
    std::vector<double> times;
    while (shown.size() < 5) {
        const Engine::Sprite* before = renderer->sprite;
        t.Step();
        if (renderer->sprite != before) {
            shown.push_back(renderer->sprite->name());
            times.push_back(t.time().time());
        }
        // Ends the loop if the pictures stop changing: five changes at no more than 0.5 s each
        // need about 2.5 s.
        ASSERT_LT(t.time().time() - paceStart, 5.0);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"a", "b", "c", "a", "b"}));
    // A change can only be seen at a frame step, so the tolerance is 1.5 / 60 = 0.025 s.
    EXPECT_NEAR(times[0] - paceStart, sheep.switchTime, 1.5 / 60.0);
    for (std::size_t i = 1; i < times.size(); ++i) EXPECT_NEAR(times[i] - times[i - 1], sheep.switchTime, 1.5 / 60.0);
}

TEST_F(SheepControllerTest, AnIndexPastTheEndStartsOverAndNoPicturesMeansNoChange) {
    SheepController& sheep = Sheep(false);
    sheep.spriteIndex = 7;
    t.Step();
    // Makes a change due in the next frame without waiting. Index 7 is past the three pictures, so
    // picture 0 is shown and the index moves on to 1.
    sheep.deltaTime = sheep.switchTime;
    t.Step();
    EXPECT_EQ(sheep.spriteRenderer->sprite, pictures[0].get());
    EXPECT_EQ(sheep.spriteIndex, 1);

    SheepController& bare = Sheep(false);
    bare.sprites.clear();
    // One second covers at least two changes at the slowest pace of 0.5 s.
    t.StepSeconds(1.0f);
    EXPECT_EQ(bare.spriteRenderer->sprite, nullptr);
}

}  // namespace
}  // namespace Tamberlo::Testing
