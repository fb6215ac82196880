/*
 * Drives the first three catalogue vehicles over hills, through drops and into a wall, and prints
 * what happened; the tests assert nothing, so the printed lines are their result. Each run builds
 * a fresh Probe, places terrain and a vehicle, then steps the physics. Throttle goes in through
 * the steering channel, and impact forces come back through the damage channel into a ForceLog.
 */
#include <cmath>
#include <cstdio>

#include <gtest/gtest.h>

#include "content/vehicles/VehicleCatalogLoader.h"
#include "content/vehicles/VehicleTemplates.h"
#include "core/GameChannels.h"
#include "core/GameController.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Prefab.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/BoxCollider2D.h"
#include "support/TestRuntime.h"
#include "vehicle/VehicleController.h"
#include "vehicle/VehicleDamageReporter.h"
#include "vehicle/VehicleData.h"

namespace Tamberlo {
namespace {

// The runtime is declared first, so it is destroyed last and outlives the channel and vehicle
// pointers taken from its assets.
struct Probe {
    Testing::TestRuntime t;
    GameChannels ch;
    std::vector<VehicleData*> vehicles;
    Probe() {
        t.LoadScene("GameScene", [](Engine::Scene&) {});
        ch = GameChannels::CreateIn(t.runtime().assets());
        auto r = VehicleCatalogLoader::Load(t.runtime().assets());
        for (auto& p : r.problems) printf("%s\n", p.c_str());
        vehicles = r.vehicles;
        VehicleTemplates::Register(t.runtime(), ch, vehicles);
        // The game state is static and shared by all probes, which is why the destructor puts it
        // back to unknown.
        GameController::SetGameStateValue(GameState::STATE_PLAY);
    }
    ~Probe() { GameController::SetGameStateValue(GameState::STATE_UNKNOWN); }
    // Height is amp * (1 - cos), so it runs from 0 up to twice amp and is 0 at multiples of wave.
    // With amp 1.5 and wave 30, x = 0 gives 0 and x = 15 gives 3. An amp of 0 gives flat ground.
    void Hills(float amp, float wave, float x0, float x1) {
        auto& go = t.CreateObject("Ground");
        go.SetTag("Ground");
        go.SetLayer(Engine::LayerMask::Layer01);
        std::vector<glm::vec2> pts;
        for (float x = x0; x <= x1; x += 0.5f) pts.push_back({x, amp * (1.0f - std::cos(6.2831853f * x / wave))});
        go.AddComponent<Engine::EdgeCollider2D>().SetPoints(pts);
    }
};

TEST(VehicleTuningProbe, Hills) {
    const char* env = getenv("ROT");
    // Unset or negative keeps the catalogue speeds. Text that is not a number reads as 0, which
    // does count as an override.
    float rot = env ? atof(env) : -1;
    for (float amp : {1.5f, 2.0f, 2.5f, 3.0f}) {
        for (int i = 0; i < 3; ++i) {
            Probe p;
            // Applied before the prefab is instantiated. With ROT=200 the three vehicles get 200,
            // 200 and 300. The index relies on the catalogue supplying at least three.
            if (rot >= 0) p.vehicles[i]->rotationSpeed = rot * (i==2 ? 1.5f : 1.0f);
            p.Hills(amp, 30.0f, -20.0f, 600.0f);
            auto& v = p.t.runtime().Instantiate(*p.vehicles[i]->vehiclePrefab);
            v.transform().SetPosition({0.0f, 1.0f, 0.0f});
            auto* c = v.GetComponent<VehicleController>();
            // Gives the vehicle one second, at 60 steps a second, to drop onto the ground before
            // the throttle is pressed.
            p.t.Step(60);
            c->InitGameParameters();
            // Pressed once with no release, so the button stays down for the 1500 frames that
            // follow.
            p.ch.vehicleSteering->RaiseEvent(VehicleButtonType::FRONT, true);
            float maxSpeed = 0, air = 0; bool flipped = false; float maxTilt = 0;
            for (int f = 0; f < 60 * 25; ++f) {
                p.t.Step();
                maxSpeed = std::max(maxSpeed, c->rb->velocity().x);
                if (c->fly) air += 1.0f / 60;
                float a = v.transform().angleZ();
                // Folds the angle so that leaning either way counts alike: 350 becomes 10 and 190
                // becomes 170.
                float tilt = a > 180 ? 360 - a : a;
                maxTilt = std::max(maxTilt, tilt);
                if (tilt > 100) flipped = true;
            }
            printf("amp %.1f %-7s x=%.0f maxv=%.1f air=%.1f maxTilt=%.0f flipped=%d\n", amp, p.vehicles[i]->vehicleName.c_str(),
                   v.transform().position().x, maxSpeed, air, maxTilt, flipped);
        }
    }
}

}  // namespace
}  // namespace Tamberlo
namespace Tamberlo {
namespace {
// Must stay alive while subscribed, because the channel holds its address.
struct ForceLog {
    std::vector<float> forces;
    void Hit(float f) { forces.push_back(f); }
};
TEST(VehicleTuningProbe, Impacts) {
    struct Drop { const char* what; float height; float angle; float vx; };
    const Drop drops[] = {{"wheels 1m", 1.0f, 0, 0}, {"wheels 3m", 3.0f, 0, 0}, {"wheels 6m", 6.0f, 0, 8},
                          {"wheels 10m", 10.0f, 0, 12}, {"nose 3m", 3.0f, -60, 5}, {"roof 2m", 2.0f, 180, 0},
                          {"roof 5m", 5.0f, 180, 8}, {"roof 8m", 8.0f, 180, 10}, {"side 5m", 5.0f, 90, 5}};
    for (const Drop& d : drops) {
        for (int i = 0; i < 3; ++i) {
            Probe p;
            auto& slab = p.t.CreateObject("Slab");
            slab.SetTag("Ground");
            // Half the slab's height below zero puts its top at y = 0, so drop heights are
            // measured from the surface.
            slab.transform().SetPosition({0.0f, -0.5f, 0.0f});
            slab.AddComponent<Engine::BoxCollider2D>().SetSize({400.0f, 1.0f});
            slab.AddComponent<VehicleDamageReporter>()._vehicleDamageChannel = p.ch.vehicleDamage;
            ForceLog log;
            p.ch.vehicleDamage->VehicleDamaged.Add(&log, &ForceLog::Hit);
            // Lifts the critical limit far above ordinary impacts, and does so before the vehicle
            // is created from its data.
            p.vehicles[i]->criticalDamageForce = 1e9f;
            auto& v = p.t.runtime().Instantiate(*p.vehicles[i]->vehiclePrefab);
            v.transform().SetPosition({0.0f, d.height + 1.0f, 0.0f});
            v.transform().SetEulerAngles({0, 0, d.angle});
            p.t.Step(1);
            // Each body in the vehicle gets the same speed, so the parts start out moving
            // together.
            for (auto* rb : v.GetComponentsInChildren<Engine::Rigidbody2D>()) rb->SetVelocity({d.vx, 0});
            p.t.Step(240);
            float mx = 0;
            for (float f : log.forces) mx = std::max(mx, f);
            printf("%-10s %-7s hits=%zu max=%.0f\n", d.what, p.vehicles[i]->vehicleName.c_str(), log.forces.size(), mx);
            // Unsubscribes before the log goes out of scope, while the channel still exists.
            p.ch.vehicleDamage->VehicleDamaged.Remove(&log, &ForceLog::Hit);
        }
    }
}
TEST(VehicleTuningProbe, Wall) {
    for (int i = 0; i < 3; ++i) {
        Probe p;
        p.Hills(0, 30, -20, 600);
        auto& wall = p.t.CreateObject("Wall");
        // The box spans y 0 to 2 and its near face is at x = 39.5. In this test the wall alone
        // carries a reporter, so ground contact adds nothing to the log.
        wall.transform().SetPosition({40.0f, 1.0f, 0.0f});
        wall.AddComponent<Engine::BoxCollider2D>().SetSize({1.0f, 2.0f});
        wall.AddComponent<VehicleDamageReporter>()._vehicleDamageChannel = p.ch.vehicleDamage;
        ForceLog log;
        p.ch.vehicleDamage->VehicleDamaged.Add(&log, &ForceLog::Hit);
        p.vehicles[i]->criticalDamageForce = 1e9f;
        auto& v = p.t.runtime().Instantiate(*p.vehicles[i]->vehiclePrefab);
        v.transform().SetPosition({0.0f, 1.0f, 0.0f});
        p.t.Step(30);
        p.ch.vehicleSteering->RaiseEvent(VehicleButtonType::FRONT, true);
        p.t.Step(600);
        float mx = 0;
        for (float f : log.forces) mx = std::max(mx, f);
        printf("wall %-7s hits=%zu max=%.0f\n", p.vehicles[i]->vehicleName.c_str(), log.forces.size(), mx);
        p.ch.vehicleDamage->VehicleDamaged.Remove(&log, &ForceLog::Hit);
    }
}
}  // namespace
}  // namespace Tamberlo
