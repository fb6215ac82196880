/*
 * Tests how a win sets off the fireworks: a fixture builds a controller over inactive effects,
 * each test raises an outcome on the game-ended channel, and the checks read which effects are
 * active and which sounds were recorded. Build must run before the checks, since it fills the
 * effects list and the fireworks pointer that the tests share. Timing is measured in unscaled time
 * from just before the event, one sample a frame, so upper bounds allow for a few frames of delay.
 */
#include "objects/WinFireworksController.h"

#include <optional>

#include <gtest/gtest.h>

#include "core/GameEndedChannel.h"
#include "objects/ObjectTestRig.h"

namespace Tamberlo::Testing {
namespace {

class WinFireworksControllerTest : public ObjectTestRig {
protected:
    WinFireworksController* fireworks = nullptr;
    // Index order is the firing order, because Build hands this list to the controller in
    // sequence.
    std::vector<Engine::GameObject*> effects;

    /// A controller with count inactive effects under it.
    void Build(int count) {
        Engine::GameObject& root = t.CreateObject("Finish");
        // Fields are set before the controller goes live, as a template builder sets them.
        root.SetActive(false);
        for (int i = 0; i < count; ++i) {
            Engine::GameObject& effect = t.CreateObject("Firework_" + std::to_string(i));
            effect.transform().SetParent(&root.transform(), false);
            effect.SetActive(false);
            effects.push_back(&effect);
        }
        fireworks = &root.AddComponent<WinFireworksController>();
        fireworks->_gameEndedChannel = channels.gameEnded;
        for (auto* effect : effects) fireworks->fireworkObjects.emplace_back(effect);
        root.SetActive(true);
    }

    /// Real seconds after `start` at which each effect became active (empty when it never did),
    /// sampled once per frame for `seconds` of real time.
    std::vector<std::optional<double>> WatchActivations(double start, float seconds) {
        std::vector<std::optional<double>> at(effects.size());
        // One extra frame covers the remainder that the cast cuts off: with frames of 0.25 s, 1.5
        // s gives 6 + 1 = 7 steps.
        const int frames = static_cast<int>(seconds / t.loop().frameSeconds()) + 1;
        for (int f = 0; f < frames; ++f) {
            t.Step();
            // An effect that was active before the first step is still recorded after it, so its
            // time is about one frame and not 0.
            for (std::size_t i = 0; i < effects.size(); ++i)
                if (!at[i] && effects[i]->activeSelf()) at[i] = runtime().time().unscaledTime() - start;
        }
        return at;
    }
};

TEST_F(WinFireworksControllerTest, APassedLevelFiresEachEffectInTurnOnRealTimeWithTwoSounds) {
    Build(3);
    t.Step();
    // The end of a level freezes or slows the game; the celebration must go on regardless.
    runtime().time().SetTimeScale(0.0f);
    const double start = runtime().time().unscaledTime();
    channels.gameEnded->RaiseEvent(GameEndedStatus::PASSED);

    EXPECT_TRUE(fireworks->_fireworksShown);
    EXPECT_TRUE(effects[0]->activeSelf()) << "the first effect fires at once";
    EXPECT_FALSE(effects[1]->activeSelf());
    ASSERT_EQ(sounds.names, std::vector<std::string>{"Fireworks"});

    const auto activations = WatchActivations(start, 1.5f);
    const double frame = t.loop().frameSeconds();
    // Effect i is due at i x 0.3 s; for the third that is 0.6 s, with up to two frames of lateness
    // accepted.
    const double expected[] = {0.0, 0.3, 0.6};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(activations[i].has_value());
        EXPECT_GE(*activations[i], expected[i] - 1e-6);
        EXPECT_LE(*activations[i], expected[i] + 2.0 * frame);
    }
    // The list is checked first because index 1 of realTimes is read next.
    ASSERT_EQ(sounds.names, (std::vector<std::string>{"Fireworks", "Fireworks"}));
    const double second = sounds.realTimes[1] - start;
    EXPECT_GE(second, 1.2 - 1e-6);
    EXPECT_LE(second, 1.2 + 4.0 * frame);
}

TEST_F(WinFireworksControllerTest, OtherOutcomesAndLaterPassesDoNotFireOrRestart) {
    Build(2);
    for (GameEndedStatus status : {GameEndedStatus::FAILED, GameEndedStatus::FAILED_TIME_IS_UP,
                                   GameEndedStatus::FAILED_UNDELIVERED, GameEndedStatus::FAILED_VEHICLE_DESTROYED,
                                   GameEndedStatus::FAILED_VEHICLE_BUSTED})
        channels.gameEnded->RaiseEvent(status);
    t.StepSeconds(1.0f);
    EXPECT_FALSE(fireworks->_fireworksShown);
    EXPECT_FALSE(effects[0]->activeSelf());
    EXPECT_TRUE(sounds.names.empty());

    channels.gameEnded->RaiseEvent(GameEndedStatus::PASSED);
    t.StepSeconds(1.0f);
    ASSERT_EQ(sounds.names.size(), 2u);
    // Switching the first effect off by hand makes a restart visible, because firing again would
    // turn it back on.
    effects[0]->SetActive(false);
    channels.gameEnded->RaiseEvent(GameEndedStatus::PASSED);
    t.StepSeconds(1.0f);
    EXPECT_EQ(sounds.names.size(), 2u);
    EXPECT_FALSE(effects[0]->activeSelf()) << "a second pass restarted the fireworks";
}

TEST_F(WinFireworksControllerTest, ListensOnlyWhileEnabled) {
    Build(1);
    fireworks->SetEnabled(false);
    channels.gameEnded->RaiseEvent(GameEndedStatus::PASSED);
    t.StepSeconds(0.5f);
    EXPECT_FALSE(effects[0]->activeSelf());

    fireworks->SetEnabled(true);
    channels.gameEnded->RaiseEvent(GameEndedStatus::PASSED);
    // No frame is stepped between the event and this check: the first effect must come on inside
    // RaiseEvent itself.
    EXPECT_TRUE(effects[0]->activeSelf());
}

TEST_F(WinFireworksControllerTest, WithoutSoundOrEffectsTheSequenceStillRuns) {
    ObjectSounds::Disconnect(&sounds);
    // With no effects built, the null entry added below is the whole list, so the sequence has to
    // step over it without logging an error.
    Build(0);
    fireworks->fireworkObjects.emplace_back(nullptr);
    ASSERT_TRUE(fireworks->isActiveAndEnabled());
    channels.gameEnded->RaiseEvent(GameEndedStatus::PASSED);
    t.StepSeconds(1.0f);
    EXPECT_TRUE(fireworks->_fireworksShown);
    EXPECT_TRUE(sounds.names.empty());
    EXPECT_EQ(t.log().Count(Engine::LogLevel::Error), 0) << t.Errors();
}

}  // namespace
}  // namespace Tamberlo::Testing
