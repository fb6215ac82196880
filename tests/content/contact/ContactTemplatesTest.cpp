/*
 * Spawns the contact prefabs in a running physics scene, sends tagged bodies at them and checks
 * the visible outcome: body type, parent, rotation, material, sounds or raised channels. Set-up
 * registers the templates with the rig's runtime and channels, and that must come before a test
 * loads a prefab by path. A test then places a prefab, starts a moving body beside it and steps
 * the game. Nothing moves between steps, so each start distance, speed and stepped time is chosen
 * together. Tests that reuse one scene for several cases place each case at a new x, so that an
 * earlier one cannot interfere.
 */
#include "content/contact/ContactTemplates.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/VoidEventChannel.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "objects/contact/ContactTestRig.h"
#include "objects/contact/EnableOnCollisionController.h"
#include "objects/contact/FallingBridgeController.h"
#include "objects/contact/RocketController.h"

namespace Tamberlo::Testing {
namespace {

// Notes the game time of every trigger entry of the object it is on.
class EntryClock : public Engine::Behaviour {
public:
    // Kept in the order of entry, so front() is the body's first contact with a trigger.
    std::vector<double> entries;
    // Which trigger was entered is not recorded. A test using this must let the body meet the
    // trigger it measures before any other.
    void OnTriggerEnter(Engine::Collider2D&) override { entries.push_back(time().time()); }
};

// Counts the raises of one channel.
struct RaiseCounter {
    // Set back to zero by the test before each drive, so the number belongs to one case only.
    int raises = 0;
    void Raised() { ++raises; }
};

class ContactTemplatesTest : public ContactTestRig {
protected:
    // The rig is set up first, so that the templates are registered with a rig that is ready.
    void SetUp() override {
        ContactTestRig::SetUp();
        ContactTemplates::Register(runtime(), channels);
    }

    // The EXPECT form is needed here because a fatal assertion returns void, which a function
    // returning a reference cannot do. The object is moved before the next step, so physics never
    // simulates it at the place where it was instantiated.
    Engine::GameObject& Place(const char* path, glm::vec2 at) {
        const Engine::Prefab* prefab = runtime().resources().Load(path);
        EXPECT_NE(prefab, nullptr) << path;
        Engine::GameObject& root = runtime().Instantiate(*prefab);
        root.transform().SetPosition({at, 0.0f});
        return root;
    }

    // The index runs from 0 to kBridgePlankCount - 1. The child's name comes from the template's
    // own naming function, so the lookup follows a change of naming.
    Engine::Rigidbody2D& Plank(Engine::GameObject& bridge, int index) {
        Engine::Transform* plank = bridge.transform().Find(ContactTemplates::PlankName(index));
        EXPECT_NE(plank, nullptr) << index;
        return *plank->gameObject().GetComponent<Engine::Rigidbody2D>();
    }

    /// Steps frame by frame for `seconds`, noting the game time at which each plank first is dynamic.
    std::vector<std::optional<double>> PlankDropTimes(Engine::GameObject& bridge, float seconds) {
        // An entry stays empty when its plank never turned dynamic, which is how the caller tells
        // a standing plank from a fallen one.
        std::vector<std::optional<double>> drops(ContactTemplates::kBridgePlankCount);
        const double end = t.time().time() + seconds;
        while (t.time().time() < end) {
            t.Step();
            // Planks are looked at after the step, so a noted time can lie up to one frame after
            // the exact delay. The check for an empty entry keeps the first sighting from being
            // overwritten on later frames.
            for (int i = 0; i < ContactTemplates::kBridgePlankCount; ++i)
                if (!drops[static_cast<std::size_t>(i)] &&
                    Plank(bridge, i).bodyType() == Engine::RigidbodyType2D::Dynamic)
                    drops[static_cast<std::size_t>(i)] = t.time().time();
        }
        return drops;
    }

    /// A body above the deck (not touching it) that reaches the bridge's entry from the left.
    Engine::GameObject& Rider(const char* tag, float startX) {
        // At 10 units per second, each unit of difference in startX shifts the entry by 0.1 s.
        Engine::GameObject& rider = Mover(tag, {startX, 0.8f}, {10.0f, 0.0f});
        rider.AddComponent<EntryClock>();
        return rider;
    }
};

TEST_F(ContactTemplatesTest, EveryTemplateIsRegisteredAndBuildsWithoutComplaint) {
    const char* paths[] = {ContactTemplates::kFallingBridgePath,      ContactTemplates::kFallingRockPath,
                           ContactTemplates::kLooseLogPath,           ContactTemplates::kBlockerPath,
                           ContactTemplates::kLeverPath,              ContactTemplates::kIceSheetPath,
                           ContactTemplates::kRocketPath,             ContactTemplates::kBoostTutorialZonePath,
                           ContactTemplates::kBackFlipTutorialZonePath, ContactTemplates::kFrontFlipTutorialZonePath,
                           ContactTemplates::kSheepPath,              ContactTemplates::kGeyserPath,
                           ContactTemplates::kTumbleweedPath,         ContactTemplates::kRandomSceneryPath};
    // Raised by 40 before each use, so the first prefab stands at x = 40 and the others follow far
    // enough apart not to touch.
    float x = 0.0f;
    for (const char* path : paths) {
        SCOPED_TRACE(path);
        Engine::GameObject& root = Place(path, {x += 40.0f, 0.0f});
        EXPECT_EQ(root.layer(), Engine::LayerMask::Layer01);
    }
    // Building alone would not show complaints from code that runs in later frames, so the log is
    // read after a second of play.
    t.StepSeconds(1.0f);
    EXPECT_EQ(t.log().Count(Engine::LogLevel::Error), 0) << t.Errors();
    EXPECT_EQ(t.log().Count(Engine::LogLevel::Warning), 0);
}

TEST_F(ContactTemplatesTest, TheBridgeDropsItsFourPlanksAtTheirTimesAfterTheVehicleEnters) {
    Engine::GameObject& bridge = Place(ContactTemplates::kFallingBridgePath, {0.0f, 0.0f});
    // The table of expected times below has four entries, so another plank count must stop the
    // test here.
    ASSERT_EQ(ContactTemplates::kBridgePlankCount, 4);
    Engine::GameObject& rider = Rider("Vehicle", -7.0f);
    // A second vehicle collider entering 0.1 s later starts another sequence, which moves nothing.
    Engine::GameObject& follower = Rider("Vehicle", -8.0f);
    // The last drop is due 1.3 s after entry, which leaves 1.2 s of the 2.5 s for the rider to
    // arrive.
    const auto drops = PlankDropTimes(bridge, 2.5f);

    const auto& firstEntries = rider.GetComponent<EntryClock>()->entries;
    const auto& secondEntries = follower.GetComponent<EntryClock>()->entries;
    ASSERT_FALSE(firstEntries.empty());
    ASSERT_FALSE(secondEntries.empty());
    // Starting one unit behind at 10 units per second gives 0.1 s. The tolerance is a little more
    // than one frame of about 0.017 s.
    EXPECT_NEAR(secondEntries.front() - firstEntries.front(), 0.1, 0.02);
    const double frame = 1.0 / 60.0;
    const double expected[] = {0.7, 0.9, 1.1, 1.3};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(drops[static_cast<std::size_t>(i)].has_value());
        const double after = *drops[static_cast<std::size_t>(i)] - firstEntries.front();
        // The window is one frame wide, for the first plank from 0.7 to about 0.717 s. Had the
        // follower's entry restarted the sequence, the drops would come about 0.1 s late and miss
        // it.
        EXPECT_GE(after, expected[i] - 1e-4);
        EXPECT_LT(after, expected[i] + frame + 1e-4);
    }
    t.StepSeconds(1.0f);
    for (int i = 0; i < 4; ++i) EXPECT_LT(Plank(bridge, i).position().y, -1.0f) << "plank " << i << " fell";
}

TEST_F(ContactTemplatesTest, TheBridgeStandsForOtherBodies) {
    Engine::GameObject& bridge = Place(ContactTemplates::kFallingBridgePath, {0.0f, 0.0f});
    // Same path and speed as the vehicle in the bridge's drop test, so the tag is what makes the
    // difference.
    Rider("Enemy", -7.0f);
    const auto drops = PlankDropTimes(bridge, 2.5f);
    for (const auto& drop : drops) EXPECT_FALSE(drop.has_value());
    EXPECT_NEAR(Plank(bridge, 0).position().y, -ContactTemplates::kBridgePlankThickness / 2.0f, 1e-4f);
}

TEST_F(ContactTemplatesTest, TutorialZonesRaiseTheirOwnChannelOncePerEntryAndOnlyDuringPlay) {
    struct Zone {
        const char* path;
        VoidEventChannel* channel;
    };
    const Zone zones[] = {{ContactTemplates::kBoostTutorialZonePath, channels.showBoostTutorial},
                          {ContactTemplates::kBackFlipTutorialZonePath, channels.showBackFlipTutorial},
                          {ContactTemplates::kFrontFlipTutorialZonePath, channels.showFrontFlipTutorial}};
    struct Case {
        GameState state;
        const char* tag;
        int raises;
    };
    const Case cases[] = {{GameState::STATE_PLAY, "Vehicle", 1},     {GameState::STATE_PAUSED, "Vehicle", 0},
                          {GameState::STATE_ENDED, "Vehicle", 0},    {GameState::STATE_BEFORE_PLAY, "Vehicle", 0},
                          {GameState::STATE_PLAY, "Enemy", 0}};
    RaiseCounter counters[3];
    // Counter i listens to the channel of zone i. The comparison of indexes in the loop below
    // depends on this pairing.
    for (int i = 0; i < 3; ++i) zones[i].channel->OnEventRaised.Add(&counters[i], &RaiseCounter::Raised);
    float x = 0.0f;
    for (int z = 0; z < 3; ++z) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(zones[z].path) + " " + ToString(c.state) + " " + c.tag);
            for (RaiseCounter& counter : counters) counter.raises = 0;
            GameController::SetGameStateValue(c.state);
            // x is raised here and read again by the drive on the next line, so both use the same
            // new place.
            Place(zones[z].path, {x += 60.0f, 0.0f});
            DriveThrough(x, c.tag, 1.0f, 3.0f);
            // All three counters are checked after each drive, so a zone wired to another zone's
            // channel fails twice: its own count is missing and a foreign one appears.
            for (int i = 0; i < 3; ++i) EXPECT_EQ(counters[i].raises, i == z ? c.raises : 0) << "channel " << i;
        }
    }
    // The counters are locals, so they must be unsubscribed before they go out of scope or the
    // channels would keep pointers to dead objects.
    for (int i = 0; i < 3; ++i) zones[i].channel->OnEventRaised.Remove(&counters[i], &RaiseCounter::Raised);
}

TEST_F(ContactTemplatesTest, ALooseLogComesLooseForTheVehicleOnlyAndLeavesItsTile) {
    struct Case {
        const char* tag;
        bool loose;
    };
    const Case cases[] = {{"Vehicle", true}, {"Enemy", false}, {"Coin", false}};
    // The parent that a loosened log is expected to move to, in place of its tile.
    Engine::Transform& anchor = SpawnerWithRouteAnchor({0.0f, 0.0f});
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        Engine::GameObject& tile = t.CreateObject("Tile");
        tile.transform().SetPosition({x += 60.0f, 0.0f, 0.0f});
        const Engine::Prefab* prefab = runtime().resources().Load(ContactTemplates::kLooseLogPath);
        Engine::GameObject& log = runtime().Instantiate(*prefab, &tile.transform());
        auto* body = log.GetComponent<Engine::Rigidbody2D>();
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->bodyType(), Engine::RigidbodyType2D::Static);
        Engine::GameObject& mover = Mover(c.tag, {x - 3.0f, 1.0f}, {8.0f, 0.0f});
        // The mover covers 2 of its 3 units of distance in this time, so it touches the log before
        // their centres meet.
        t.StepSeconds(0.25f);
        Remove(mover);
        EXPECT_EQ(body->bodyType(), c.loose ? Engine::RigidbodyType2D::Dynamic : Engine::RigidbodyType2D::Static);
        EXPECT_EQ(log.transform().parent(), c.loose ? &anchor : &tile.transform());
        EXPECT_NEAR(log.transform().position().x, x, 1e-3f) << "re-parenting keeps the world placement";
        t.StepSeconds(0.5f);
        if (c.loose) {
            EXPECT_LT(log.transform().position().y, -0.5f) << "a loose log falls";
        } else {
            // Exact equality is fair here, since a static body is not moved by the simulation.
            EXPECT_FLOAT_EQ(log.transform().position().y, 0.0f);
        }
    }
}

TEST_F(ContactTemplatesTest, AFallingRockDropsWhenTheVehiclePassesUnderneath) {
    Engine::GameObject& rock = Place(ContactTemplates::kFallingRockPath, {0.0f, 6.0f});
    auto* body = rock.GetComponent<Engine::Rigidbody2D>();
    // Half a second with nobody near shows that the rock hangs until something triggers it.
    t.StepSeconds(0.5f);
    EXPECT_EQ(body->bodyType(), Engine::RigidbodyType2D::Static);
    Mover("Vehicle", {-8.0f, 0.0f}, {10.0f, 0.0f});
    // The vehicle has travelled from -8 to -3 by now, so the rock has to come loose before the
    // vehicle is right below it.
    t.StepSeconds(0.5f);
    EXPECT_EQ(body->bodyType(), Engine::RigidbodyType2D::Dynamic);
    t.StepSeconds(0.5f);
    EXPECT_LT(rock.transform().position().y, 5.0f);
    EXPECT_NEAR(body->mass(), 60.0f, 1e-3f) << "the trigger reaching down adds no mass";
}

TEST_F(ContactTemplatesTest, TheLeverIsThrownAndItsGateOpensForTheVehicle) {
    struct Case {
        const char* tag;
        bool thrown;
    };
    const Case cases[] = {{"Vehicle", true}, {"Enemy", false}};
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        Engine::GameObject& lever = Place(ContactTemplates::kLeverPath, {x += 60.0f, 0.0f});
        Engine::Transform* handle = lever.transform().Find("Handle");
        Engine::Transform* gate = lever.transform().Find("Gate");
        ASSERT_NE(handle, nullptr);
        ASSERT_NE(gate, nullptr);
        EXPECT_NEAR(handle->localEulerAngles().z, 45.0f, 1e-3f);
        Engine::GameObject& mover = Mover(c.tag, {x - 3.0f, 1.0f}, {10.0f, 0.0f});
        t.StepSeconds(0.5f);
        Remove(mover);
        // Angles read back between 0 and 360, so 315 is -45 degrees: the handle has swung to the
        // mirror image of its resting 45.
        EXPECT_NEAR(handle->localEulerAngles().z, c.thrown ? 315.0f : 45.0f, 1e-3f);
        // An open gate is a deactivated object.
        EXPECT_EQ(gate->gameObject().activeSelf(), !c.thrown);
    }
}

TEST_F(ContactTemplatesTest, TheIceSheetLosesItsGripUnderTheVehicle) {
    Engine::GameObject& sheet = Place(ContactTemplates::kIceSheetPath, {0.0f, 0.0f});
    auto* plate = sheet.GetComponent<Engine::Collider2D>();
    EXPECT_EQ(plate->sharedMaterial(), nullptr);
    Engine::GameObject& rider = Mover("Vehicle", {0.0f, 1.0f}, {0.0f, -2.0f});
    // Gravity joins the downward speed. Even without it, one unit at 2 units per second takes 0.5
    // s, inside the 0.6 s stepped below.
    rider.GetComponent<Engine::Rigidbody2D>()->SetGravityScale(1.0f);
    t.StepSeconds(0.6f);
    ASSERT_NE(plate->sharedMaterial(), nullptr);
    EXPECT_FLOAT_EQ(plate->sharedMaterial()->friction, ContactTemplates::kIceFriction);
}

TEST_F(ContactTemplatesTest, TheRocketWaitsHiddenThenLaunchesWithItsSoundAndLeavesAtAltitude) {
    Engine::GameObject& pad = Place(ContactTemplates::kRocketPath, {0.0f, 0.0f});
    Engine::Transform* rocketNode = pad.transform().Find("Rocket");
    ASSERT_NE(rocketNode, nullptr);
    // The rocket is destroyed during the test. A Ref then turns false, where a plain pointer would
    // dangle.
    Engine::Ref<Engine::GameObject> rocket(&rocketNode->gameObject());
    t.StepSeconds(0.5f);
    EXPECT_FALSE(rocket->activeSelf());
    EXPECT_TRUE(sounds.names.empty());

    Mover("Vehicle", {-4.0f, 1.0f}, {10.0f, 0.0f});
    ASSERT_TRUE(t.StepUntil([&] { return rocket->activeSelf(); }, 60));
    // The sound is looked for one frame after the rocket becomes active, not in the same frame.
    t.Step();
    EXPECT_EQ(sounds.names, std::vector<std::string>{RocketController::kLaunchSound});
    const float startY = rocket->transform().position().y;
    t.StepSeconds(1.0f);
    EXPECT_NEAR(rocket->transform().position().y - startY, ContactTemplates::kRocketSpeedY, 0.5f);

    // Allows up to 720 frames, 12 s at 60 frames a second, for the rocket to be destroyed.
    ASSERT_TRUE(t.StepUntil([&] { return !rocket; }, 60 * 12));
    EXPECT_EQ(sounds.names.size(), 1u);
}

}  // namespace
}  // namespace Tamberlo::Testing
