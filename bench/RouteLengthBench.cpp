// The cost of a headless frame must not grow with the length of the route: tiles grow next to the
// view and hide their elements out of it. The same driving over a route of 6 tiles and of 60 tiles.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>

#include "content/GameContent.h"
#include "content/LevelCatalogueLoader.h"
#include "core/GameController.h"
#include "core/GameLevelData.h"
#include "core/GameLevelsData.h"
#include "core/GameSettings.h"
#include "core/PersistManager.h"
#include "devtools/Autopilot.h"
#include "devtools/DirectLevelStart.h"
#include "devtools/LevelId.h"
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
constexpr int kFramesTimed = 300;
constexpr int kFramesBeforeTiming = 120;

// E01 level 1 rebuilt as a start tile, flatTiles flat tiles and the finish, then started and driven.
struct LongLevel {
    Engine::LogCapture quiet;
    Engine::MemoryPlayerPrefs store;
    std::unique_ptr<Engine::Runtime> runtime;
    std::unique_ptr<Engine::HeadlessLoop> loop;
    Autopilot autopilot;

    explicit LongLevel(int flatTiles) {
        PersistManager::SetStore(&store);
        GameSettings::ResetToInitialValues();
        store.SetInt(std::string(GameSettings::KEY_AD_VIEW_COUNT), 6);
        runtime = std::make_unique<Engine::Runtime>(7);
        loop = std::make_unique<Engine::HeadlessLoop>(*runtime, kFrame);
        Engine::RenderSystem::Of(*runtime).SetDrawing(false);
        GameContent::Install(*runtime, LevelCatalogueLoader::DefaultAssetDir());
        GameLevelData* level = runtime->assets().Get<GameLevelsData>(GameContent::kGameLevelsData)->GetLevelData(GameEpisode::E01, 1);
        level->tileChainList.clear();
        const auto add = [level](const char* name) {
            GameTileData tile;
            tile.tileOrder = static_cast<std::int32_t>(level->tileChainList.size());
            tile.tileName = name;
            level->tileChainList.push_back(tile);
        };
        add("E01_L01_Start");
        for (int i = 0; i < flatTiles; ++i) add(i % 2 ? "E01_L01_Flat02" : "E01_L01_Flat01");
        add("E01_L01_Finish");
        GameContent::BuildPersistentScene(*runtime);
        loop->StepUntil([&] { return runtime->scenes().sceneCount() == 2; }, 600);
        loop->StepUntil([&] { return DirectLevelStart::Request(*LevelId::Parse("E01-01"), std::nullopt); }, 600);
        loop->StepUntil([] { return GameController::GameStateValue() == GameState::STATE_BEFORE_PLAY; }, 600);
        // Play starts as the player starts it: the start popup's button lets the game clock run and
        // closes the popup, so it is gone from the timed frames.
        loop->StepUntil([&] { return runtime->FindObjectOfType<StartGamePopup>() != nullptr; }, 60);
        DirectLevelStart::PressPlay(*runtime);
        // Past the start: the first tiles' contents are built as they come into view.
        Frame(kFramesBeforeTiming);
    }
    ~LongLevel() {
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

// What the world holds after the timed frames: with far tiles hidden, none of it grows with the route.
struct WorldCensus {
    double bodies = 0;
    double awakeBodies = 0;
    double touchingContacts = 0;

    void Add(b2World& world) {
        for (const b2Body* body = world.GetBodyList(); body; body = body->GetNext()) {
            bodies += 1;
            if (body->IsAwake() && body->GetType() != b2_staticBody) awakeBodies += 1;
        }
        for (const b2Contact* contact = world.GetContactList(); contact; contact = contact->GetNext())
            if (contact->IsTouching()) touchingContacts += 1;
    }
};

// Five seconds of driving from the start: both routes are still ahead of the vehicle.
void BM_RouteOfTiles(benchmark::State& state) {
    const int flatTiles = static_cast<int>(state.range(0));
    WorldCensus census;
    for (auto _ : state) {
        state.PauseTiming();
        auto level = std::make_unique<LongLevel>(flatTiles);
        state.ResumeTiming();
        level->Frame(kFramesTimed);
        state.PauseTiming();
        census.Add(Engine::Physics2D::Of(*level->runtime).world());
        level.reset();
        state.ResumeTiming();
    }
    state.counters["frame_us"] = benchmark::Counter(static_cast<double>(state.iterations()) * kFramesTimed,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    const double runs = static_cast<double>(state.iterations());
    state.counters["bodies"] = census.bodies / runs;
    state.counters["awake_bodies"] = census.awakeBodies / runs;
    state.counters["touching_contacts"] = census.touchingContacts / runs;
    state.SetLabel(std::to_string(flatTiles + 2) + " route tiles, 5 s of driving");
}
BENCHMARK(BM_RouteOfTiles)->Arg(4)->Arg(58)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
