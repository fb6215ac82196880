// A headless frame of a real level (game logic + physics) against the raw Box2D step of the same
// bodies, and the cost of a whole level's simulation.
#include <benchmark/benchmark.h>

#include <chrono>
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
#include "ui/game/popups/StartGamePopup.h"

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
        // Play starts as the player starts it, so the start popup closes and is gone from the frames.
        loop->StepUntil([&] { return runtime->FindObjectOfType<StartGamePopup>() != nullptr; }, 60);
        DirectLevelStart::PressPlay(*runtime);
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

// Every timed frame is a frame of play: when the level ends (a win or a crash) it starts again,
// untimed. Box2D times each b2World::Step it runs (b2Profile::step), so the raw step of exactly the
// bodies of these frames is measured in the same frames: raw_step_us is its share per frame and
// frame_over_raw the ratio of the whole frame to it.
void BM_LevelFrame(benchmark::State& state) {
    auto level = std::make_unique<PlayingLevel>("E01-05");
    std::int64_t allocations = 0;
    double stepMilliseconds = 0.0;
    double frameSeconds = 0.0;
    std::int64_t frames = 0;
    // Looked up outside the timed frames: the lookup is the bench's, not the game's.
    const b2World* world = &Engine::Physics2D::Of(*level->runtime).world();
    for (auto _ : state) {
        if (GameController::GameStateValue() != GameState::STATE_PLAY) {
            state.PauseTiming();
            level.reset();
            level = std::make_unique<PlayingLevel>("E01-05");
            world = &Engine::Physics2D::Of(*level->runtime).world();
            state.ResumeTiming();
        }
        const std::int64_t allocationsBefore = Bench::AllocationCount();
        const auto started = std::chrono::steady_clock::now();
        const double fixedBefore = level->runtime->time().fixedTime();
        level->Frame();
        const bool stepped = level->runtime->time().fixedTime() != fixedBefore;
        frameSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        if (stepped) stepMilliseconds += world->GetProfile().step;
        allocations += Bench::AllocationCount() - allocationsBefore;
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    if (frames > 0 && stepMilliseconds > 0.0) {
        state.counters["raw_step_us"] = stepMilliseconds * 1000.0 / static_cast<double>(frames);
        state.counters["frame_over_raw"] = frameSeconds * 1000.0 / stepMilliseconds;
    }
    state.SetLabel("game frame in play: logic + physics at 60 fps, 0.02 s steps");
}
BENCHMARK(BM_LevelFrame);

// The world of a level just started, stepped alone: the vehicle waits at the start, so this is the
// floor of a step rather than a step of play (BM_LevelFrame's raw_step_us is that).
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
