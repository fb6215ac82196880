/*
 * Checks the damage reporter from three sides: the impact force as plain arithmetic, a box dropped
 * onto a hazard under real physics, and the move of the hazard under a spawner's anchor on
 * activation. The physics and anchor cases build a fresh TestRuntime per loop pass, so objects do
 * not carry over from case to case. The static GameSpawner::Instance does outlive a runtime, which
 * is why the anchor test resets it by hand.
 */
#include "vehicle/VehicleDamageReporter.h"

#include <gtest/gtest.h>

#include "core/GameChannels.h"
#include "core/VehicleDamageChannel.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Contact2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "level/GameSpawner.h"
#include "support/TestRuntime.h"

namespace Tamberlo::Testing {
namespace {

struct DamageRecorder {
    std::vector<float> forces;
    void Damaged(float force) { forces.push_back(force); }
};

TEST(VehicleDamageReporterTest, ImpactForceIsTheImpulseSumOverTheStep) {
    Engine::Contact2D contact;
    contact.contacts.resize(2);
    contact.contacts[0].normalImpulse = 1.5f;
    contact.contacts[1].normalImpulse = 2.5f;
    // The impulses add up to 1.5 + 2.5 = 4, and 4 / 0.02 = 200; halving the step doubles the
    // force. A zero step and a contact without points both yield 0 instead of a division result.
    EXPECT_FLOAT_EQ(VehicleDamageReporter::GetImpactForce(contact, 0.02f), 200.0f);
    EXPECT_FLOAT_EQ(VehicleDamageReporter::GetImpactForce(contact, 0.01f), 400.0f);
    EXPECT_FLOAT_EQ(VehicleDamageReporter::GetImpactForce(contact, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(VehicleDamageReporter::GetImpactForce(Engine::Contact2D{}, 0.02f), 0.0f);
}

TEST(VehicleDamageReporterTest, ReportsOnlyHitsByTheVehicle) {
    struct Case {
        const char* tag;
        bool reported;
    } cases[] = {{"Vehicle", true}, {"Enemy", false}, {"Untagged", false}};
    for (const Case& c : cases) {
        TestRuntime t;
        const GameChannels channels = GameChannels::CreateIn(t.runtime().assets());
        DamageRecorder recorder;
        channels.vehicleDamage->VehicleDamaged.Add(&recorder, &DamageRecorder::Damaged);
        Engine::GameObject& hazard = t.CreateObject("Hazard");
        hazard.AddComponent<Engine::BoxCollider2D>().SetSize({10.0f, 1.0f});
        hazard.AddComponent<VehicleDamageReporter>()._vehicleDamageChannel = channels.vehicleDamage;
        Engine::GameObject& box = t.CreateObject("Box");
        box.SetTag(c.tag);
        // The hazard is 1 high and centred on the origin, so its top lies at 0.5 and the box has
        // room to gain speed.
        box.transform().SetPosition({0.0f, 3.0f, 0.0f});
        box.AddComponent<Engine::Rigidbody2D>().SetMass(2.0f);
        box.AddComponent<Engine::BoxCollider2D>();
        t.StepSeconds(1.5f);
        if (c.reported) {
            ASSERT_EQ(recorder.forces.size(), 1u) << c.tag;
            // About 2 kg stopped from some 6 m/s within one 0.02 s step.
            EXPECT_GT(recorder.forces[0], 100.0f);
            // 2 kg * 6 m/s / 0.02 s is about 600, well inside both bounds.
            EXPECT_LT(recorder.forces[0], 2000.0f);
        } else {
            EXPECT_TRUE(recorder.forces.empty()) << c.tag;
        }
        // The channel holds a pointer to the recorder, which ends with this loop pass.
        channels.vehicleDamage->VehicleDamaged.Remove(&recorder, &DamageRecorder::Damaged);
    }
}

TEST(VehicleDamageReporterTest, MovesUnderTheRouteAnchorWhenASpawnerExists) {
    struct Case {
        bool attachToParent;
        bool spawner;
        bool moved;
    } cases[] = {{true, true, true}, {false, true, false}, {true, false, false}};
    for (const Case& c : cases) {
        TestRuntime t;
        Engine::GameObject& stage = t.CreateObject("Stage");
        stage.SetActive(false);
        auto& spawner = stage.AddComponent<GameSpawner>();
        Engine::GameObject& anchor = t.CreateObject("Anchor_L01");
        anchor.transform().SetPosition({5.0f, 1.0f, 0.0f});
        spawner._anchorLayer01 = &anchor.transform();
        if (c.spawner)
            GameSpawner::Instance = &spawner;
        Engine::GameObject& hazard = t.CreateObject("Hazard");
        hazard.transform().SetPosition({2.0f, 3.0f, 0.0f});
        // Kept inactive until attachToParent is set, so that activation sees the value of the
        // case.
        hazard.SetActive(false);
        hazard.AddComponent<VehicleDamageReporter>().attachToParent = c.attachToParent;
        hazard.SetActive(true);
        t.Step();
        EXPECT_EQ(hazard.transform().parent() == &anchor.transform(), c.moved);
        // The world position must survive the change of parent: under the anchor at (5, 1) the
        // local offset becomes (-3, 2).
        EXPECT_EQ(hazard.transform().position(), glm::vec3(2.0f, 3.0f, 0.0f));
        // The spawner dies with this pass's runtime, and the third case needs to start without an
        // instance.
        GameSpawner::Instance = nullptr;
    }
}

}  // namespace
}  // namespace Tamberlo::Testing
