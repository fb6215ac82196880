/*
 * Tests an object that is switched on and off in a rhythm. MakePulse instantiates a prefab whose
 * builder fills the controller's fields, then returns pointers into the new instance. The tests
 * cover pulsing turned off, the random starting state, the timing of the switches in game time,
 * and a pulse aimed at its own object. The particle system on the pulsed object must follow its
 * state.
 */
#include "objects/contact/PulseEnableController.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/render/ParticleSystem.h"
#include "objects/contact/ContactTestRig.h"

namespace Tamberlo::Testing {
namespace {

class PulseEnableControllerTest : public ContactTestRig {
protected:
    struct Pulse {
        PulseEnableController* controller;
        Engine::GameObject* jet;
        Engine::ParticleSystem* particles;
    };

    /// A pulse over a "Jet" child carrying a particle system; the jet is authored inactive.
    Pulse MakePulse(bool enabled, float activeTime, float inactiveTime) {
        // The values are captured by copy, as the builder is stored in the prefab, which outlives
        // this call's arguments.
        prefabs_.emplace_back("Pulse", [enabled, activeTime, inactiveTime](Engine::GameObject& root) {
            Engine::GameObject& jet = root.scene().CreateGameObject("Jet");
            jet.transform().SetParent(&root.transform(), false);
            jet.AddComponent<Engine::ParticleSystem>().playOnAwake = false;
            jet.SetActive(false);
            auto& pulse = root.AddComponent<PulseEnableController>();
            pulse.pulseEnabled = enabled;
            pulse.activeTime = activeTime;
            pulse.inactiveTime = inactiveTime;
            pulse.objectToPulse = &jet;
        });
        Engine::GameObject& root = runtime().Instantiate(prefabs_.back());
        Engine::GameObject& jet = root.transform().GetChild(0)->gameObject();
        return {root.GetComponent<PulseEnableController>(), &jet, jet.GetComponent<Engine::ParticleSystem>()};
    }

    // A deque keeps references to its elements valid when more are appended, so earlier prefabs
    // stay in place as cases add new ones.
    std::deque<Engine::Prefab> prefabs_;
};

TEST_F(PulseEnableControllerTest, WithoutPulsingTheObjectIsShownForGood) {
    Pulse pulse = MakePulse(false, 0.1f, 0.1f);
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(pulse.jet->activeSelf());
        t.StepSeconds(0.1f);
    }
    EXPECT_TRUE(pulse.controller->_particleSystems.empty());
}

TEST_F(PulseEnableControllerTest, TheSeededDrawPicksTheStartingState) {
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        runtime().random().Seed(seed);
        // A second generator with the same seed predicts the controller's draw; an extra draw made
        // before it would shift the sequence and break the match.
        Engine::Random expected(seed);
        const bool shown = expected.Range(0, 10) >= 5;
        Pulse pulse = MakePulse(true, 1.0f, 1.0f);
        EXPECT_EQ(pulse.controller->state, shown ? PulseEnableController::kShown : PulseEnableController::kHidden);
        EXPECT_EQ(pulse.jet->activeSelf(), shown);
        ASSERT_EQ(pulse.controller->_particleSystems.size(), 1u) << "the inactive jet's emitter is found too";
        EXPECT_EQ(pulse.particles->isPlaying(), shown);
    }
}

TEST_F(PulseEnableControllerTest, ItIsShownForActiveTimeAndHiddenForInactiveTimeWithGameTime) {
    Pulse pulse = MakePulse(true, 0.5f, 0.25f);
    // The phase the draw gave decides only where the rhythm starts; follow it from the next switch.
    const bool startShown = pulse.jet->activeSelf();
    // If the jet started shown, the first wait ends on hiding and the second on the next showing,
    // so timing begins with a fresh active phase.
    ASSERT_TRUE(t.StepUntil([&] { return pulse.jet->activeSelf() != startShown; }, 60));
    ASSERT_TRUE(t.StepUntil([&] { return pulse.jet->activeSelf(); }, 60));
    std::vector<std::pair<bool, double>> switches;
    bool last = true;
    const double from = t.time().time();
    while (t.time().time() < from + 2.0) {
        t.Step();
        if (pulse.jet->activeSelf() != last) {
            last = pulse.jet->activeSelf();
            switches.emplace_back(last, t.time().time() - from);
            EXPECT_EQ(pulse.particles->isPlaying(), last);
        }
    }
    // Hidden after 0.5, shown 0.25 later, and so on: 0.5 + 0.25 + 0.5 = 1.25. A fifth switch is
    // due at 2.0, the edge of the window, hence at least four.
    const double expected[] = {0.5, 0.75, 1.25, 1.5};
    ASSERT_GE(switches.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(switches[static_cast<std::size_t>(i)].first, i % 2 == 1);
        EXPECT_NEAR(switches[static_cast<std::size_t>(i)].second, expected[i], 1.5 / 60.0);
    }

    // Frozen game time holds the state.
    t.time().SetTimeScale(0.0f);
    const bool frozen = pulse.jet->activeSelf();
    t.StepSeconds(2.0f);
    EXPECT_EQ(pulse.jet->activeSelf(), frozen);
}

TEST_F(PulseEnableControllerTest, APulseThatWouldHideItselfIsShownAndReported) {
    prefabs_.emplace_back("SelfPulse", [](Engine::GameObject& root) {
        auto& pulse = root.AddComponent<PulseEnableController>();
        pulse.pulseEnabled = true;
        // The target is the controller's own object; it must stay active, with one warning in 3 s
        // and not one per frame.
        pulse.objectToPulse = &root;
    });
    Engine::GameObject& root = runtime().Instantiate(prefabs_.back());
    t.StepSeconds(3.0f);
    EXPECT_TRUE(root.activeSelf());
    EXPECT_EQ(t.log().Count(Engine::LogLevel::Warning), 1);
}

}  // namespace
}  // namespace Tamberlo::Testing
