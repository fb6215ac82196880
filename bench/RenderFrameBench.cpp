// A whole rendered frame of E01-01 in a 1920 x 1080 window with the real renderer while the
// autopilot drives: events, game logic, physics, drawing and the present. Needs a display
// (`xvfb-run -a ./build/release/tamberlo_bench`); without one it is skipped with a message.
// With TAMBERLO_FILL_BREAKDOWN=1 in the environment it also prints what each kind of draw filled
// (label, texture size, blending), largest first, to stderr.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "content/GameContent.h"
#include "content/LevelCatalogueLoader.h"
#include "core/GameController.h"
#include "core/GameSettings.h"
#include "core/PersistManager.h"
#include "devtools/Autopilot.h"
#include "devtools/DirectLevelStart.h"
#include "devtools/LevelId.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/platform/SdlApplication.h"
#include "engine/prefs/MemoryPlayerPrefs.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderBackend.h"
#include "ui/game/popups/StartGamePopup.h"
#include "ui/promo/AdController.h"

namespace {

using namespace Tamberlo;

constexpr int kMeasuredFrames = 600;

double Percentile(std::vector<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

// User and system time of all the process's threads so far, milliseconds.
double ProcessCpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](timeval t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

void PrintBreakdown(const Engine::SdlRenderBackend& backend, double screenPixels, double frames) {
    std::fprintf(stderr, "%10s %8s %11s %7s  %s\n", "screens", "runs", "texture", "blend", "label");
    for (const auto& fill : backend.fillBreakdown()) {
        const std::string texture =
            fill.textureSize.x > 0 ? std::to_string(fill.textureSize.x) + "x" + std::to_string(fill.textureSize.y) : "colour";
        std::fprintf(stderr, "%10.4f %8.1f %11s %7s  %s\n", fill.pixels / frames / std::max(1.0, screenPixels),
                     static_cast<double>(fill.runs) / frames, texture.c_str(), fill.blended ? "yes" : "no",
                     fill.label.c_str());
    }
}

void BM_RenderedLevelFrame1080p(benchmark::State& state) {
    Engine::LogCapture quiet;
    Engine::MemoryPlayerPrefs store;
    // A store past the promo's last showing: the first scene only waits a second.
    store.SetInt(GameSettings::KEY_AD_VIEW_COUNT, AdController::kMaxViews + 2);
    PersistManager::SetStore(&store);
    GameSettings::ResetToInitialValues();
    {
        Engine::Runtime runtime(7);
        Engine::SdlApplication::Options options;
        options.width = 1920;
        options.height = 1080;
        // Without vsync the frame time is the work, not the display's refresh.
        options.vsync = false;
        Engine::SdlApplication app(options);
        if (!app.Open()) {
            state.SkipWithError(("no display to open a window on (" + app.lastError() +
                                 "); run under xvfb-run -a")
                                    .c_str());
            PersistManager::SetStore(nullptr);
            return;
        }
        Engine::Input::Of(runtime);
        Engine::RenderSystem::Of(runtime);
        GameContent::Install(runtime, LevelCatalogueLoader::DefaultAssetDir());
        GameContent::BuildPersistentScene(runtime);

        const LevelId level = *LevelId::Parse("E01-01");
        bool requested = false;
        for (int i = 0; i < 3000 && GameController::GameStateValue() != GameState::STATE_BEFORE_PLAY; ++i) {
            app.RunFrame(runtime);
            if (!requested && runtime.scenes().sceneCount() >= 2) requested = DirectLevelStart::Request(level, std::nullopt);
        }
        if (GameController::GameStateValue() != GameState::STATE_BEFORE_PLAY || !GameController::Instance) {
            state.SkipWithError("E01-01 did not come up");
            PersistManager::SetStore(nullptr);
            return;
        }
        // Play starts as the player starts it, from the start popup's play button (the popup comes a
        // few frames after the level), so the popup and the dim behind it close as they do in play.
        for (int i = 0; i < 600 && GameController::GameStateValue() == GameState::STATE_BEFORE_PLAY; ++i) {
            if (StartGamePopup* popup = runtime.FindObjectOfType<StartGamePopup>())
                popup->OnPlayButtonPressed();
            app.RunFrame(runtime);
        }
        if (GameController::GameStateValue() != GameState::STATE_PLAY) {
            state.SkipWithError("the start popup's play button did not start E01-01");
            PersistManager::SetStore(nullptr);
            return;
        }
        Autopilot autopilot;
        // Let the popup and the fade finish and the vehicle get going before measuring.
        for (int i = 0; i < 120; ++i) {
            app.RunFrame(runtime);
            autopilot.Drive(runtime);
        }

        auto* sdlBackend = dynamic_cast<Engine::SdlRenderBackend*>(&Engine::RenderSystem::Of(runtime).backend());
        const bool breakdown = std::getenv("TAMBERLO_FILL_BREAKDOWN") != nullptr;
        if (sdlBackend) {
            sdlBackend->SetCountFill(true);
            sdlBackend->SetFillBreakdown(breakdown);
        }
        const std::int64_t filledBefore = sdlBackend ? sdlBackend->filledPixels() : 0;

        std::vector<double> frameMs;
        frameMs.reserve(kMeasuredFrames);
        const double cpuBefore = ProcessCpuMs();
        const std::int64_t allocationsBefore = Bench::AllocationCount();
        for (auto _ : state) {
            frameMs.clear();
            // Frames of play only: the level may end (win popup, fireworks) within the frames on a
            // slow machine, whose frames advance game time further.
            for (int i = 0; i < kMeasuredFrames && GameController::GameStateValue() == GameState::STATE_PLAY; ++i) {
                const auto start = std::chrono::steady_clock::now();
                app.RunFrame(runtime);
                if (GameController::GameStateValue() == GameState::STATE_PLAY) autopilot.Drive(runtime);
                const auto end = std::chrono::steady_clock::now();
                frameMs.push_back(std::chrono::duration<double, std::milli>(end - start).count());
            }
        }
        const double frames = static_cast<double>(std::max<std::size_t>(frameMs.size(), 1));
        if (frameMs.empty()) {
            state.SkipWithError("play ended before the first measured frame");
            app.Detach();
            PersistManager::SetStore(nullptr);
            return;
        }
        // Every thread's processor time (the software rasteriser draws on many): steadier than the
        // wall clock on a loaded machine.
        state.counters["cpu_ms_per_frame"] = (ProcessCpuMs() - cpuBefore) / frames;
        state.counters["allocs_per_frame"] =
            static_cast<double>(Bench::AllocationCount() - allocationsBefore) / frames;
        // Pixels filled per frame in screens of the window's size: 1 would be every pixel drawn once.
        if (sdlBackend) {
            const glm::ivec2 target = sdlBackend->TargetSize();
            state.counters["screens_filled"] =
                static_cast<double>(sdlBackend->filledPixels() - filledBefore) / frames /
                std::max(1.0, static_cast<double>(target.x) * target.y);
            sdlBackend->SetCountFill(false);
            if (breakdown)
                PrintBreakdown(*sdlBackend, static_cast<double>(target.x) * target.y, frames);
            sdlBackend->SetFillBreakdown(false);
        }
        state.counters["median_ms"] = Percentile(frameMs, 0.5);
        state.counters["p99_ms"] = Percentile(frameMs, 0.99);
        state.counters["max_ms"] = Percentile(frameMs, 1.0);
        state.counters["frames_measured"] = frames;
        state.SetLabel(app.rendererDescription() + ", up to " + std::to_string(kMeasuredFrames) + " frames of play");
        app.Detach();
    }
    PersistManager::SetStore(nullptr);
}
BENCHMARK(BM_RenderedLevelFrame1080p)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
