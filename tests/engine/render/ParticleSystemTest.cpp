/*
 * Drives particle systems through a test runtime with a fixed frame time and checks emission,
 * ageing, motion, random numbers, sleeping and drawing by counting and inspecting particles. Most
 * tests spawn an emitter, set its public fields, step a number of frames and compare with values
 * worked out from rate, time and gravity. A second group adds a camera and moves it or the
 * emitter, to check that a system out of view stops simulating, adds up the time it missed and
 * makes up for it when seen again. Independence from the game's random numbers is a runtime-wide
 * setting, made before the emitter is created.
 */
#include "engine/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystemShared.h"
#include "engine/render/RenderSystem.h"
#include "support/TestRuntime.h"

namespace Tamberlo::Engine {
namespace {

// Particles on their own generators, skipping unseen frames, for the systems created from now on.
void MakeIndependent(Testing::TestRuntime& t) { ParticleSystemShared::Of(t.runtime()).SetIndependent(true); }

// Long-lived particles, so that counts show what was emitted.
ParticleSystem& MakeEmitter(Testing::TestRuntime& t, float rate, float duration = 100.0f) {
    // The runtime creates the system and the caller gets a reference, so it must not be used after
    // that runtime is gone. A lifetime of 100 s outlasts the runs here, unless a test sets a
    // shorter one.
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
    // At 10 per second a 1/60 s frame is worth a sixth of a particle, so fractions have to carry
    // over between frames; at 100 per second a 0.02 s frame emits two. The last two cases sit on
    // either side of the first particle at 2 s: 1.9 s gives 0.95 and 2.1 s gives 1.05.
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
    // With a rate of 0 each particle comes from a burst. The steps below stop clear of 0.5 s and 1
    // s, so rounding in the summed frame time cannot move a burst across a check.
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
    // Half a frame off a multiple of 0.1 s, so no particle dies exactly on a frame. One is born
    // per frame: after frame 6 the oldest is 0.5 s old and all five live, after frame 11 the
    // youngest is 0.6 s old and none does.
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
    // Only three of these five fit under the maximum of 8; the rest are dropped.
    system.Emit(5);
    EXPECT_EQ(system.particleCount(), 8);
    system.Clear();
    system.Play();
    t.Step(60);
    // The rate asks for far more than 8 over these frames, so this shows that the cap also holds
    // for emission over time.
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
    // The 2 emitted by hand plus 60 from 60 frames of the rate. Neither the 30 frames spent
    // switched off nor the burst at time 0 is made up for afterwards.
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
        // A birth and a death in the same frame cancel out in the count, so the sum of the rises
        // is only a lower bound on what was emitted. That is why the check at the end asks for at
        // least 2 and not for the 5 of a full cycle.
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

// Copies the positions out, so the result can be compared after the runtime and its system are
// gone.
std::vector<glm::vec2> PositionsOf(const ParticleSystem& system) {
    std::vector<glm::vec2> positions;
    for (const Particle& p : system.particles()) positions.push_back(p.position);
    return positions;
}

TEST(ParticleSystemTest, TheSameSeedGivesTheSameParticlesAndTheSharedRandomIsUntouched) {
    const auto run = [](std::uint64_t seed) {
        Testing::TestRuntime t(1.0f / 60.0f, 5);
        MakeIndependent(t);
        ParticleSystem& system = MakeEmitter(t, 30.0f);
        system.startSpeed = {1.0f, 5.0f};
        system.startSize = {0.1f, 0.4f};
        system.spreadAngle = 90.0f;
        system.shapeRadius = 0.5f;
        // Set before the first step, so that the first particle already draws from this seed.
        system.SetRandomSeed(seed);
        t.Step(30);
        // A generator with the runtime's seed that nobody has used. If the particles had taken
        // even one number from the shared one, the next values of the two would differ.
        Random untouched(5);
        EXPECT_EQ(t.runtime().random().Value(), untouched.Value()) << "particles drew from the shared Random";
        EXPECT_EQ(system.randomSeed(), seed);
        EXPECT_TRUE(system.independent());
        return PositionsOf(system);
    };
    const auto first = run(7), again = run(7), other = run(8);
    // 30 per second over 30 frames of 1/60 s gives 15.
    ASSERT_EQ(first.size(), 15u);
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
}

TEST(ParticleSystemTest, DependentParticlesDrawFromTheSharedRandomAndRunUnseen) {
    const auto run = [](std::uint64_t runtimeSeed, std::uint64_t ownSeed) {
        Testing::TestRuntime t(0.1f, runtimeSeed);
        ParticleSystemShared::Of(t.runtime()).SetIndependent(false);
        auto& camera = t.Spawn<Camera>("Camera");
        camera.transform().SetPosition({0, 0, -10});
        ParticleSystem& system = MakeEmitter(t, 10.0f);
        // Far outside the camera's view, where an independent system would wait; a dependent one
        // has to run on, or the sequence of shared random numbers would hang on what the camera
        // sees.
        system.transform().SetPosition({500.0f, 0.0f, 0.0f});
        system.startSpeed = {1.0f, 5.0f};
        system.SetRandomSeed(ownSeed);
        t.Step(5);
        EXPECT_FALSE(system.independent());
        EXPECT_EQ(system.particleCount(), 5) << "simulated although no camera sees it";
        EXPECT_EQ(system.unseenSeconds(), 0.0);
        Random untouched(runtimeSeed);
        EXPECT_NE(t.runtime().random().Value(), untouched.Value()) << "the shared Random was not drawn from";
        std::vector<float> speeds;
        for (const Particle& p : system.particles()) speeds.push_back(glm::length(p.velocity));
        return speeds;
    };
    // The runs share runtime seed 3 and differ only in the system's own seed, so equal speeds show
    // that the latter is not used. The next line swaps roles: same own seed, different runtime
    // seed.
    EXPECT_EQ(run(3, 1), run(3, 99)) << "the system's own seed mattered";
    EXPECT_NE(run(3, 1), run(4, 1));
}

TEST(ParticleSystemTest, SystemsAreSeededInCreationOrderSoARunRepeats) {
    // Each call builds a new runtime, so equal results mean that the seeds do not depend on how
    // many systems were created before in the process.
    const auto seeds = [] {
        Testing::TestRuntime t;
        MakeIndependent(t);
        std::vector<std::uint64_t> out;
        for (int i = 0; i < 3; ++i) out.push_back(MakeEmitter(t, 0.0f).randomSeed());
        return out;
    };
    const auto first = seeds(), again = seeds();
    EXPECT_EQ(first, again);
    EXPECT_NE(first[0], first[1]);
    EXPECT_NE(first[1], first[2]);
    EXPECT_NE(first[0], first[2]);
}

TEST(ParticleSystemTest, AStoppedEmptySystemSleepsAndWakesToEmitOrPlay) {
    Testing::TestRuntime t(0.1f);
    ParticleSystem& system = MakeEmitter(t, 10.0f);
    system.startLifetime = {0.25f, 0.25f};
    t.Step(2);
    system.Stop();
    t.Step(4);
    EXPECT_EQ(system.particleCount(), 0);
    // A set bit means that the hook sleeps, so a system with nothing to do costs no update.
    EXPECT_TRUE(system.sleepingHooks() & Behaviour::kUpdateHook) << "idle, yet simulated every frame";

    system.Emit(2);
    // Checked before the next step: Emit itself has to wake the hook, since a sleeping update
    // cannot notice the new particles.
    EXPECT_FALSE(system.sleepingHooks() & Behaviour::kUpdateHook);
    t.Step(1);
    ASSERT_EQ(system.particleCount(), 2);
    EXPECT_FLOAT_EQ(system.particles().front().age, 0.1f) << "woken by Emit, the particles age";
    t.Step(3);
    EXPECT_EQ(system.particleCount(), 0);
    EXPECT_TRUE(system.sleepingHooks() & Behaviour::kUpdateHook);

    system.Play();
    t.Step(3);
    // One per frame over 0.3 s. The oldest is 0.2 s old, still under the 0.25 s lifetime, so none
    // is missing from the count.
    EXPECT_EQ(system.particleCount(), 3) << "woken by Play, emission resumes";
}

// A camera at the origin 10 units high; emitters elsewhere are off its view unless they come close.
struct OneCamera {
    // Has to stay the first member, because the camera below is spawned from it.
    Testing::TestRuntime t{0.1f};
    Camera& camera = t.Spawn<Camera>("Camera");
    OneCamera() {
        // Only independent systems skip unseen frames, so the scenes here would show nothing
        // without this.
        MakeIndependent(t);
        camera.transform().SetPosition({0, 0, -10});
        // Half height 5 with aspect 1 puts the edges of the view 5 units from the camera on each
        // side, which the cases near the edge rely on.
        camera.SetOrthographicSize(5.0f);
        camera.SetAspect(1.0f);
    }
    /// Steps until system has caught up (it looks again only every few frames); returns the
    /// seconds it had missed.
    double StepUntilCaughtUp(const ParticleSystem& system) {
        // The missed time is read before each step, because the step that catches up resets it to
        // 0. That step also simulates its own frame, so a particle's age afterwards is the
        // returned time plus 0.1 s.
        double missed = system.unseenSeconds();
        for (int i = 0; i <= ParticleSystem::kUnseenLookFrames && system.unseenSeconds() > 0.0; ++i) {
            missed = system.unseenSeconds();
            t.Step();
        }
        EXPECT_EQ(system.unseenSeconds(), 0.0) << "did not look again within its wait";
        return missed;
    }
};

TEST(ParticleSystemTest, ASystemNoCameraSeesWaitsAndGoesOnWhenSeenAgain) {
    OneCamera scene;
    ParticleSystem& system = MakeEmitter(scene.t, 10.0f);
    system.startLifetime = {10.0f, 10.0f};
    system.startSpeed = {0.0f, 0.0f};
    system.transform().SetPosition({100.0f, 0.0f, 0.0f});
    system.Emit(1);
    scene.t.Step(5);
    EXPECT_EQ(system.particleCount(), 1) << "far off the view, nothing is emitted";
    // Five frames of 0.1 s have been put aside; the particle emitted by hand stays at age 0 until
    // they are made up for.
    EXPECT_NEAR(system.unseenSeconds(), 0.5, 1e-6);
    EXPECT_FLOAT_EQ(system.particles().front().age, 0.0f);

    scene.camera.transform().SetPosition({100.0f, 0.0f, -10.0f});
    const double missed = scene.StepUntilCaughtUp(system);
    // Missed time ages the particles there are but emits none: at 10 per second 0.5 s would
    // otherwise have added five. The new one belongs to the frame that catches up.
    ASSERT_EQ(system.particleCount(), 2) << "the old particle aged by the missed time, and one new";
    EXPECT_NEAR(system.particles().front().age, missed + 0.1, 1e-5);
    scene.t.Step(5);
    EXPECT_EQ(system.particleCount(), 7) << "emission goes on: 10 per second";
    EXPECT_EQ(PositionsOf(system).back(), glm::vec2(100.0f, 0.0f));
}

TEST(ParticleSystemTest, WhatDecidesWhetherASystemIsSeen) {
    struct Case {
        const char* name;
        glm::vec2 emitter;
        float speed;                  // the reach grows with speed x lifetime (1 s)
        std::uint32_t cullingMask;    // of the camera; the emitter is on layer 0
        bool seen;
    };
    // The view ends at x = 5. At speed 40 for 1 s a particle from x = 40 can get as far as x = 0,
    // so that emitter counts as seen, while the same place at speed 0 does not. In the last case
    // the place is in view but the mask leaves out layer 0.
    const Case cases[] = {
        {"inside the view", {2.0f, 1.0f}, 0.0f, LayerMask::Everything, true},
        {"far right", {40.0f, 0.0f}, 0.0f, LayerMask::Everything, false},
        {"far right, but its particles reach the view", {40.0f, 0.0f}, 40.0f, LayerMask::Everything, true},
        {"just past the edge, within the margin", {5.0f + ParticleSystem::kViewMargin, 0.0f}, 0.0f, LayerMask::Everything, true},
        {"inside the view of a camera that draws other layers", {0.0f, 0.0f}, 0.0f, LayerMask::Bit(3), false},
    };
    for (const Case& c : cases) {
        OneCamera scene;
        scene.camera.SetCullingMask(c.cullingMask);
        ParticleSystem& system = MakeEmitter(scene.t, 10.0f);
        system.startLifetime = {1.0f, 1.0f};
        system.startSpeed = {c.speed, c.speed};
        system.transform().SetPosition({c.emitter, 0.0f});
        scene.t.Step(3);
        EXPECT_EQ(system.particleCount() > 0, c.seen) << c.name;
        // Checked beside the count, because an unseen system has to add up its missed time and a
        // seen one must have none.
        EXPECT_EQ(system.unseenSeconds() > 0.0, !c.seen) << c.name;
    }
}

TEST(ParticleSystemTest, AOneShotSystemThatEndedUnseenIsFinishedWhenSeen) {
    OneCamera scene;
    ParticleSystem& system = MakeEmitter(scene.t, 0.0f, 0.5f);
    system.looping = false;
    system.bursts = {{0.0f, 4}};
    system.startLifetime = {0.3f, 0.3f};
    system.startSpeed = {0.0f, 0.0f};
    scene.t.Step(1);
    ASSERT_EQ(system.particleCount(), 4);
    scene.camera.transform().SetPosition({200.0f, 0.0f, -10.0f});
    scene.t.Step(2);
    EXPECT_EQ(system.particleCount(), 4) << "unseen, not simulated";
    scene.camera.transform().SetPosition({0.0f, 0.0f, -10.0f});
    // One catch-up has to age the particles and move the cycle on by the missed time, then notice
    // that nothing is left and put the update to sleep.
    scene.StepUntilCaughtUp(system);
    EXPECT_EQ(system.particleCount(), 0) << "the burst's particles died while unseen";
    EXPECT_FALSE(system.isPlaying()) << "its one cycle ended while unseen";
    EXPECT_TRUE(system.sleepingHooks() & Behaviour::kUpdateHook);
}

TEST(ParticleSystemTest, ParticlesAreIndependentOfTheGameByDefault) {
    Testing::TestRuntime t(0.1f, 5);
    // MakeIndependent is not called here, so the flag read below is the one a new runtime starts
    // with.
    ParticleSystem& system = MakeEmitter(t, 10.0f);
    t.Step(3);
    EXPECT_TRUE(system.independent());
    Random untouched(5);
    EXPECT_EQ(t.runtime().random().Value(), untouched.Value()) << "particles drew from the game's Random";
}

TEST(ParticleSystemTest, ASystemThatStaysUnseenEndsWhenItWouldHaveEnded) {
    struct Case {
        const char* name;
        bool looping;
        bool stopped;     // Stop() right after the first frame
        int unseenFrames;  // of 0.1 s, with the camera far off
        bool ended;
    };
    // The cycle lasts 0.5 s and the burst's particles 0.3 s; the system asks only every few frames.
    const Case cases[] = {
        {"one-shot, not over yet", false, false, 2, false},
        {"one-shot, over while unseen", false, false, 3 + ParticleSystem::kUnseenLookFrames, true},
        {"looping never ends", true, false, 40, false},
        {"looping but stopped, particles dead", true, true, 3 + ParticleSystem::kUnseenLookFrames, true},
    };
    for (const Case& c : cases) {
        OneCamera scene;
        ParticleSystem& system = MakeEmitter(scene.t, 0.0f, 0.5f);
        system.looping = c.looping;
        system.bursts = {{0.0f, 4}};
        system.startLifetime = {0.3f, 0.3f};
        system.startSpeed = {0.0f, 0.0f};
        scene.t.Step(1);
        ASSERT_EQ(system.particleCount(), 4) << c.name;
        if (c.stopped)
            system.Stop();
        scene.camera.transform().SetPosition({200.0f, 0.0f, -10.0f});
        scene.t.Step(c.unseenFrames);
        // Both halves are needed: a stopped system is no longer playing while its last particles
        // are still alive, and it has ended only when they are gone too.
        EXPECT_EQ(!system.isPlaying() && system.particleCount() == 0, c.ended) << c.name;
        EXPECT_EQ(static_cast<bool>(system.sleepingHooks() & Behaviour::kUpdateHook), c.ended) << c.name;
        if (c.ended) {
            // Ending also drops the time put aside, since there is nothing left to catch up with.
            EXPECT_EQ(system.unseenSeconds(), 0.0) << c.name;
        }
    }
}

TEST(ParticleSystemTest, NothingIsSeenWhileNothingIsDrawn) {
    OneCamera scene;
    ParticleSystem& system = MakeEmitter(scene.t, 10.0f);
    system.startSpeed = {0.0f, 0.0f};
    // The emitter stands in the middle of the view, so switched-off drawing is the only reason for
    // it to be unseen.
    RenderSystem::Of(scene.t.runtime()).SetDrawing(false);
    scene.t.Step(3);
    EXPECT_EQ(system.particleCount(), 0) << "simulated in the view of a camera that draws nothing";
    EXPECT_NEAR(system.unseenSeconds(), 0.3, 1e-6);
    RenderSystem::Of(scene.t.runtime()).SetDrawing(true);
    scene.StepUntilCaughtUp(system);
    scene.t.Step(5);
    // At least 5, one for each of these frames; the steps spent catching up may have added more.
    EXPECT_GE(system.particleCount(), 5) << "drawn again, emission goes on";
}

// Whether anything draws is asked once a frame, before any box is worked out: a render system
// added late, or drawing switched on and off, must be noticed from the next frame.
TEST(ParticleSystemTest, TheSharedStateFollowsDrawingFromFrameToFrame) {
    Testing::TestRuntime t;
    Runtime& runtime = t.runtime();
    ParticleSystemShared& shared = ParticleSystemShared::Of(runtime);
    const Bounds2D box = Bounds2D::At({0.0f, 0.0f});
    struct Step {
        const char* name;
        std::function<void()> change;
        bool drawn;
    };
    // The steps share one runtime, so their order matters: the first has to run before any call to
    // RenderSystem::Of. With no render system particles count as drawn, which is why the tests
    // without a camera see their systems simulated.
    const Step steps[] = {
        {"no render system", [] {}, true},
        {"a render system that does not draw", [&] { RenderSystem::Of(runtime).SetDrawing(false); }, false},
        {"drawing again", [&] { RenderSystem::Of(runtime).SetDrawing(true); }, true},
        {"off once more", [&] { RenderSystem::Of(runtime).SetDrawing(false); }, false},
    };
    for (const Step& step : steps) {
        step.change();
        t.Step(1);
        EXPECT_EQ(shared.Drawn(runtime), step.drawn) << step.name;
        EXPECT_EQ(shared.Seen(runtime, box, 0), step.drawn) << step.name << ": with no camera only drawing decides";
    }
}

TEST(ParticleSystemTest, ParticlesMissedWhileUnseenMoveAsIfSimulated) {
    OneCamera scene;
    ParticleSystem& system = MakeEmitter(scene.t, 0.0f);
    system.startSpeed = {0.0f, 0.0f};
    system.gravityModifier = 1.0f;
    system.transform().SetPosition({300.0f, 0.0f, 0.0f});
    system.Emit(1);
    scene.t.Step(10);
    scene.camera.transform().SetPosition({300.0f, -5.0f, -10.0f});
    // The wait until the system looks again adds to the ten frames already missed, so the expected
    // values are built from the time returned and not from a fixed 1 s.
    const auto missed = static_cast<float>(scene.StepUntilCaughtUp(system));
    ASSERT_GE(missed, 1.0f);
    ASSERT_EQ(system.particleCount(), 1);
    const Particle& p = system.particles().front();
    const float g = ParticleSystem::kGravity;
    // Velocity grows evenly with time, so it comes out the same whether the fall is made in one
    // piece or frame by frame. Position does not, which is why the next check treats the two parts
    // separately.
    EXPECT_NEAR(p.velocity.y, -g * (missed + 0.1f), 1e-3f);
    // The missed time as one exact fall, then one 0.1 s step as the simulation makes it.
    EXPECT_NEAR(p.position.y, -0.5f * g * missed * missed - g * (missed + 0.1f) * 0.1f, 1e-3f);
}

TEST(ParticleSystemTest, ParticlesLeftBehindByAMovedEmitterKeepTheSystemSeen) {
    OneCamera scene;
    ParticleSystem& system = MakeEmitter(scene.t, 0.0f);
    system.startLifetime = {10.0f, 10.0f};
    system.startSpeed = {0.0f, 0.0f};
    system.Emit(2);
    // Only the emitter leaves; its two particles stay at the origin, and they must count towards
    // what the camera can see.
    system.transform().SetPosition({300.0f, 0.0f, 0.0f});
    scene.t.Step(3);
    EXPECT_EQ(system.unseenSeconds(), 0.0) << "its particles are in the view";
    EXPECT_NEAR(system.particles().front().age, 0.3f, 1e-5f);

    // Clear also has to forget the area the old particles covered, or the system would still count
    // as seen. The next particle is born at x = 300, before the emitter moves on to 600, so both
    // are out of view.
    system.Clear();
    system.Emit(1);
    system.transform().SetPosition({600.0f, 0.0f, 0.0f});
    scene.t.Step(3);
    EXPECT_GT(system.unseenSeconds(), 0.0) << "the particles it had are gone; the new one is far off";
}

TEST(ParticleSystemTest, DeadParticlesLeaveAndTheLivingKeepTheirOrderAndMotion) {
    const float dt = 0.1f;
    Testing::TestRuntime t(dt);
    ParticleSystem& system = MakeEmitter(t, 0.0f);
    system.spreadAngle = 0.0f;
    system.startSpeed = {1.0f, 1.0f};
    system.gravityModifier = 1.0f;
    // Each particle is emitted at x = its index, which tells the survivors apart later. The short
    // lifetimes fall between frames, so it is clear in which step each one dies.
    const float lifetimes[] = {0.15f, 1.0f, 0.25f, 1.0f, 0.05f};
    for (int i = 0; i < 5; ++i) {
        system.startLifetime = {lifetimes[i], lifetimes[i]};
        system.transform().SetPosition({static_cast<float>(i), 0.0f, 0.0f});
        system.Emit(1);
    }
    struct Expected {
        int steps;
        std::vector<float> xs;  // the survivors, by the place they were emitted at
    };
    // After two steps the first particle goes and 1, 2, 3 must remain in that order; filling the
    // gap with the last one would give 3, 1, 2. Ten steps are left out, because 1.0 s is exactly
    // that lifetime and rounding would decide the outcome.
    const Expected expected[] = {{1, {0, 1, 2, 3}}, {2, {1, 2, 3}}, {3, {1, 3}}, {9, {1, 3}}, {11, {}}};
    float velocity = 1.0f;
    float height = 0.0f;
    int stepped = 0;
    for (const Expected& e : expected) {
        // The counts in the table are totals since the start, so only the difference is stepped.
        t.Step(e.steps - stepped);
        for (; stepped < e.steps; ++stepped) {
            // Velocity changes first and the new velocity then moves the particle, the order the
            // simulation uses. Swapping the two lines would shift the height by one frame's worth
            // of gravity per step.
            velocity -= ParticleSystem::kGravity * system.gravityModifier * dt;
            height += velocity * dt;
        }
        std::vector<float> xs;
        for (const Particle& p : system.particles()) {
            xs.push_back(p.position.x);
            EXPECT_FLOAT_EQ(p.velocity.y, velocity) << "after " << e.steps << " steps";
            EXPECT_FLOAT_EQ(p.position.y, height) << "after " << e.steps << " steps";
        }
        EXPECT_EQ(xs, e.xs) << "after " << e.steps << " steps";
    }
}

TEST(ParticleSystemTest, ParticlesLiveInWorldSpaceAndFeelGravity) {
    Testing::TestRuntime t(0.01f);
    ParticleSystem& system = MakeEmitter(t, 0.0f);
    system.startSpeed = {0.0f, 0.0f};
    system.gravityModifier = 2.0f;
    system.transform().SetPosition({3.0f, 4.0f, 0.0f});
    // Emitted while the emitter is at (3, 4); the move on the next line must not carry the
    // particle along.
    system.Emit(1);
    system.transform().SetPosition({-50.0f, 0.0f, 0.0f});
    t.Step(100);
    ASSERT_EQ(system.particleCount(), 1);
    const Particle& p = system.particles().front();
    EXPECT_FLOAT_EQ(p.position.x, 3.0f) << "moving the emitter leaves emitted particles behind";
    EXPECT_NEAR(p.velocity.y, -2.0f * ParticleSystem::kGravity, 1e-3f);
    // A fall from rest at twice kGravity covers about kGravity units in 1 s, and rather more in
    // discrete steps, so a drop of 9 is a loose lower limit.
    EXPECT_LT(p.position.y, 4.0f - 9.0f);
}

TEST(ParticleSystemTest, SpreadAndDirectionFollowTheEmitter) {
    Testing::TestRuntime t;
    ParticleSystem& system = MakeEmitter(t, 0.0f);
    system.spreadAngle = 0.0f;
    system.startSpeed = {2.0f, 2.0f};
    system.transform().SetRotation(glm::angleAxis(glm::radians(-90.0f), glm::vec3(0, 0, 1)));
    // The particles are read without a step in between, so gravity has not yet changed their
    // starting velocity.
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
    // All four particles sit at the same point, so the box is as wide as a single one.
    EXPECT_FLOAT_EQ(box.size().x, 0.5f);
    const auto& records = render.headlessBackend().records();
    // The four particles share one draw: 4 x 4 vertices and 4 x 6 indices, two triangles for each
    // quad.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].vertices.size(), 16u);
    EXPECT_EQ(records[0].indices.size(), 24u);
    EXPECT_EQ(records[0].texture, 0u);
}

}  // namespace
}  // namespace Tamberlo::Engine
