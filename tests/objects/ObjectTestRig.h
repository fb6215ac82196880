#pragma once

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/CollectableType.h"
#include "core/GameChannels.h"
#include "core/GameController.h"
#include "core/GameSettings.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Prefab.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "objects/CollectableController.h"
#include "objects/ItemColliderController.h"
#include "objects/ObjectSounds.h"
#include "support/TestRuntime.h"

namespace Tamberlo::Testing {

/// Stands in for the sound manager and remembers what was played, with the real time of each.
class RecordingSounds : public ObjectSounds {
public:
    /// Name played by PlayCoinSound in the record.
    static constexpr const char* kCoin = "<coin>";

    explicit RecordingSounds(Engine::Runtime& runtime) : runtime_(runtime) {}
    void PlayCoinSound() override { Record(kCoin); }
    void PlaySound(std::string_view soundName, bool loop) override {
        EXPECT_FALSE(loop) << soundName;
        Record(std::string(soundName));
    }

    std::vector<std::string> names;
    std::vector<double> realTimes;

private:
    void Record(std::string name) {
        names.push_back(std::move(name));
        realTimes.push_back(runtime_.time().unscaledTime());
    }
    Engine::Runtime& runtime_;
};

/// One announcement of the item-collect channel, with the game time and the frame it came in.
struct Collection {
    int amount;
    CollectableType type;
    double time;
    std::int64_t frame;
};

/// Records every announcement of the item-collect channel.
class CollectionRecorder {
public:
    explicit CollectionRecorder(Engine::Runtime& runtime) : runtime_(runtime) {}
    void ItemCollected(int amount, CollectableType type) {
        collections.push_back({amount, type, runtime_.time().time(), runtime_.time().frameCount()});
    }
    std::vector<Collection> collections;

private:
    Engine::Runtime& runtime_;
};

/// Records every end report.
struct EndReports {
    std::vector<GameEndedStatus> statuses;
    void Ended(GameEndedStatus status) { statuses.push_back(status); }
};

/// A loaded "GameScene" with the shared channels, recorders on the item-collect and game-ended
/// channels, a recording sound output, and builders of small collectables and touching bodies.
/// The game state is STATE_PLAY; static game state is restored afterwards.
class ObjectTestRig : public ::testing::Test {
protected:
    TestRuntime t;
    GameChannels channels;
    RecordingSounds sounds{t.runtime()};
    CollectionRecorder items{t.runtime()};
    EndReports ends;

    void SetUp() override {
        t.LoadScene(SceneName(), [](Engine::Scene&) {});
        channels = GameChannels::CreateIn(t.runtime().assets());
        channels.itemCollect->ItemCollected.Add(&items, &CollectionRecorder::ItemCollected);
        channels.gameEnded->GameEnded.Add(&ends, &EndReports::Ended);
        ObjectSounds::Connect(&sounds);
        GameController::SetGameStateValue(GameState::STATE_PLAY);
    }

    void TearDown() override {
        ObjectSounds::Disconnect(&sounds);
        GameController::SetGameStateValue(GameState::STATE_UNKNOWN);
        GameSettings::ResetToInitialValues();
    }

    /// Name of the scene the rig loads.
    virtual std::string SceneName() const { return "GameScene"; }

    Engine::Runtime& runtime() { return t.runtime(); }

    /// Parts of a collectable built by Item.
    struct Item {
        CollectableController* controller;
        Engine::GameObject* root;
        Engine::GameObject* body;
        Engine::Animator* animator;
    };

    /// A collectable laid out like the game's: a root with the controller (and an animator with both
    /// collect bools unless withAnimator is false) and a body child with a kinematic trigger circle
    /// of radius 0.35 and the touch detector.
    Item MakeItem(CollectableType type, glm::vec2 at, bool withAnimator = true, Engine::Transform* parent = nullptr,
                  bool trigger = true) {
        prefabs_.emplace_back("TestItem", [this, type, withAnimator, trigger](Engine::GameObject& root) {
            Engine::GameObject& body = root.scene().CreateGameObject("Body");
            body.transform().SetParent(&root.transform(), false);
            body.SetTag("Coin");
            body.AddComponent<Engine::Rigidbody2D>().SetBodyType(Engine::RigidbodyType2D::Kinematic);
            auto& circle = body.AddComponent<Engine::CircleCollider2D>();
            circle.SetRadius(0.35f);
            circle.SetIsTrigger(trigger);
            body.AddComponent<ItemColliderController>();
            auto& collectable = root.AddComponent<CollectableController>();
            collectable._channel = channels.itemCollect;
            collectable._type = type;
            collectable.collectableObject = &body;
            if (withAnimator) {
                auto& animator = root.AddComponent<Engine::Animator>();
                animator.SetController(AnimatorWithCollectBools());
                collectable._collectibleAnimator = &animator;
            }
        });
        Engine::GameObject& root = parent ? runtime().Instantiate(prefabs_.back(), parent)
                                          : runtime().Instantiate(prefabs_.back());
        root.transform().SetPosition({at, 0.0f});
        return {root.GetComponent<CollectableController>(), &root,
                &root.transform().GetChild(0)->gameObject(), root.GetComponent<Engine::Animator>()};
    }

    /// A weightless dynamic body with a 1 x 1 box collider (and a second one beside it when
    /// twoColliders), tagged tag, starting at `at` with a velocity in m/s.
    Engine::GameObject& Mover(const std::string& tag, glm::vec2 at, glm::vec2 velocity, bool twoColliders = false) {
        Engine::GameObject& go = t.CreateObject("Mover_" + tag);
        go.SetTag(tag);
        go.SetLayer(Engine::LayerMask::Vehicle);
        go.transform().SetPosition({at, 0.0f});
        auto& body = go.AddComponent<Engine::Rigidbody2D>();
        body.SetGravityScale(0.0f);
        go.AddComponent<Engine::BoxCollider2D>();
        if (twoColliders) {
            Engine::GameObject& second = runtime().scenes().GetActiveScene().CreateGameObject("Second");
            second.SetTag(tag);
            second.SetLayer(Engine::LayerMask::Vehicle);
            second.transform().SetParent(&go.transform(), false);
            second.transform().SetLocalPosition({0.0f, 0.2f, 0.0f});
            second.AddComponent<Engine::BoxCollider2D>();
        }
        body.SetVelocity(velocity);
        return go;
    }

    /// The main camera of a game scene and a game controller that knows it; the controller writes
    /// the camera's visible width and height into GameSettings at each physics step.
    Engine::Camera& GameCameraAndController(glm::vec3 cameraPosition, float orthographicSize, float aspect) {
        Engine::GameObject& cameraObject = t.CreateObject("Main Camera");
        cameraObject.SetTag("MainCamera");
        cameraObject.transform().SetPosition(cameraPosition);
        auto& camera = cameraObject.AddComponent<Engine::Camera>();
        camera.SetOrthographicSize(orthographicSize);
        camera.SetAspect(aspect);
        t.Spawn<GameController>("GameController");
        return camera;
    }

private:
    static std::shared_ptr<const Engine::AnimatorController> AnimatorWithCollectBools() {
        auto controller = std::make_shared<Engine::AnimatorController>();
        controller->AddBool("Collected").AddBool("Cup_Collected").AddState("Idle", nullptr);
        return controller;
    }

    std::deque<Engine::Prefab> prefabs_;
};

}  // namespace Tamberlo::Testing
