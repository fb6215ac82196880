/*
 * Drives a private runtime frame by frame through boot, menu, level set-up and play, and gathers
 * what happened into an Outcome. Run installs a memory-backed store, listens on the game channels
 * for coins and the end, requests the level once the menu allows it, and then sends each further
 * frame through one local step function. That function keeps recorder, replay and simulation in
 * the same order on each frame. A set-up stage that misses its frame limit ends the run with an
 * error text instead of an outcome.
 */
#include "devtools/HeadlessLevelRun.h"

#include "devtools/DirectLevelStart.h"
#include "devtools/ReplayClock.h"
#include "devtools/ReplayFile.h"
#include "devtools/ReplayPlayer.h"
#include "devtools/ReplayRecorder.h"

#include <cmath>
#include <cstdio>

#include "content/GameContent.h"
#include "core/GameChannels.h"
#include "core/GameController.h"
#include "core/RouteGenerationMode.h"
#include "core/GameLevelData.h"
#include "core/GameSettings.h"
#include "core/LevelTaskType.h"
#include "core/PersistManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "objects/CollectableController.h"
#include "vehicle/VehicleController.h"
#include "engine/core/Runtime.h"
#include "engine/platform/HeadlessLoop.h"
#include "engine/render/RenderSystem.h"
#include "engine/prefs/MemoryPlayerPrefs.h"
#include "ui/game/popups/StartGamePopup.h"

namespace Tamberlo {

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;
// 600 frames, ten seconds at 60 per second; each set-up wait that uses it counts from zero again.
constexpr int kSetUpFrameLimit = 60 * 10;

// Three decimals whatever the value, so 12.5 becomes "12.500".
std::string Fixed3(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", static_cast<double>(value));
    return text;
}

// Keeps the store installed for exactly the lifetime of the run.
constexpr int kPromoLaunches = 6;

// The destructor body runs before the member store is destroyed, so PersistManager has let go of
// the pointer by the time the store is gone.
struct StoreScope {
    Engine::MemoryPlayerPrefs store;
    explicit StoreScope() {
        PersistManager::SetStore(&store);
        // The settings are static and outlive a run; without the reset, values from an earlier run
        // in the same process could carry over.
        GameSettings::ResetToInitialValues();
        // Past the launches that show the promo: a headless run goes to the menu after the usual second.
        store.SetInt(std::string(GameSettings::KEY_AD_VIEW_COUNT), kPromoLaunches);
    }
    ~StoreScope() { PersistManager::SetStore(nullptr); }
};

}  // namespace

std::string HeadlessLevelRun::Outcome::ToJsonLine() const {
    std::string line = "{\"episode\":\"" + ToString(level.episode) + "\",\"level\":" + std::to_string(level.levelNum);
    line += ",\"status\":\"" + (endStatus ? ToString(*endStatus) : std::string("UNFINISHED")) + "\"";
    line += ",\"verdict\":\"" + (result ? ToString(result->status) : std::string("NONE")) + "\"";
    line += ",\"stars\":" + std::to_string(result ? result->stars : 0);
    line += ",\"tasks\":[";
    if (result) {
        bool first = true;
        for (const auto& task : result->levelTaskResults) {
            if (!first) line += ",";
            first = false;
            line += "{\"type\":\"" + ToString(task.taskType) + "\",\"passed\":" + (task.passed ? "true" : "false") +
                    ",\"value\":" + Fixed3(task.valueAchieved) + ",\"target\":" + Fixed3(task.minimalValueToAchieve) +
                    ",\"stars\":" + std::to_string(task.stars) + "}";
        }
    }
    line += "],\"playTime\":" + Fixed3(playSeconds) + ",\"coins\":" + std::to_string(coins) + "}";
    return line;
}

std::optional<HeadlessLevelRun::Outcome> HeadlessLevelRun::Run(const Settings& settings, std::string& error) {
    // Declared before the runtime's block and read after it, so errors logged while the runtime
    // shuts down are captured too.
    Engine::LogCapture log(true);
    StoreScope storeScope;
    Outcome outcome;
    outcome.level = settings.level;
    {
        Engine::Runtime runtime(settings.seed);
        Engine::HeadlessLoop loop(runtime, kFrameSeconds);
        // Nobody sees a headless run: the outcome does not depend on drawing.
        Engine::RenderSystem::Of(runtime).SetDrawing(false);
        const auto problems = GameContent::Install(runtime, settings.assetDir);
        if (!problems.empty()) {
            error = problems.front();
            return std::nullopt;
        }
        const GameChannels channels = GameChannels::FindIn(runtime.assets());
        // The address of outcome serves as the key under which both handlers are removed again
        // after play.
        channels.itemCollect->ItemCollected.AddFunction(&outcome, [&outcome](int amount, CollectableType type) {
            if (type == CollectableType::COIN) outcome.coins += amount;
        });
        channels.gameEnded->GameEnded.AddFunction(&outcome, [&outcome](GameEndedStatus status) {
            // Only the first end reported during play counts; later reports, or ones from another
            // state, leave the status alone.
            if (!outcome.endStatus && GameController::GameStateValue() == GameState::STATE_PLAY)
                outcome.endStatus = status;
        });

        GameContent::BuildPersistentScene(runtime);
        loop.StepUntil([&] { return runtime.scenes().sceneCount() == 2; }, kSetUpFrameLimit);

        GameSettings::SHOW_START_GAME_POPUP = true;
        const ReplayFile* replay = settings.replay;
        const LevelId level = replay ? replay->level : settings.level;
        outcome.level = level;
        std::optional<int> vehicle = settings.vehicle;
        // A recording holds two separate vehicle indices, while Request writes a single one to
        // both choices. They are therefore set directly, and vehicle is cleared so that Request
        // keeps them.
        if (replay) {
            GameSettings::SetVehicleIndex(replay->vehicle);
            GameSettings::SetVehicleTransportableIndex(replay->cargoVehicle);
            vehicle.reset();
        }
        const std::uint64_t seed = replay ? replay->seed : settings.seed;
        const bool requested = loop.StepUntil(
            [&] {
                // Checked before the clock restart, so that the restart happens in the very frame
                // the level is requested and not on each poll before it.
                if (!DirectLevelStart::CanRequest()) return false;
                ReplayClock::Restart(runtime, seed);
                return DirectLevelStart::Request(level, vehicle);
            },
            kSetUpFrameLimit);
        if (!requested) {
            error = "the menu did not come up";
            return std::nullopt;
        }
        // Begins after the request, when the vehicle indices it stores are the ones the level will
        // use.
        if (settings.recorder)
            settings.recorder->Begin(channels, level, GameSettings::GetVehicleSetIndex(),
                                     GameSettings::GetVehicleTransportableSetIndex(), seed);
        std::optional<ReplayPlayer> player;
        std::int64_t framesDone = 0;
        // Actions due at a boundary are carried out as soon as it is reached, before anything looks
        // at the game, as the player's would have been.
        if (replay) player.emplace(*replay).Apply(runtime, framesDone);
        // The frame length is looked up before the counter rises: the first step uses length 0,
        // and the replay then applies the actions due at boundary 1.
        auto step = [&] {
            const float seconds = replay ? replay->FrameSeconds(framesDone) : kFrameSeconds;
            if (settings.recorder) settings.recorder->BeforeFrame(runtime);
            runtime.Frame(seconds);
            ++framesDone;
            if (settings.recorder) settings.recorder->AfterFrame(runtime);
            if (player) player->Apply(runtime, framesDone);
        };
        // Tests the condition before each step and once more after the last, so a limit of 60
        // allows 60 frames and 61 checks. It uses step, so the recorder and the replay miss no
        // frame.
        auto stepUntil = [&](const std::function<bool()>& done, int limit) {
            for (int i = 0; i < limit; ++i) {
                if (done()) return true;
                step();
            }
            return done();
        };
        // A recorded play press may come right after the frame the level became ready in, before
        // this check sees the state before play.
        const bool ready = stepUntil(
            [&] {
                if (!GameController::Instance) return false;
                // The controller exists from the frame its scene is built; the spawner reads the
                // mode on the next frame, when it lays the route out.
                if (settings.wholeRoute)
                    GameController::Instance->routeGenerationMode = RouteGenerationMode::ROUTE_GENERATE_ALL_TILES;
                const GameState state = GameController::GameStateValue();
                return state == GameState::STATE_BEFORE_PLAY ||
                       (player && player->played() && state == GameState::STATE_PLAY);
            },
            kSetUpFrameLimit);
        // Reading Instance is sound here because ready can only be true if the last check found a
        // controller.
        if (!ready || !GameController::Instance->currentGameLevelData) {
            error = "level " + level.ToString() + " could not be set up";
            return std::nullopt;
        }

        // A replay brings its own play press. Otherwise the popup gets up to 60 frames to appear,
        // and PressPlay copes with either result.
        if (!player) {
            // The start popup's play button, as the player would press it; without a popup, what it does.
            stepUntil([&] { return runtime.FindObjectOfType<StartGamePopup>() != nullptr; }, 60);
            DirectLevelStart::PressPlay(runtime);
        }
        if (!stepUntil([] { return GameController::GameStateValue() == GameState::STATE_PLAY; }, kSetUpFrameLimit)) {
            error = "level " + level.ToString() + " did not start";
            return std::nullopt;
        }
        // Tasks, coins and distance are read before another frame runs, so they describe the level
        // as play begins.
        const double playStart = runtime.time().time();
        if (const GameLevelData* data = GameController::Instance->currentGameLevelData)
            outcome.tasks = data->levelTasks.levelTasks;
        for (CollectableController* item : runtime.BehavioursOfType<CollectableController>())
            if (item->live() && item->_type == CollectableType::COIN) ++outcome.coinsPlaced;
        // Distance along x only: a vehicle at 2 and a finish at 152 give 150.
        if (const Engine::GameObject* finish = runtime.Find("Finish(Clone)");
            finish && GameController::Instance->currentVehicleController)
            outcome.lengthMetres = finish->transform().position().x -
                                   GameController::Instance->currentVehicleController->transform().position().x;
        // Bounded by frames too: a frozen or slowed game must not keep the run going forever.
        const long long frameLimit = static_cast<long long>(settings.maxSeconds / kFrameSeconds) * 20 + 600;
        // With 300 seconds the frame limit is about 300 × 60 × 20 + 600 = 360,600. The controller
        // is tested again on each pass, before its state is read, as a frame may remove it.
        for (long long frame = 0; frame < frameLimit && GameController::Instance &&
                                  GameController::GameStateValue() != GameState::STATE_ENDED &&
                                  runtime.time().time() - playStart < settings.maxSeconds;
             ++frame) {
            step();
            // The driver acts after the frame, so what it presses takes effect in the next one; it
            // stays silent once play is over and during a replay.
            if (!player && settings.driver && GameController::GameStateValue() == GameState::STATE_PLAY)
                settings.driver(runtime);
        }
        outcome.playSeconds = static_cast<float>(runtime.time().time() - playStart);
        // Copied while the runtime still exists, because the pointer belongs to the game.
        if (GameController::Instance) {
            if (const GameEndResult* result = GameController::Instance->GetGameEndResult()) outcome.result = *result;
        }
        channels.itemCollect->ItemCollected.RemoveFunction(&outcome);
        channels.gameEnded->GameEnded.RemoveFunction(&outcome);
        // The result line is written last, when coins, play time and verdict are final.
        if (settings.recorder) {
            settings.recorder->Stop();
            settings.recorder->file().result = outcome.ToJsonLine();
        }
    }
    outcome.errors = log.Texts(Engine::LogLevel::Error);
    return outcome;
}

}  // namespace Tamberlo
