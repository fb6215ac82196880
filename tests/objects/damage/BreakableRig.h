#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/art/SpriteLibrary.h"
#include "content/breakables/BreakableTemplates.h"
#include "content/vehicles/VehicleBodyData.h"
#include "content/vehicles/VehicleCatalogLoader.h"
#include "content/vehicles/VehicleTemplates.h"
#include "core/GameChannels.h"
#include "core/GameController.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "level/GameSpawner.h"
#include "objects/damage/DamageableObjectController.h"
#include "presentation/SoundRig.h"
#include "vehicle/VehicleController.h"
#include "vehicle/VehicleData.h"

namespace Tamberlo::Testing {

/// Every announcement of the destroy-action channel.
struct DestroyRecorder {
    std::vector<int> amounts;
    void ItemDestroyed(int amount) { amounts.push_back(amount); }
};

/// A loaded scene (the game scene unless SceneName says otherwise) with the shared channels, the sprite
/// library, the breakable templates, a recorder on the destroy-action channel and a real sound manager
/// with the sound switched on. The game state is STATE_PLAY; the static vehicle position starts far
/// away and every static is restored afterwards.
class BreakableRig : public SoundRig {
public:
    /// What a placed breakable is made of.
    struct Placed {
        DamageableObjectController* controller;
        Engine::GameObject* root;
        Engine::GameObject* whole;
        Engine::GameObject* fractured;
        std::vector<Engine::Ref<Engine::GameObject>> pieces;
    };

protected:
    GameChannels channels;
    DestroyRecorder destroyed;
    SoundManager* manager = nullptr;

    void SetUp() override {
        SoundRig::SetUp();
        savedVehiclePosition_ = GameController::CURRENT_VEHICLE_POSITION;
        GameController::CURRENT_VEHICLE_POSITION = {1000.0f, 1000.0f};
        t.LoadScene(SceneName(), [](Engine::Scene&) {});
        channels = GameChannels::CreateIn(runtime().assets());
        SpriteLibrary::Install(runtime().assets());
        BreakableTemplates::Register(runtime(), channels);
        channels.destroyAction->ItemDestroyed.Add(&destroyed, &DestroyRecorder::ItemDestroyed);
        manager = &Build({});
        GameController::SetGameStateValue(GameState::STATE_PLAY);
    }

    void TearDown() override {
        GameController::SetGameStateValue(GameState::STATE_UNKNOWN);
        GameController::CURRENT_VEHICLE_POSITION = savedVehiclePosition_;
        SoundRig::TearDown();
    }

    virtual std::string SceneName() const { return "GameScene"; }

    Engine::Runtime& runtime() { return t.runtime(); }

    /// Instantiates the template at path with its root at a world position.
    Placed Place(const std::string& path, glm::vec2 at) {
        const Engine::Prefab* prefab = runtime().resources().Load(path);
        EXPECT_NE(prefab, nullptr) << path;
        Engine::GameObject& root = runtime().Instantiate(*prefab, glm::vec3(at, 0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        Placed placed{root.GetComponent<DamageableObjectController>(), &root, nullptr, nullptr, {}};
        if (auto* whole = root.transform().Find(BreakableTemplates::kWholeName)) placed.whole = &whole->gameObject();
        if (auto* fractured = root.transform().Find(BreakableTemplates::kFracturedName)) {
            placed.fractured = &fractured->gameObject();
            for (Engine::Transform* piece : fractured->children()) placed.pieces.emplace_back(&piece->gameObject());
        }
        return placed;
    }

    /// Runs past the grace period of objects placed just before.
    void PassGracePeriod() { t.StepSeconds(0.35f); }

    /// Damage sounds playing now.
    int DamageSoundsPlaying() const {
        int count = 0;
        for (SoundFx* fx : BusyPlayers(*manager))
            if (fx->audioSource->clip() == damage) ++count;
        return count;
    }

    /// A static flat ground tagged "Ground" on the route layer, its top at y = 0, from x0 to x1.
    void Ground(float x0, float x1) {
        Engine::GameObject& go = t.CreateObject("Ground");
        go.SetTag("Ground");
        go.SetLayer(Engine::LayerMask::Layer01);
        go.AddComponent<Engine::EdgeCollider2D>().SetPoints({{x0, 0.0f}, {x1, 0.0f}});
    }

    /// The route anchor and a registered (idle) level spawner that knows it.
    Engine::Transform& RouteAnchor() {
        Engine::GameObject& anchor = t.CreateObject("Anchor_L01");
        Engine::GameObject& spawner = t.CreateObject("Spawner");
        spawner.SetActive(false);
        spawner.AddComponent<GameSpawner>().SetEnabled(false);
        spawner.SetActive(true);
        return anchor.transform();
    }

    /// The first shipped vehicle standing on y = 0 at x, registered with a new game controller.
    VehicleController& Vehicle(float x) {
        auto catalogue = VehicleCatalogLoader::Load(runtime().assets());
        EXPECT_TRUE(catalogue.problems.empty());
        VehicleTemplates::Register(runtime(), channels, catalogue.vehicles);
        const VehicleData& data = *catalogue.vehicles.front();
        const VehicleBodyData& body = *VehicleCatalogLoader::FindBody(runtime().assets(), data);
        const float rideHeight = -std::min(body.backWheel.position.y - body.backWheel.radius,
                                           body.frontWheel.position.y - body.frontWheel.radius);
        Engine::GameObject& go = runtime().Instantiate(*data.vehiclePrefab);
        go.transform().SetPosition({x, rideHeight + 0.05f, 0.0f});
        auto& vehicle = *go.GetComponent<VehicleController>();
        t.Spawn<GameController>("GameController").currentVehicleController = &vehicle;
        return vehicle;
    }

private:
    glm::vec2 savedVehiclePosition_{0.0f};
};

}  // namespace Tamberlo::Testing
