// From asking for "GameScene" to its first playable frame, without the fades around the switch:
// the scene build, the spawner laying out the level, the level set-up until the start popup, and
// the first frame in play. Headless: the same work as in a window apart from drawing.
#include <benchmark/benchmark.h>

#include <memory>

#include "content/GameContent.h"
#include "content/LevelCatalogueLoader.h"
#include "core/GameController.h"
#include "core/GameSettings.h"
#include "core/GameType.h"
#include "core/PersistManager.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/HeadlessLoop.h"
#include "engine/prefs/MemoryPlayerPrefs.h"
#include "shell/SceneController.h"
#include "ui/promo/AdController.h"

namespace {

using namespace Tamberlo;

constexpr float kFrame = 1.0f / 60.0f;

// Unloads the active content scene and loads another in its place, without the fades.
bool SwitchTo(Engine::Runtime& runtime, Engine::HeadlessLoop& loop, const std::string& name) {
    auto& scenes = runtime.scenes();
    Engine::Scene& active = scenes.GetActiveScene();
    // The persistent scene stays loaded; when it is the active one, only the load below runs.
    if (&active != &scenes.persistentScene()) {
        auto unload = scenes.UnloadSceneAsync(active);
        if (unload) loop.StepUntil([&] { return unload->isDone(); }, 600);
    }
    auto load = scenes.LoadSceneAsync(name);
    // False when the load never began or was not done within the step limit.
    if (!load || !loop.StepUntil([&] { return load->isDone(); }, 600)) return false;
    Engine::Scene* scene = scenes.GetSceneByName(name);
    return scene && scenes.SetActiveScene(*scene);
}

// Each iteration begins and ends in MenuScene. The clock covers only the stretch from the request
// for GameScene to the first step after StartGame; leaving the menu and coming back to it are
// untimed.
void BM_GameSceneToFirstPlayableFrame(benchmark::State& state) {
    Engine::LogCapture quiet;
    Engine::MemoryPlayerPrefs store;
    store.SetInt(GameSettings::KEY_AD_VIEW_COUNT, AdController::kMaxViews + 2);
    PersistManager::SetStore(&store);
    GameSettings::ResetToInitialValues();
    {
        // The inner block destroys the loop and the runtime while the store is still installed.
        Engine::Runtime runtime(7);
        Engine::HeadlessLoop loop(runtime, kFrame);
        GameContent::Install(runtime, LevelCatalogueLoader::DefaultAssetDir());
        GameContent::BuildPersistentScene(runtime);
        if (!loop.StepUntil([&] { return runtime.scenes().GetActiveScene().name() == "MenuScene"; }, 1200)) {
            state.SkipWithError("the menu did not come up");
            PersistManager::SetStore(nullptr);
            return;
        }
        for (auto _ : state) {
            state.PauseTiming();
            GameSettings::InitVehicleSet();
            GameSettings::InitUnlockedLevelsNum();
            // Chosen again in each iteration, so every one builds level 1 of E01.
            GameSettings::SetCurrentEpisode(GameEpisode::E01);
            GameSettings::SetCurrentLevel(1);
            GameSettings::SetGameType(GameType::LEVELS);
            // The scenes are switched directly on the scene manager here, so the controller is
            // told the name separately.
            if (SceneController* controller = SceneController::Instance()) controller->SetCurrentSceneName("GameScene");
            Engine::Scene& menu = runtime.scenes().GetActiveScene();
            auto unload = runtime.scenes().UnloadSceneAsync(menu);
            if (unload) loop.StepUntil([&] { return unload->isDone(); }, 600);
            state.ResumeTiming();

            auto& scenes = runtime.scenes();
            auto load = scenes.LoadSceneAsync("GameScene");
            const bool loaded = load && loop.StepUntil([&] { return load->isDone(); }, 600);
            if (Engine::Scene* scene = scenes.GetSceneByName("GameScene")) scenes.SetActiveScene(*scene);
            // A failed load short-circuits this wait, leaving ready false.
            const bool ready = loaded && loop.StepUntil(
                                             [] { return GameController::GameStateValue() == GameState::STATE_BEFORE_PLAY; },
                                             600);
            if (!ready || !GameController::Instance) {
                state.SkipWithError("GameScene did not reach the start popup");
                break;
            }
            // Called directly instead of through the popup's button; the single step after it is
            // the first playable frame.
            GameController::Instance->StartGame();
            loop.Step(1);

            state.PauseTiming();
            // The next iteration unloads whichever scene is active, so the menu has to be back by
            // then.
            if (!SwitchTo(runtime, loop, "MenuScene")) {
                state.SkipWithError("the menu did not come back");
                break;
            }
            // The clock must be running again when the iteration ends, because the next one opens
            // with PauseTiming.
            state.ResumeTiming();
        }
        state.SetLabel("E01-01: build, spawner, set-up to the start popup, first frame in play (60 fps frames)");
    }
    // The store is a local, so its pointer is withdrawn before it goes out of scope. Both breaks
    // above reach this line too; the early return clears the pointer itself.
    PersistManager::SetStore(nullptr);
}
// The count is fixed at ten, so the library does not pick one from the measured time.
BENCHMARK(BM_GameSceneToFirstPlayableFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
