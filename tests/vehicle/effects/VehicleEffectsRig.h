#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/art/SpriteLibrary.h"
#include "content/sound/SoundBank.h"
#include "content/vehicles/VehicleBodyData.h"
#include "content/vehicles/VehicleCatalogLoader.h"
#include "content/vehicles/VehicleTemplates.h"
#include "core/GameChannels.h"
#include "core/GameController.h"
#include "core/GameSettings.h"
#include "core/PersistManager.h"
#include "core/VehicleSteeringChannel.h"
#include "core/VoidEventChannel.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/prefs/MemoryPlayerPrefs.h"
#include "support/TestRuntime.h"
#include "vehicle/VehicleController.h"
#include "vehicle/VehicleData.h"

namespace Tamberlo::Testing {

/// The shipped vehicle templates, with their sounds and art, in a loaded scene ("GameScene" unless a
/// test asks for another) over a fresh preference store with the sound switch on. The game state is
/// STATE_PLAY unless a test changes it; it is restored afterwards.
class VehicleEffectsRig : public ::testing::Test {
public:
    /// The behaviour of type T on the object at a path below the vehicle ("Exhaust"), null when none.
    template <class T>
    static T* Part(VehicleController& vehicle, const std::string& path) {
        Engine::Transform* found = vehicle.transform().Find(path);
        return found ? found->gameObject().GetComponent<T>() : nullptr;
    }

protected:
    TestRuntime t;
    GameChannels channels;
    std::vector<VehicleData*> vehicles;
    Engine::MemoryPlayerPrefs store;

    void SetUp() override { Load("GameScene"); }
    void TearDown() override {
        GameController::SetGameStateValue(GameState::STATE_UNKNOWN);
        GameSettings::ResetToInitialValues();
        PersistManager::SetStore(nullptr);
    }

    /// Loads the content into a scene of that name; every test does this once.
    void Load(const std::string& sceneName) {
        PersistManager::SetStore(&store);
        GameSettings::ResetToInitialValues();
        GameSettings::InitMusicAndSound();
        GameSettings::SetSoundEnabled(true);
        t.LoadScene(sceneName, [](Engine::Scene&) {});
        channels = GameChannels::CreateIn(t.runtime().assets());
        SoundBank::Register(t.runtime().assets());
        SpriteLibrary::Install(t.runtime().assets());
        auto catalogue = VehicleCatalogLoader::Load(t.runtime().assets());
        ASSERT_TRUE(catalogue.problems.empty()) << catalogue.problems.front();
        vehicles = catalogue.vehicles;
        VehicleTemplates::Register(t.runtime(), channels, vehicles);
        GameController::SetGameStateValue(GameState::STATE_PLAY);
    }

    /// Builds the vehicle of that index at a world position (high in the air by default, where no
    /// contact ever changes its ground flags).
    VehicleController& Place(int index, glm::vec2 at = {0.0f, 50.0f}) {
        Engine::GameObject& go = t.runtime().Instantiate(*vehicles.at(static_cast<std::size_t>(index))->vehiclePrefab);
        go.transform().SetPosition({at, 0.0f});
        return *go.GetComponent<VehicleController>();
    }

    /// Every body of the vehicle gets the same velocity, and none falls.
    static void Float(VehicleController& vehicle, glm::vec2 velocity) {
        for (auto* body : vehicle.gameObject().GetComponentsInChildren<Engine::Rigidbody2D>()) {
            body->SetGravityScale(0.0f);
            body->SetVelocity(velocity);
        }
    }

    void Press(VehicleButtonType type) { channels.vehicleSteering->RaiseEvent(type, true); }
    void Release(VehicleButtonType type) { channels.vehicleSteering->RaiseEvent(type, false); }
    /// Flips the sound switch the way the sound manager does: store it, then announce the change.
    void SwitchSound(bool on) {
        GameSettings::SetSoundEnabled(on);
        channels.audioState->RaiseEvent();
    }
};

}  // namespace Tamberlo::Testing
