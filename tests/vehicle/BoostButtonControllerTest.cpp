/*
 * Tests the boost tank through the channels it listens to: the game state starts or resets it,
 * flips and nitro refill it, and a held button drains it. The fixture puts the tank and the
 * steering button on one object and records the presses and releases that the button announces.
 * The tank works with a target level, a current level and a fill image, and moves the current
 * level towards the target over several frames. Checks of the level therefore follow some stepped
 * time, while checks of a request can follow the event directly.
 */
#include "vehicle/BoostButtonController.h"

#include <gtest/gtest.h>

#include "core/EvolutionChannel.h"
#include "core/GameChannels.h"
#include "core/GameController.h"
#include "core/GameSettings.h"
#include "core/GameStateChannel.h"
#include "core/ItemCollectChannel.h"
#include "core/LevelTask.h"
#include "core/LevelTasksController.h"
#include "core/VehicleSteeringChannel.h"
#include "engine/ui/Image.h"
#include "support/TestRuntime.h"
#include "vehicle/VehicleController.h"
#include "vehicle/VehicleSteeringButton.h"
#include "vehicle/VehicleTestRig.h"

namespace Tamberlo::Testing {
namespace {

// The boost button with its tank, and a stand-in game: a registered game controller (never started)
// whose vehicle drains boostDecrementSpeed and whose tasks may hold a police chase.
class BoostButtonControllerTest : public ::testing::Test {
protected:
    // Comes first because the channels are created in this runtime's assets, and members are
    // initialised in the order of declaration.
    TestRuntime t;
    GameChannels channels = GameChannels::CreateIn(t.runtime().assets());
    SteeringRecorder announced;
    LevelTask chase;
    GameController* game = nullptr;
    VehicleController* vehicle = nullptr;
    LevelTasksController* tasks = nullptr;
    BoostButtonController* tank = nullptr;
    VehicleSteeringButton* button = nullptr;
    Engine::Image* fill = nullptr;

    void SetUp() override {
        Engine::GameObject& stage = t.CreateObject("Game");
        // The stage stays inactive for good, so its components only hold data and do not run their
        // own game logic.
        stage.SetActive(false);
        game = &stage.AddComponent<GameController>();
        tasks = &stage.AddComponent<LevelTasksController>();
        vehicle = &stage.AddComponent<VehicleController>();
        vehicle->boostDecrementSpeed = 0.5f;
        game->currentVehicleController = vehicle;
        game->_tasksController = tasks;
        // Static, so it outlives the fixture; TearDown resets it before the stage object goes
        // away.
        GameController::Instance = game;
        chase.taskType = LevelTaskType::TASK_POLICE_CHASE;
        channels.vehicleSteering->ButtonPressed.Add(&announced, &SteeringRecorder::Pressed);
        channels.vehicleSteering->ButtonReleased.Add(&announced, &SteeringRecorder::Released);

        Engine::GameObject& go = t.CreateObject("Boost");
        go.SetActive(false);
        fill = &go.AddComponent<Engine::Image>();
        // Starts full on purpose, so that a fill of 0 in the first test shows that the tank
        // emptied the image itself.
        fill->SetFillAmount(1.0f);
        tank = &go.AddComponent<BoostButtonController>();
        tank->boostFillImage = fill;
        tank->_gameStateChannel = channels.gameState;
        tank->_evolutionChannel = channels.evolution;
        tank->_itemCollectChannel = channels.itemCollect;
        button = &go.AddComponent<VehicleSteeringButton>();
        button->buttonType = VehicleButtonType::BOOST;
        button->_vehicleSteeringChannel = channels.vehicleSteering;
        go.SetActive(true);
        // One frame lets the tank and the button start before a test raises events.
        t.Step();
    }
    void TearDown() override {
        // The channels hold the recorder's address, so it is removed while both still exist.
        channels.vehicleSteering->ButtonPressed.Remove(&announced, &SteeringRecorder::Pressed);
        channels.vehicleSteering->ButtonReleased.Remove(&announced, &SteeringRecorder::Released);
        GameController::Instance = nullptr;
    }
    // The previous state separates a fresh start from a resume, for which the caller passes
    // STATE_PAUSED.
    void Play(GameState previous = GameState::STATE_BEFORE_PLAY) {
        channels.gameState->RaiseEvent(GameState::STATE_PLAY, previous);
    }
    // Sets target, level and image together. If only the level were changed, it would no longer
    // agree with the target and the picture.
    void Fill(float level) {
        tank->_boostTankRefillLevel = level;
        tank->boostTankLevel = level;
        fill->SetFillAmount(level);
    }
};

TEST_F(BoostButtonControllerTest, StartsEmptyAndFillsWithinAFewFramesOncePlayStarts) {
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.0f);
    EXPECT_FLOAT_EQ(tank->boostTankLevel, 0.0f);
    Play();
    EXPECT_FLOAT_EQ(tank->boostDecrementSpeed, 0.5f);
    t.Step(6);
    EXPECT_GT(tank->boostTankLevel, 0.99f);
    EXPECT_FLOAT_EQ(fill->fillAmount(), tank->boostTankLevel);
    EXPECT_FALSE(tank->_doRefill);
    // Other states leave the tank alone.
    channels.gameState->RaiseEvent(GameState::STATE_PAUSED, GameState::STATE_PLAY);
    // Set after the pause event, so the check below covers the change to STATE_ENDED: a refill or
    // reset would move the level away from 0.4.
    Fill(0.4f);
    channels.gameState->RaiseEvent(GameState::STATE_ENDED, GameState::STATE_PAUSED);
    t.Step(3);
    EXPECT_FLOAT_EQ(tank->boostTankLevel, 0.4f);
}

TEST_F(BoostButtonControllerTest, TheDrainEmptiesTheTankAndThenReleasesTheBoost) {
    struct Case {
        float drain;
        float seconds;
    } cases[] = {{1.0f, 1.0f}, {0.5f, 2.0f}};
    for (const Case& c : cases) {
        vehicle->boostDecrementSpeed = c.drain;
        Play();
        // Gives the refill time to finish; in the second round it also brings the tank back from
        // empty.
        t.StepSeconds(0.2f);
        ASSERT_GT(tank->boostTankLevel, 0.99f);
        announced.events.clear();
        button->ButtonPressed();
        ASSERT_TRUE(tank->IsBoostPressed());
        t.StepSeconds(c.seconds * 0.5f);
        // Half of the case's time drains half the tank: 1.0 for 0.5 s, or 0.5 for 1 s.
        EXPECT_NEAR(tank->boostTankLevel, 0.5f, 0.02f) << c.drain;
        // Stops 0.05 s before the tank should run dry, and the next step ends 0.05 s after it,
        // which pins down the moment of release.
        t.StepSeconds(c.seconds * 0.5f - 0.05f);
        EXPECT_TRUE(tank->IsBoostPressed()) << c.drain;
        t.StepSeconds(0.1f);
        EXPECT_FLOAT_EQ(tank->boostTankLevel, 0.0f);
        EXPECT_FALSE(tank->IsBoostPressed()) << c.drain;
        EXPECT_FALSE(button->pressed);
        // One press and one release: running dry must announce the release itself, without the
        // finger being lifted, and only once.
        const std::vector<std::pair<VehicleButtonType, bool>> expected{{VehicleButtonType::BOOST, true},
                                                                       {VehicleButtonType::BOOST, false}};
        EXPECT_EQ(announced.events, expected) << c.drain;
        // Lifting the finger afterwards announces a second, harmless release.
        button->ButtonReleased();
        EXPECT_EQ(announced.events.size(), 3u);
    }
}

TEST_F(BoostButtonControllerTest, FlipsRefillByTheBonusUpToAFullTank) {
    // The targets in the table are worked out from this bonus, so a changed constant stops the
    // test here.
    ASSERT_FLOAT_EQ(GameSettings::BOOST_TANK_BONUS_REFILL, 0.2f);
    struct Case {
        float level;
        int flips;
        float target;
    } cases[] = {{0.3f, 2, 0.7f}, {0.1f, 1, 0.3f}, {0.8f, 2, 1.0f}};
    // Each flip adds 0.2 to the level: 0.3 with two flips gives 0.7, 0.1 with one gives 0.3, and
    // 0.8 with two would give 1.2 but is capped at 1.0.
    for (const Case& c : cases) {
        Fill(c.level);
        // Odd counts go out as front flips and even ones as back flips, so the table covers both
        // types.
        channels.evolution->RaiseEvent(
            c.flips, c.flips % 2 ? EvolutionType::EVO_FRONTFLIP : EvolutionType::EVO_BACKFLIP);
        EXPECT_NEAR(tank->_boostTankRefillLevel, c.target, 1e-5f) << c.level;
        EXPECT_TRUE(tank->_doRefill);
        t.StepSeconds(0.2f);
        EXPECT_NEAR(tank->boostTankLevel, c.target, 0.011f) << c.level;
        EXPECT_FALSE(tank->_doRefill);
    }
}

TEST_F(BoostButtonControllerTest, NitroRefillsAndOtherItemsDoNot) {
    // The tank is still empty here, so a refill by either item would show as a level above 0.
    channels.itemCollect->RaiseEvent(1, CollectableType::COIN);
    channels.itemCollect->RaiseEvent(1, CollectableType::EPISODE_ITEM);
    t.StepSeconds(0.2f);
    EXPECT_FLOAT_EQ(tank->boostTankLevel, 0.0f);
    channels.itemCollect->RaiseEvent(1, CollectableType::NITRO_ITEM);
    t.StepSeconds(0.2f);
    EXPECT_GT(tank->boostTankLevel, 0.99f);
}

TEST_F(BoostButtonControllerTest, APoliceChaseStartsAndResumesWithAnEmptyTank) {
    tasks->_policeChaseTask = &chase;
    Play();
    t.StepSeconds(0.2f);
    EXPECT_FLOAT_EQ(tank->boostTankLevel, 0.0f);
    // During a chase the tank is not locked: nitro still fills it, which also gives the resume
    // below something to empty.
    channels.itemCollect->RaiseEvent(1, CollectableType::NITRO_ITEM);
    t.StepSeconds(0.2f);
    ASSERT_GT(tank->boostTankLevel, 0.99f);
    // Resuming during a chase empties the level and the image at once; no frame is stepped before
    // the checks.
    Play(GameState::STATE_PAUSED);
    EXPECT_FLOAT_EQ(tank->boostTankLevel, 0.0f);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.0f);

    // With the chase gone, the same resume event fills the tank, so the difference comes from the
    // task alone.
    tasks->_policeChaseTask = nullptr;
    Play(GameState::STATE_PAUSED);
    t.StepSeconds(0.2f);
    EXPECT_GT(tank->boostTankLevel, 0.99f);
}

TEST_F(BoostButtonControllerTest, ADisabledTankHearsNothing) {
    tank->SetEnabled(false);
    Play();
    channels.itemCollect->RaiseEvent(1, CollectableType::NITRO_ITEM);
    channels.evolution->RaiseEvent(3, EvolutionType::EVO_BACKFLIP);
    // Read straight after the events, because a refill request sets this flag at once, as the last
    // check here shows.
    EXPECT_FALSE(tank->_doRefill);
    tank->SetEnabled(true);
    channels.itemCollect->RaiseEvent(1, CollectableType::NITRO_ITEM);
    EXPECT_TRUE(tank->_doRefill);
}

}  // namespace
}  // namespace Tamberlo::Testing
