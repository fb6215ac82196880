/*
 * Drives engine sounds through the same routes as the game and checks whether the audio source
 * plays and at what pitch. InitGameParameters on the vehicle asks for a delayed start,
 * PlayEngineSound asks the controller directly, and button events on the steering channel change
 * the pitch target that the source then eases towards. The sound switch has two parts, a stored
 * setting and an event on the audio state channel, and several tests depend on using both or just
 * the setting. Game time advances only through the runtime's step calls, so a check straight after
 * a call sees its immediate effect.
 */
#include "vehicle/effects/VehicleAudioController.h"

#include <gtest/gtest.h>

#include "vehicle/effects/VehicleEffectsRig.h"

namespace Tamberlo::Testing {
namespace {

class VehicleAudioControllerTest : public VehicleEffectsRig {
protected:
    // Plain pointers into a vehicle that the scene owns; they dangle once its game object is
    // destroyed.
    struct Engine_ {
        VehicleController* vehicle = nullptr;
        VehicleAudioController* audio = nullptr;
        Engine::AudioSource* source = nullptr;
    };

    // Builds vehicle 0 and leaves source null when the controller is absent, so a test can assert
    // on source alone before using the rest.
    Engine_ Pickup() {
        Engine_ e;
        e.vehicle = &Place(0);
        e.audio = e.vehicle->GetComponent<VehicleAudioController>();
        e.source = e.audio ? e.audio->_audioSource : nullptr;
        return e;
    }
};

TEST_F(VehicleAudioControllerTest, EveryVehicleCarriesALoopingEngineWiredToTheSoundSwitch) {
    for (std::size_t i = 0; i < vehicles.size(); ++i) {
        SCOPED_TRACE(vehicles[i]->vehicleName);
        VehicleController& v = Place(static_cast<int>(i));
        auto* audio = v.GetComponent<VehicleAudioController>();
        ASSERT_NE(audio, nullptr);
        EXPECT_EQ(v._vehicleAudioController, audio);
        EXPECT_EQ(audio->_audioStateChannel, channels.audioState);
        ASSERT_NE(audio->_audioSource, nullptr);
        EXPECT_EQ(audio->_audioSource, v.GetComponent<Engine::AudioSource>());
        EXPECT_EQ(audio->_audioSource->clip(), SoundBank::Find(t.runtime().assets(), SoundBank::kEngineLoop));
        EXPECT_TRUE(audio->_audioSource->loop());
        EXPECT_FALSE(audio->_audioSource->isPlaying()) << "no engine before play starts";
        // Vehicles are placed at the same spot, so each one goes before the next is built.
        t.runtime().DestroyImmediate(v.gameObject());
    }
}

TEST_F(VehicleAudioControllerTest, PlayStartsTheEngineHalfASecondOfGameTimeLater) {
    Engine_ e = Pickup();
    ASSERT_NE(e.source, nullptr);
    t.Step();
    e.vehicle->InitGameParameters();
    // 0.4 s falls short of the half second; the further 0.15 s brings the total to 0.55 s, just
    // past it.
    t.StepSeconds(0.4f);
    EXPECT_FALSE(e.source->isPlaying());
    t.StepSeconds(0.15f);
    EXPECT_TRUE(e.source->isPlaying());
}

TEST_F(VehicleAudioControllerTest, TheStartWaitsWhileTimeIsFrozen) {
    Engine_ e = Pickup();
    ASSERT_NE(e.source, nullptr);
    e.vehicle->InitGameParameters();
    // With a time scale of zero the following two seconds of frames add no game time, although
    // they last four times the wait. The 0.6 s after unfreezing then covers the whole half second.
    t.time().SetTimeScale(0.0f);
    t.StepSeconds(2.0f);
    EXPECT_FALSE(e.source->isPlaying());
    t.time().SetTimeScale(1.0f);
    t.StepSeconds(0.6f);
    EXPECT_TRUE(e.source->isPlaying());
}

TEST_F(VehicleAudioControllerTest, ADelayOfZeroOrLessPlaysAtOnce) {
    for (float delay : {0.0f, -1.0f}) {
        SCOPED_TRACE(delay);
        Engine_ e = Pickup();
        ASSERT_NE(e.source, nullptr);
        e.audio->PlayEngineSound(delay);
        // No frame runs between the request and this check, so the start has to happen inside the
        // call rather than in a later update.
        EXPECT_TRUE(e.source->isPlaying());
        t.runtime().DestroyImmediate(e.vehicle->gameObject());
    }
}

TEST_F(VehicleAudioControllerTest, WithTheSoundOffNothingStartsAndSwitchingOffDuringTheWaitKeepsItSilent) {
    Engine_ e = Pickup();
    ASSERT_NE(e.source, nullptr);
    SwitchSound(false);
    // This request has to wait and the next has no delay, so both ways of starting are tried with
    // the sound off. The second that follows outlasts the wait.
    e.vehicle->InitGameParameters();
    e.audio->PlayEngineSound(0.0f);
    t.StepSeconds(1.0f);
    EXPECT_FALSE(e.source->isPlaying());

    Engine_ other = Pickup();
    GameSettings::SetSoundEnabled(true);
    // The sound is on when the request is made and off before the half second ends. The setting is
    // changed without raising the channel, so the engine stays silent only if the setting is read
    // again when the wait is over.
    other.audio->PlayEngineSound(0.5f);
    GameSettings::SetSoundEnabled(false);
    t.StepSeconds(1.0f);
    EXPECT_FALSE(other.source->isPlaying());
}

// The pitch targets the vehicle asks for from the driving buttons, heard with the sound on, dropped
// with it off.
TEST_F(VehicleAudioControllerTest, PitchRequestsFollowTheButtonsOnlyWhileTheSoundIsOn) {
    // The buttons are raised in order on one vehicle, and target is the pitch wanted after the
    // last event. Releasing boost gives 1.0 even though the pedal is still held, while releasing
    // the back pedal with the front one held keeps 1.5.
    struct Case {
        const char* what;
        std::vector<std::pair<VehicleButtonType, bool>> buttons;
        float target;
    } cases[] = {
        {"front pedal", {{VehicleButtonType::FRONT, true}}, 1.5f},
        {"back pedal", {{VehicleButtonType::BACK, true}}, 1.5f},
        {"boost", {{VehicleButtonType::BOOST, true}}, 2.0f},
        {"boost released over a held pedal",
         {{VehicleButtonType::FRONT, true}, {VehicleButtonType::BOOST, true}, {VehicleButtonType::BOOST, false}},
         1.0f},
        {"back pedal tapped while the front is held",
         {{VehicleButtonType::FRONT, true}, {VehicleButtonType::BACK, true}, {VehicleButtonType::BACK, false}},
         1.5f},
    };
    for (bool soundOn : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (soundOn ? ", sound on" : ", sound off"));
            Engine_ e = Pickup();
            ASSERT_NE(e.source, nullptr);
            e.vehicle->InitGameParameters();
            // Gets past the start delay, so the engine is already running when the switch and the
            // buttons act on it.
            t.StepSeconds(0.6f);
            SwitchSound(soundOn);
            for (const auto& [button, pressed] : c.buttons) channels.vehicleSteering->RaiseEvent(button, pressed);
            // At five per second a gap of 1.0 shrinks to less than 0.0001 in two seconds, well
            // inside the 0.001 tolerance below.
            t.StepSeconds(2.0f);
            // With the sound off the requests are dropped, so the target stays at its starting
            // 1.0.
            const float expected = soundOn ? c.target : 1.0f;
            EXPECT_FLOAT_EQ(e.audio->pitchDestinationValue, expected);
            EXPECT_NEAR(e.source->pitch(), expected, 0.001f);
            for (VehicleButtonType b : {VehicleButtonType::FRONT, VehicleButtonType::BACK, VehicleButtonType::BOOST})
                Release(b);
            t.runtime().DestroyImmediate(e.vehicle->gameObject());
            // The setting outlives the vehicle. Without this the next pickup would begin with the
            // sound off and its engine would not start.
            SwitchSound(true);
        }
    }
}

TEST_F(VehicleAudioControllerTest, ThePitchEasesTowardsItsTargetAtFivePerSecond) {
    Engine_ e = Pickup();
    ASSERT_NE(e.source, nullptr);
    e.audio->PlayEngineSound(0.0f);
    Press(VehicleButtonType::BOOST);
    float pitch = e.source->pitch();
    for (int frame = 0; frame < 10; ++frame) {
        t.Step();
        // With a frame time of 0.02 s, for example, the fraction is 0.1: a pitch of 1.0 moves to
        // 1.1, then to 1.19.
        const float fraction = t.time().deltaTime() * 5.0f;
        const float expected = pitch + (2.0f - pitch) * fraction;
        EXPECT_NEAR(e.source->pitch(), expected, 1e-5f) << frame;
        // The next expectation starts from the measured pitch, so rounding does not build up over
        // the ten frames.
        pitch = e.source->pitch();
    }
    EXPECT_GT(pitch, 1.5f);
    EXPECT_LT(pitch, 2.0f);
}

// Switching on resumes the stored target and does not work it out again from the buttons held at
// that moment.
TEST_F(VehicleAudioControllerTest, SwitchingTheSoundBackOnPlaysAtThePitchItHadUntilTheNextRequest) {
    Engine_ e = Pickup();
    ASSERT_NE(e.source, nullptr);
    e.vehicle->InitGameParameters();
    t.StepSeconds(0.6f);
    Press(VehicleButtonType::FRONT);
    t.StepSeconds(3.0f);
    ASSERT_NEAR(e.source->pitch(), 1.5f, 0.001f);

    SwitchSound(false);
    EXPECT_FALSE(e.source->isPlaying());
    Press(VehicleButtonType::BOOST);  // asks for 2.0, dropped
    t.StepSeconds(1.0f);
    SwitchSound(true);
    EXPECT_TRUE(e.source->isPlaying());
    // Gives the pitch a second to drift, which would show if the dropped boost request had been
    // kept for later.
    t.StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(e.audio->pitchDestinationValue, 1.5f);
    EXPECT_NEAR(e.source->pitch(), 1.5f, 0.001f);

    Release(VehicleButtonType::BOOST);  // the next request: 1.0
    t.StepSeconds(2.0f);
    EXPECT_NEAR(e.source->pitch(), 1.0f, 0.001f);
}

// The channel event carries no value, so a listener cannot tell which switch was flipped. The
// controller therefore needs its own record of whether an engine was requested.
TEST_F(VehicleAudioControllerTest, TheSwitchNeverStartsAnEngineThatPlayHasNotAskedFor) {
    Engine_ e = Pickup();
    ASSERT_NE(e.source, nullptr);
    SwitchSound(false);
    SwitchSound(true);
    channels.audioState->RaiseEvent();  // the music switch uses the same channel
    EXPECT_FALSE(e.source->isPlaying());
    EXPECT_FALSE(e.audio->engineRequested());

    e.audio->PlayEngineSound(0.0f);
    channels.audioState->RaiseEvent();
    EXPECT_TRUE(e.source->isPlaying());
}

TEST_F(VehicleAudioControllerTest, ADisabledControllerNoLongerHearsTheSwitch) {
    Engine_ e = Pickup();
    ASSERT_NE(e.source, nullptr);
    e.audio->PlayEngineSound(0.0f);
    // Disabling cuts the controller off from the channel but leaves the source playing, which is
    // why the engine is still heard after the switch goes off.
    e.audio->SetEnabled(false);
    SwitchSound(false);
    EXPECT_TRUE(e.source->isPlaying());
    e.audio->SetEnabled(true);
    // The setting is already off from before; the call matters for its event, raised now that the
    // controller is enabled again.
    SwitchSound(false);
    EXPECT_FALSE(e.source->isPlaying());
}

}  // namespace
}  // namespace Tamberlo::Testing
