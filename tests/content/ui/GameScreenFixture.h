#pragma once

#include <memory>
#include <string>

#include "core/GameChannels.h"
#include "core/GameEpisode.h"
#include "core/LevelTask.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/MemoryPlayerPrefs.h"
#include "shell/GameScene.h"
#include "support/TestRuntime.h"

namespace Tamberlo {
class GameController;
class GameLevelsData;
}  // namespace Tamberlo

namespace Tamberlo::Testing {

/// A task of a fixture level.
LevelTask MakeTask(LevelTaskType type, float target, float one = 1.0f, float two = 2.0f, float three = 3.0f,
                   EpisodeItemType cup = EpisodeItemType::NONE);

/// The game scene's interface over the game controller, in a headless runtime with an in-memory
/// store: the game controller object of the game scene plus the game screen (director, HUD,
/// driving controls, popups), on a level catalogue the test fills.
///
///     GameScreenFixture screen;
///     screen.AddLevel(GameEpisode::E02, 3, {MakeTask(LevelTaskType::TASK_COLLECT_COINS, 5)});
///     screen.Load(GameEpisode::E02, 3);          // runs until the state is BEFORE_PLAY or PLAY
class GameScreenFixture {
public:
    GameScreenFixture();

    /// Adds a level to the catalogue (before Load).
    void AddLevel(GameEpisode episode, int levelNum, std::vector<LevelTask> tasks);
    /// Chooses the level, builds the game scene and runs until the level is set up.
    void Load(GameEpisode episode, int levelNum);

    TestRuntime& test() { return test_; }
    Engine::Runtime& runtime() { return test_.runtime(); }
    const GameChannels& channels() const { return channels_; }
    GameLevelsData& levels() { return *levels_; }
    /// The director of the loaded scene.
    GameScene& director() { return *director_; }
    /// The game controller of the loaded scene.
    GameController& controller();

    /// The component T of the topmost open popup that has one, null when none.
    template <class T>
    T* OpenPopup() {
        for (auto it = director_->currentPopups.rbegin(); it != director_->currentPopups.rend(); ++it)
            if (Engine::GameObject* object = it->get())
                if (T* popup = object->GetComponent<T>()) return popup;
        return nullptr;
    }
    /// Runs frames until a popup with a T is open (at most maxFrames); returns it or null.
    template <class T>
    T* StepUntilPopup(int maxFrames = 120) {
        T* found = nullptr;
        test_.StepUntil([&] { return (found = OpenPopup<T>()) != nullptr; }, maxFrames);
        return found;
    }
    /// Presses and releases a pointer over the middle of an interface element (two frames).
    void Tap(Engine::GameObject& element);
    /// The first object named name at or below root, active or not; null when none.
    static Engine::GameObject* FindBelow(Engine::GameObject& root, const std::string& name);

private:
    // Installed before the runtime exists and removed after it is gone, so that its teardown still
    // finds the store.
    struct StoreInstall {
        explicit StoreInstall(Engine::PlayerPrefs* store);
        ~StoreInstall();
    };
    std::unique_ptr<Engine::MemoryPlayerPrefs> store_;
    StoreInstall install_;
    TestRuntime test_;
    GameChannels channels_;
    GameLevelsData* levels_ = nullptr;
    GameScene* director_ = nullptr;
};

}  // namespace Tamberlo::Testing
