#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "core/GameChannels.h"
#include "core/GameEpisode.h"
#include "engine/prefs/PlayerPrefs.h"
#include "support/TestRuntime.h"

namespace Tamberlo {
class GameLevelsData;
class GameController;
}  // namespace Tamberlo

namespace Tamberlo::Testing {

/// The whole game in a headless runtime: a preference store installed for GameSettings (in memory,
/// or a real file store in a given folder), the content installed, and the persistent scene built.
///
///     GameHarness game;                  // or GameHarness game(folder) for a file store
///     game.Start();                      // persistent scene, the first scene, then the menu
///     game.PlayLevel(GameEpisode::E01, 5);
class GameHarness {
public:
    /// An in-memory store when dataDir is empty, else a file store in dataDir.
    explicit GameHarness(std::filesystem::path dataDir = {});
    ~GameHarness();

    /// Uses this catalogue instead of the authored one (call before Start).
    void UseLevels(std::unique_ptr<GameLevelsData> levels);
    /// Installs the content, builds the persistent scene and runs through the first scene to the menu.
    void Start();
    /// Does what the menu does before a level, then switches to "GameScene" through the scene
    /// controller and runs until the level is set up (state before play or play) and the fader is up.
    void PlayLevel(GameEpisode episode, int levelNum);
    /// Runs until the active content scene is named sceneName; false when it never is.
    bool RunUntilScene(const std::string& sceneName, int maxFrames = 600);

    TestRuntime& test() { return test_; }
    Engine::Runtime& runtime() { return test_.runtime(); }
    Engine::PlayerPrefs& store() { return *store_; }
    const GameChannels& channels() const { return channels_; }
    void Step(int frames = 1) { test_.Step(frames); }

private:
    struct StoreInstall {
        explicit StoreInstall(Engine::PlayerPrefs* store);
        ~StoreInstall();
    };
    std::unique_ptr<Engine::PlayerPrefs> store_;
    StoreInstall install_;
    TestRuntime test_;
    GameChannels channels_;
};

}  // namespace Tamberlo::Testing
