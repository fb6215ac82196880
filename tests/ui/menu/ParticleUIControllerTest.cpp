/*
 * Checks the shower of particle bursts: how many it makes, when, where, and what happens without a
 * template. The burst prefab carries a component that adds its position, time and parent state to
 * a static list on creation, and the tests read that list after stepping the clock.
 */
#include "ui/menu/ParticleUIController.h"

#include <vector>

#include <gtest/gtest.h>

#include "ui/menu/MenuTestRig.h"

namespace Tamberlo::Testing {
namespace {

/// Notes where and when each burst was made.
struct BurstRecord : Engine::Behaviour {
    struct Made {
        glm::vec3 position;
        double time;
        bool rooted;
    };
    // Shared by all tests, so SetUp empties it.
    static inline std::vector<Made> made;
    void OnCreate() override {
        // Read inside the creation hook, so a burst must already be placed when the hook runs.
        made.push_back({transform().position(), time().time(), transform().parent() == nullptr});
    }
};

class ParticleUIControllerTest : public MenuTestRig {
protected:
    void SetUp() override {
        MenuTestRig::SetUp();
        BurstRecord::made.clear();
    }
    Engine::Prefab burst{"Burst", [](Engine::GameObject& root) { root.AddComponent<BurstRecord>(); }};
};

TEST_F(ParticleUIControllerTest, FiveBurstsTheFirstAtOnceThenOneEveryFifthOfASecondWithinTheRanges) {
    auto& shower = t.Spawn<ParticleUIController>("Shower");
    shower.particlePrefab = &burst;
    const double start = t.time().time();
    shower.ShowParticles();
    // The first burst is made within the call, before any frame.
    ASSERT_EQ(BurstRecord::made.size(), 1u);
    // The last burst is due at 0.8 s, so a sixth would show by now.
    t.StepSeconds(2.0f);
    ASSERT_EQ(BurstRecord::made.size(), 5u);
    for (std::size_t i = 0; i < BurstRecord::made.size(); ++i) {
        const auto& b = BurstRecord::made[i];
        EXPECT_GE(b.position.x, -2.5f);
        EXPECT_LE(b.position.x, 2.5f);
        EXPECT_GE(b.position.y, 2.0f);
        EXPECT_LE(b.position.y, 3.0f);
        EXPECT_EQ(b.position.z, 0.0f);
        EXPECT_TRUE(b.rooted) << "bursts have no parent";
        // Burst 4 is due at 0.8 s; the tolerance absorbs rounding to whole frames.
        EXPECT_NEAR(b.time - start, 0.2 * static_cast<double>(i), 0.02);
    }
}

TEST_F(ParticleUIControllerTest, TheRangesAndTheCountAreTheAuthoredOnes) {
    auto& shower = t.Spawn<ParticleUIController>("Shower");
    shower.particlePrefab = &burst;
    shower._particleNum = 3.0f;
    // Equal limits leave a single possible value, so the position can be compared exactly.
    shower._xMin = shower._xMax = 7.0f;
    shower._yMin = shower._yMax = -1.0f;
    shower.ShowParticles();
    t.StepSeconds(1.0f);
    ASSERT_EQ(BurstRecord::made.size(), 3u);
    for (const auto& b : BurstRecord::made) EXPECT_EQ(b.position, glm::vec3(7.0f, -1.0f, 0.0f));
}

TEST_F(ParticleUIControllerTest, WithoutATemplateItSaysSoAndMakesNothing) {
    auto& shower = t.Spawn<ParticleUIController>("Shower");
    shower.ShowParticles();
    t.StepSeconds(1.0f);
    EXPECT_TRUE(BurstRecord::made.empty());
    EXPECT_TRUE(t.log().Contains(Engine::LogLevel::Error, "no particle template"));
}

}  // namespace
}  // namespace Tamberlo::Testing
