/*
 * Runs the whole game without a window's event loop, frame by frame, for tests. The constructor
 * picks a store and installs it in the game's static state; `Start` then installs the content and
 * steps through the first scene to the menu. After that `PlayLevel` and `RunUntilScene` move
 * between scenes by stepping until a condition holds or the frames run out. Problems are reported
 * as test failures.
 */
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include "content/GameContent.h"
#include "content/LevelCatalogueLoader.h"
#include "core/GameController.h"
#include "core/GameLevelsData.h"
#include "core/GameSettings.h"
#include "core/GameTimerController.h"
#include "core/PersistManager.h"
#include "engine/prefs/FilePlayerPrefs.h"
#include "engine/prefs/MemoryPlayerPrefs.h"
#include "shell/SceneController.h"

namespace Tamberlo::Testing {

namespace {
// An empty path gives a store in memory that starts blank. With a folder the saved values are
// loaded here, before the game asks for them.
std::unique_ptr<Engine::PlayerPrefs> MakeStore(const std::filesystem::path& dataDir) {
    if (dataDir.empty()) return std::make_unique<Engine::MemoryPlayerPrefs>();
    auto store = std::make_unique<Engine::FilePlayerPrefs>(dataDir);
    store->Load();
    return store;
}
}  // namespace

// These values are static and would carry over from an earlier test in the same process. The store
// is set first, so that it is in place before the settings are reset.
GameHarness::StoreInstall::StoreInstall(Engine::PlayerPrefs* store) {
    PersistManager::SetStore(store);
    GameSettings::ResetToInitialValues();
    GameController::SetGameStateValue(GameState::STATE_UNKNOWN);
    GameTimerController::TIME_ELAPSED = 0.0f;
    GameTimerController::TIME_REMAINING = 0.0f;
}

// The harness owns the store, so the static pointer to it must not stay behind.
GameHarness::StoreInstall::~StoreInstall() { PersistManager::SetStore(nullptr); }

GameHarness::GameHarness(std::filesystem::path dataDir) : store_(MakeStore(dataDir)), install_(store_.get()) {
    channels_ = GameChannels::CreateIn(runtime().assets());
}

GameHarness::~GameHarness() = default;

void GameHarness::UseLevels(std::unique_ptr<GameLevelsData> levels) {
    runtime().assets().Add<GameLevelsData>(GameContent::kGameLevelsData, std::move(levels));
}

// Call before `PlayLevel`, which needs the scene controller. Failures here do not stop the steps
// that follow. A view count already in the store is kept, so a test can bring its own.
void GameHarness::Start() {
    const auto problems = GameContent::Install(runtime(), LevelCatalogueLoader::DefaultAssetDir());
    for (const auto& problem : problems) ADD_FAILURE() << problem;
    // The promo plays on the first launches; the game's tests start from the menu.
    if (!store_->HasKey(GameSettings::KEY_AD_VIEW_COUNT)) store_->SetInt(GameSettings::KEY_AD_VIEW_COUNT, 6);
    GameContent::BuildPersistentScene(runtime());
    if (!RunUntilScene("AdScene")) ADD_FAILURE() << "the first scene did not load\n" << test_.Errors();
    // The first scene hands over to the menu; levels start from there.
    if (!RunUntilScene("MenuScene")) ADD_FAILURE() << "the menu did not load\n" << test_.Errors();
}

bool GameHarness::RunUntilScene(const std::string& sceneName, int maxFrames) {
    return test_.StepUntil(
        [&] {
            // Two scenes means the persistent one and the active one. Waiting for that count and
            // for the end of the fade avoids returning halfway through a switch.
            auto& scenes = runtime().scenes();
            return scenes.GetActiveScene().name() == sceneName && scenes.sceneCount() == 2 &&
                   SceneController::Instance() && !SceneController::Instance()->isFading;
        },
        maxFrames);
}

// A failed assertion leaves just this method, so a caller that goes on to play should check
// `HasFatalFailure` first.
void GameHarness::PlayLevel(GameEpisode episode, int levelNum) {
    GameSettings::InitVehicleSet();
    GameSettings::InitEpisodeStarsList();
    GameSettings::InitLockedVehicles();
    GameSettings::InitUnlockedLevelsNum();
    GameSettings::SetCurrentEpisode(episode);
    GameSettings::SetCurrentLevel(levelNum);
    SceneController* scenes = SceneController::Instance();
    ASSERT_NE(scenes, nullptr);
    scenes->SetCurrentSceneName("GameScene");
    scenes->FadeAndLoadScene("GameScene", true);
    const bool ready = test_.StepUntil(
        [] {
            // Either state will do, since a level may still be waiting to begin. The limit of 600
            // frames is ten seconds at 60 frames a second.
            const GameState state = GameController::GameStateValue();
            // Touches stay blocked until the fader has lifted, so nothing is pressed before.
            return GameController::Instance && !SceneController::Instance()->isFading &&
                   (state == GameState::STATE_BEFORE_PLAY || state == GameState::STATE_PLAY);
        },
        600);
    ASSERT_TRUE(ready) << "the level did not start\n" << test_.Errors();
}

}  // namespace Tamberlo::Testing
