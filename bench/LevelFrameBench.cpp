// A headless frame of a real level (game logic + physics) against the raw Box2D step of the same
// bodies, and the cost of a whole level's simulation.
#include <benchmark/benchmark.h>

#include <memory>

#include <box2d/box2d.h>

#include "AllocationCounter.h"
#include "content/GameContent.h"
#include "content/LevelCatalogueLoader.h"
#include "core/GameController.h"
#include "core/GameSettings.h"
#include "core/PersistManager.h"
#include "devtools/Autopilot.h"
#include "devtools/DirectLevelStart.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/HeadlessLoop.h"
#include "engine/prefs/MemoryPlayerPrefs.h"
#include "engine/render/RenderSystem.h"

namespace {

using namespace Tamberlo;

constexpr float kFrame = 1.0f / 60.0f;

// A runtime playing E01 level 5 with the autopilot driving.
struct PlayingLevel {
    Engine::LogCapture quiet;
    Engine::MemoryPlayerPrefs store;
    std::unique_ptr<Engine::Runtime> runtime;
    std::unique_ptr<Engine::HeadlessLoop> loop;
    Autopilot autopilot;

    explicit PlayingLevel(const char* level) {
        PersistManager::SetStore(&store);
        GameSettings::ResetToInitialValues();
        store.SetInt(std::string(GameSettings::KEY_AD_VIEW_COUNT), 6);  // no promo
        runtime = std::make_unique<Engine::Runtime>(7);
        loop = std::make_unique<Engine::HeadlessLoop>(*runtime, kFrame);
        Engine::RenderSystem::Of(*runtime).SetDrawing(false);
        GameContent::Install(*runtime, LevelCatalogueLoader::DefaultAssetDir());
        GameContent::BuildPersistentScene(*runtime);
        loop->StepUntil([&] { return runtime->scenes().sceneCount() == 2; }, 600);
        const auto id = *LevelId::Parse(level);
        loop->StepUntil([&] { return DirectLevelStart::Request(id, std::nullopt); }, 600);
        loop->StepUntil([] { return GameController::GameStateValue() == GameState::STATE_BEFORE_PLAY; }, 600);
        runtime->time().SetTimeScale(1.0f);
        GameController::Instance->StartGame();
        Frame(60);
    }
    ~PlayingLevel() {
        loop.reset();
        runtime.reset();
        PersistManager::SetStore(nullptr);
    }
    void Frame(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            loop->Step(1);
            if (GameController::GameStateValue() == GameState::STATE_PLAY) autopilot.Drive(*runtime);
        }
    }
};

void BM_LevelFrame(benchmark::State& state) {
    PlayingLevel level("E01-05");
    const std::int64_t allocationsBefore = Bench::AllocationCount();
    for (auto _ : state) level.Frame();
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(Bench::AllocationCount() - allocationsBefore),
                           benchmark::Counter::kAvgIterations);
    state.SetLabel("game frame: logic + physics at 60 fps, 0.02 s steps");
}
BENCHMARK(BM_LevelFrame);

void BM_RawBox2DStepOfTheSameBodies(benchmark::State& state) {
    PlayingLevel level("E01-05");
    b2World* world = &Engine::Physics2D::Of(*level.runtime).world();
    // A game frame at 60 fps holds 5/6 of a 0.02 s physics step on average.
    const float stepsPerFrame = kFrame / 0.02f;
    float owed = 0.0f;
    for (auto _ : state) {
        owed += stepsPerFrame;
        while (owed >= 1.0f) {
            world->Step(0.02f, 8, 3);
            owed -= 1.0f;
        }
    }
    state.SetLabel("b2World::Step alone, same bodies, same steps per frame");
}
BENCHMARK(BM_RawBox2DStepOfTheSameBodies);

void BM_SixtySecondsOfPlay(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto level = std::make_unique<PlayingLevel>("E01-20");
        state.ResumeTiming();
        level->Frame(60 * 60);
        state.PauseTiming();
        level.reset();
        state.ResumeTiming();
    }
    state.SetLabel("3600 frames of E01-20 with the autopilot");
}
BENCHMARK(BM_SixtySecondsOfPlay)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
