/*
 * Runs the game in a window from start-up to exit status. Run opens the progress store, the
 * runtime and the window, installs the content, then loops one frame at a time until the window
 * closes, a script asks to quit, a frame limit is reached or a recorded level ends. Inside the
 * loop, scripted input goes in before the frame, while the pause key, the autopilot and the direct
 * level request act after it. A recording begins only once a direct level request succeeds, and
 * channel listeners then gather its outcome in locals of Run.
 */
#include "app/WindowedGame.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>

#include "content/GameContent.h"
#include "content/LevelCatalogueLoader.h"
#include "editor/ShowLevelParams.h"
#include "presentation/lang/LanguageChoice.h"
#include "presentation/lang/SimpleLanguageSelect.h"
#include "ui/promo/AdController.h"
#include "devtools/Autopilot.h"
#include "devtools/DirectLevelStart.h"
#include "devtools/InputScript.h"
#include "devtools/InputScriptPlayer.h"
#include "devtools/HeadlessLevelRun.h"
#include "devtools/LevelId.h"
#include "devtools/ReplayClock.h"
#include "devtools/ReplayRecorder.h"
#include "core/GameChannels.h"
#include "core/GameEndedChannel.h"
#include "core/GameSettings.h"
#include "core/GameStateChannel.h"
#include "core/ItemCollectChannel.h"
#include "ui/game/popups/StartGamePopup.h"
#include "core/GameController.h"
#include "core/PersistManager.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/SdlAudioOutput.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/i18n/Localization.h"
#include "engine/input/Input.h"
#include "engine/platform/SdlApplication.h"
#include "engine/prefs/DataDirectory.h"
#include "engine/prefs/FilePlayerPrefs.h"
#include "engine/prefs/MemoryPlayerPrefs.h"
#include "engine/render/RenderSystem.h"
#include "shell/AppOptions.h"

namespace Tamberlo {

namespace {

// An empty data folder option is passed on as no choice at all, which leaves the folder to
// Resolve. When no folder can be used the game still runs, on a store held in memory.
std::unique_ptr<Engine::PlayerPrefs> OpenStore(const AppOptions& options) {
    std::optional<std::string_view> explicitDir;
    if (!options.dataDir.empty()) explicitDir = options.dataDir;
    const auto dir = Engine::DataDirectory::Resolve(explicitDir);
    if (!dir.IsValid()) {
        Engine::Log::Error(dir.Error() + "; progress will not be kept in this session");
        return std::make_unique<Engine::MemoryPlayerPrefs>();
    }
    auto store = std::make_unique<Engine::FilePlayerPrefs>(dir.Path());
    store->Load();
    Engine::Log::Info("Progress is kept in " + store->MainPath());
    return store;
}

// Ties the global store pointer to a scope, so that each return from Run clears it. In Run it is
// declared after the store and before the runtime: the runtime is destroyed while the store is
// still installed, and the pointer is cleared before the store itself goes.
struct StoreInstall {
    explicit StoreInstall(Engine::PlayerPrefs* store) { PersistManager::SetStore(store); }
    ~StoreInstall() { PersistManager::SetStore(nullptr); }
};

}  // namespace

// Returns 2 for an input script that cannot be loaded, 1 when the window does not open or the
// script player reports failure, and 0 otherwise.
int WindowedGame::Run(const AppOptions& options) {
    // A bad script is refused before anything opens, so that nothing of it half runs.
    std::optional<InputScript> script;
    if (!options.inputScript.empty()) {
        std::string error;
        script = InputScript::Load(options.inputScript, error);
        if (!script) {
            std::fprintf(stderr, "tamberlo: %s\n", error.c_str());
            return 2;
        }
    }
    auto store = OpenStore(options);
    StoreInstall install(store.get());

    // Without a given seed the steady clock supplies one, so ordinary launches differ from each
    // other.
    const std::uint64_t seed =
        options.seedGiven ? options.seed
                          : static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    Engine::Runtime runtime(seed);
    Engine::SdlApplication::Options windowOptions;
    windowOptions.fullscreen = options.fullscreen;
    Engine::SdlApplication app(windowOptions);
    if (!app.Open()) {
        Engine::Log::Error("The window could not be opened: " + app.lastError());
        return 1;
    }
    Engine::Input::Of(runtime);
    Engine::RenderSystem::Of(runtime);
    Engine::AudioMixer::Of(runtime).SetOutput(std::make_unique<Engine::SdlAudioOutput>());

    const auto assetDir = options.assetDir.empty() ? LevelCatalogueLoader::DefaultAssetDir()
                                                   : std::filesystem::path(options.assetDir);
    for (const auto& problem : GameContent::Install(runtime, assetDir)) Engine::Log::Error(problem);
    if (!options.language.empty()) LanguageChoice::Choose(runtime, options.language);
    GameContent::BuildPersistentScene(runtime);
    // Only a real launch follows the device's language: tests and headless runs keep the default.
    SimpleLanguageSelect::Install(runtime.scenes().persistentScene());

    // A game left running behind another window or while minimised would go on without the player.
    app.onFocusLost = [] {
        // Only running play is paused; losing focus in a menu or on an end screen changes nothing.
        if (GameController::Instance && GameController::GameStateValue() == GameState::STATE_PLAY)
            GameController::Instance->PauseGame();
    };
    std::optional<LevelId> directLevel;
    if (!options.level.empty()) {
        directLevel = LevelId::Parse(options.level);
        // A level that does not parse is logged and the game starts normally, unlike a bad script,
        // which ends the launch.
        if (!directLevel) Engine::Log::Error("--level needs a level like E01-05, got '" + options.level + "'");
    }
    std::optional<InputScriptPlayer> player;
    if (script) {
        InputScriptPlayer::Hooks hooks;
        // Pushed into SDL's queue, the events reach Input by the same road as the device's own.
        hooks.deliver = [](const SDL_Event& event) {
            // SDL_PushEvent takes a non-const pointer and copies the event into the queue, so a
            // local copy is enough.
            SDL_Event copy = event;
            if (SDL_PushEvent(&copy) < 0) Engine::Log::Error(std::string("An input event was lost: ") + SDL_GetError());
        };
        hooks.screenshot = [&app](const std::filesystem::path& path) { return app.Screenshot(path.string()); };
        const std::filesystem::path artefacts =
            options.artefactDir.empty() ? std::filesystem::current_path() : std::filesystem::path(options.artefactDir);
        player.emplace(std::move(*script), std::move(hooks), artefacts);
    }
    int frames = 0;
    bool statsShown = options.stats;
    Autopilot autopilot;
    // A recorded run: from the level request on, the frames, the presses and the line a headless
    // run prints, so that --replay can be checked against it.
    ReplayRecorder recorder;
    // Its address also serves as the key under which the channel listeners are added and later
    // removed.
    HeadlessLevelRun::Outcome outcome;
    // Stays empty until play first begins, which tells a run that never got that far from one that
    // started at time zero.
    std::optional<double> playStart;
    bool recordedEnd = false;
    const GameChannels channels = GameChannels::FindIn(runtime.assets());
    // Closes the recording: fills in the play time and the result, prints the outcome line and
    // saves the file. It returns at once when nothing is being recorded, so the loop's end can
    // call it unconditionally. Play that starts at 4.0 s and is closed at 31.5 s gives 27.5; a run
    // that never reached play gives 0.
    auto finishRecording = [&] {
        if (!recorder.recording()) return;
        recorder.Stop();
        outcome.playSeconds = playStart ? static_cast<float>(runtime.time().time() - *playStart) : 0.0f;
        if (GameController::Instance) {
            if (const GameEndResult* result = GameController::Instance->GetGameEndResult()) outcome.result = *result;
        }
        recorder.file().result = outcome.ToJsonLine();
        std::printf("%s\n", recorder.file().result.c_str());
        std::fflush(stdout);
        std::string error;
        if (!recorder.file().Save(options.record, error)) Engine::Log::Error(error);
    };
    while (true) {
        if (player) {
            player->BeforeFrame(runtime);
            if (player->quitRequested()) break;
        }
        // The recorder brackets the frame, and comes after the script player so that it sees the
        // state the player has left for this frame.
        recorder.BeforeFrame(runtime);
        if (!app.RunFrame(runtime)) break;
        recorder.AfterFrame(runtime);
        ++frames;
        if (Engine::Input::Of(runtime).KeyPressed(SDLK_F3)) statsShown = !statsShown;
        Editor::ShowLevelParams::ShowIn(runtime, statsShown);
        // Esc pauses play (the pause popup's buttons take it from there).
        if (Engine::Input::Of(runtime).KeyPressed(SDLK_ESCAPE) && GameController::Instance &&
            GameController::GameStateValue() == GameState::STATE_PLAY)
            GameController::Instance->PauseGame();
        if (options.autopilot) {
            // The demonstration driver also presses the start popup's play button.
            if (GameController::GameStateValue() == GameState::STATE_BEFORE_PLAY) {
                if (StartGamePopup* popup = runtime.FindObjectOfType<StartGamePopup>()) popup->OnPlayButtonPressed();
            } else if (GameController::GameStateValue() == GameState::STATE_PLAY) {
                autopilot.Drive(runtime);
            }
        }
        if (directLevel) {
            // A level asked for by name does not sit through the promo: it is skipped as a player
            // would, once its skip button is there (a launch past the promo shows none and waits 1 s).
            if (AdController* promo = runtime.FindObjectOfType<AdController>();
                promo && !promo->leaving() && promo->_skipButton && promo->_skipButton->activeInHierarchy())
                promo->Skip();
            // The clock seed is not used here: without a given seed a recording takes 1, so its
            // header holds a repeatable value.
            const std::uint64_t replaySeed = options.seedGiven ? options.seed : 1;
            // A recorded run starts from the same clock as its headless replay: the restart comes
            // right before the request, whose fade reads the length of the frame before it.
            const bool canRequest = runtime.scenes().sceneCount() >= 2 && DirectLevelStart::CanRequest();
            if (canRequest && !options.record.empty()) ReplayClock::Restart(runtime, replaySeed);
            // A refused request leaves directLevel set, so the next frame tries again, restarting
            // the clock again when recording.
            if (canRequest && DirectLevelStart::Request(*directLevel, options.vehicle)) {
                if (!options.record.empty()) {
                    recorder.Begin(channels, *directLevel, GameSettings::GetVehicleSetIndex(),
                                   GameSettings::GetVehicleTransportableSetIndex(), replaySeed);
                    outcome.level = *directLevel;
                    if (channels.itemCollect)
                        channels.itemCollect->ItemCollected.AddFunction(&outcome, [&outcome](int amount, CollectableType type) {
                            // Adds up the amounts, not the events: pickups of 1 and 5 coins give
                            // 6. Other collectables are ignored.
                            if (type == CollectableType::COIN) outcome.coins += amount;
                        });
                    if (channels.gameEnded)
                        channels.gameEnded->GameEnded.AddFunction(&outcome, [&outcome](GameEndedStatus status) {
                            // Keeps the first ending reported during play; later reports, or ones
                            // in another state, do not overwrite it.
                            if (!outcome.endStatus && GameController::GameStateValue() == GameState::STATE_PLAY)
                                outcome.endStatus = status;
                        });
                    if (channels.gameState)
                        channels.gameState->GameStateChanged.AddFunction(&outcome, [&](GameState current, GameState previous) {
                            // Only the first step from before-play to play sets the start, so
                            // resuming from a pause does not move it and paused time is not cut
                            // out by this listener.
                            if (!playStart && current == GameState::STATE_PLAY && previous == GameState::STATE_BEFORE_PLAY)
                                playStart = runtime.time().time();
                        });
                }
                // Clearing the level ends the requests and the promo skipping above.
                directLevel.reset();
            }
        }
        if (recorder.recording() && !recordedEnd && GameController::Instance &&
            GameController::GameStateValue() == GameState::STATE_ENDED) {
            recordedEnd = true;
            finishRecording();
            // A recorded run leaves the loop as soon as its level has ended, without waiting for
            // the player.
            break;
        }
        // Zero or less means no limit. The count rises after each completed frame, so a limit of
        // 300 leaves once the 300th has run.
        if (options.quitAfterFrames > 0 && frames >= options.quitAfterFrames) break;
    }
    // Covers a recording cut short by the window closing, the script or the frame limit, which is
    // saved with what it has so far.
    finishRecording();
    // The listeners hold references to outcome and playStart, which are destroyed before the
    // runtime declared above them, so they are removed while those locals still exist.
    if (channels.itemCollect) channels.itemCollect->ItemCollected.RemoveFunction(&outcome);
    if (channels.gameEnded) channels.gameEnded->GameEnded.RemoveFunction(&outcome);
    if (channels.gameState) channels.gameState->GameStateChanged.RemoveFunction(&outcome);
    if (!options.screenshot.empty() && !app.Screenshot(options.screenshot))
        Engine::Log::Error("The screenshot could not be saved to " + options.screenshot);
    app.Detach();
    return player && player->failed() ? 1 : 0;
}

}  // namespace Tamberlo
