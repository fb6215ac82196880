#include "engine/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"
#include "support/TestRuntime.h"

namespace Tamberlo::Engine {
namespace {

// Long-lived particles, so that counts show what was emitted.
ParticleSystem& MakeEmitter(Testing::TestRuntime& t, float rate, float duration = 100.0f) {
    auto& system = t.Spawn<ParticleSystem>("Emitter");
    system.rateOverTime = rate;
    system.duration = duration;
    system.startLifetime = {100.0f, 100.0f};
    return system;
}

TEST(ParticleSystemTest, EmitsRateTimesElapsedTime) {
    struct Case {
        float rate;
        float frameSeconds;
        int frames;
        int expected;
    };
    const Case cases[] = {
        {10.0f, 1.0f / 60.0f, 60, 10}, {10.0f, 1.0f / 60.0f, 120, 20},
        {7.0f, 1.0f / 30.0f, 30, 7},   {100.0f, 0.02f, 50, 100},
        {0.5f, 0.1f, 19, 0},           {0.5f, 0.1f, 21, 1},
    };
    for (const Case& c : cases) {
        Testing::TestRuntime t(c.frameSeconds);
        ParticleSystem& system = MakeEmitter(t, c.rate);
        t.Step(c.frames);
        EXPECT_EQ(system.particleCount(), c.expected) << c.rate << "/s over " << c.frames << " frames";
    }
}

TEST(ParticleSystemTest, BurstsFireAtTheirTimeInEveryCycle) {
    Testing::TestRuntime t(1.0f / 60.0f);
    ParticleSystem& system = MakeEmitter(t, 0.0f, 1.0f);
    system.bursts = {{0.0f, 5}, {0.5f, 3}};
    t.Step(1);
    EXPECT_EQ(system.particleCount(), 5) << "a burst at 0 fires in the first frame";
    t.Step(24);  // 0.42 s
    EXPECT_EQ(system.particleCount(), 5);
    t.Step(10);  // 0.58 s
    EXPECT_EQ(system.particleCount(), 8);
    t.Step(20);  // 0.92 s
    EXPECT_EQ(system.particleCount(), 8);
    t.Step(10);  // 1.08 s: the second cycle has begun
    EXPECT_EQ(system.particleCount(), 13);
}

TEST(ParticleSystemTest, StopEndsEmissionButLetsParticlesLive) {
    Testing::TestRuntime t(0.1f);
    ParticleSystem& system = MakeEmitter(t, 10.0f);
    system.startLifetime = {0.55f, 0.55f};
    t.Step(5);
    EXPECT_EQ(system.particleCount(), 5);
    system.Stop();
    EXPECT_FALSE(system.isPlaying());
    t.Step(1);
    EXPECT_EQ(system.particleCount(), 5) << "no new particles, the old ones live on";
    t.Step(5);
    EXPECT_EQ(system.particleCount(), 0);

    system.Play();
    EXPECT_TRUE(system.isPlaying());
    t.Step(3);
    EXPECT_EQ(system.particleCount(), 3);
}

TEST(ParticleSystemTest, EmitWorksWithoutPlayingAndRespectsTheMaximum) {
    Testing::TestRuntime t;
    ParticleSystem& system = MakeEmitter(t, 1000.0f);
    system.Stop();
    system.maxParticles = 8;
    system.Emit(5);
    EXPECT_EQ(system.particleCount(), 5);
    system.Emit(5);
    EXPECT_EQ(system.particleCount(), 8);
    system.Clear();
    system.Play();
    t.Step(60);
    EXPECT_EQ(system.particleCount(), 8);
}

TEST(ParticleSystemTest, EmissionSwitchStopsRateAndBurstsOnly) {
    Testing::TestRuntime t;
    ParticleSystem& system = MakeEmitter(t, 60.0f);
    system.bursts = {{0.0f, 10}};
    system.emissionEnabled = false;
    t.Step(30);
    EXPECT_EQ(system.particleCount(), 0);
    EXPECT_TRUE(system.isPlaying());
    system.Emit(2);
    EXPECT_EQ(system.particleCount(), 2);
    system.emissionEnabled = true;
    t.Step(60);
    EXPECT_EQ(system.particleCount(), 62);
}

TEST(ParticleSystemTest, ANonLoopingSystemEmitsOneCycleThenFinishes) {
    Testing::TestRuntime t(0.1f);
    ParticleSystem& system = MakeEmitter(t, 10.0f, 0.5f);
    system.looping = false;
    system.startLifetime = {0.25f, 0.25f};
    int emitted = 0;
    int previous = 0;
    for (int frame = 0; frame < 15; ++frame) {
        t.Step();
        // Particles live 0.25 s, so each frame's count is what is new plus those born 1-2 frames ago.
        if (system.particleCount() > previous)
            emitted += system.particleCount() - previous;
        previous = system.particleCount();
    }
    EXPECT_EQ(system.particleCount(), 0);
    EXPECT_FALSE(system.isPlaying());
    EXPECT_GE(emitted, 2);
}

TEST(ParticleSystemTest, TheSameSeedGivesTheSameParticles) {
    const auto run = [](std::uint64_t seed) {
        Testing::TestRuntime t(1.0f / 60.0f, seed);
        ParticleSystem& system = MakeEmitter(t, 30.0f);
        system.startSpeed = {1.0f, 5.0f};
        system.startSize = {0.1f, 0.4f};
        system.spreadAngle = 90.0f;
        system.shapeRadius = 0.5f;
        t.Step(30);
        std::vector<glm::vec2> positions;
        for (const Particle& p : system.particles()) positions.push_back(p.position);
        return positions;
    };
    const auto first = run(7), again = run(7), other = run(8);
    ASSERT_EQ(first.size(), 15u);
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
}

TEST(ParticleSystemTest, ParticlesLiveInWorldSpaceAndFeelGravity) {
    Testing::TestRuntime t(0.01f);
    ParticleSystem& system = MakeEmitter(t, 0.0f);
    system.startSpeed = {0.0f, 0.0f};
    system.gravityModifier = 2.0f;
    system.transform().SetPosition({3.0f, 4.0f, 0.0f});
    system.Emit(1);
    system.transform().SetPosition({-50.0f, 0.0f, 0.0f});
    t.Step(100);
    ASSERT_EQ(system.particleCount(), 1);
    const Particle& p = system.particles().front();
    EXPECT_FLOAT_EQ(p.position.x, 3.0f) << "moving the emitter leaves emitted particles behind";
    EXPECT_NEAR(p.velocity.y, -2.0f * ParticleSystem::kGravity, 1e-3f);
    EXPECT_LT(p.position.y, 4.0f - 9.0f);
}

TEST(ParticleSystemTest, SpreadAndDirectionFollowTheEmitter) {
    Testing::TestRuntime t;
    ParticleSystem& system = MakeEmitter(t, 0.0f);
    system.spreadAngle = 0.0f;
    system.startSpeed = {2.0f, 2.0f};
    system.transform().SetRotation(glm::angleAxis(glm::radians(-90.0f), glm::vec3(0, 0, 1)));
    system.Emit(3);
    for (const Particle& p : system.particles()) {
        EXPECT_NEAR(p.velocity.x, 2.0f, 1e-5f) << "turned a quarter clockwise: up becomes right";
        EXPECT_NEAR(p.velocity.y, 0.0f, 1e-5f);
    }
}

TEST(ParticleSystemTest, DrawsOneQuadPerParticleInsideItsBounds) {
    Testing::TestRuntime t;
    RenderSystem& render = RenderSystem::Of(t.runtime());
    auto& camera = t.Spawn<Camera>("Camera");
    camera.transform().SetPosition({0, 0, -10});
    ParticleSystem& system = MakeEmitter(t, 0.0f);
    system.startSize = {0.5f, 0.5f};
    system.startSpeed = {0.0f, 0.0f};
    system.Emit(4);
    t.Step();
    const Bounds2D box = system.bounds();
    EXPECT_FLOAT_EQ(box.size().x, 0.5f);
    const auto& records = render.headlessBackend().records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].vertices.size(), 16u);
    EXPECT_EQ(records[0].indices.size(), 24u);
    EXPECT_EQ(records[0].texture, 0u);
}

}  // namespace
}  // namespace Tamberlo::Engine
