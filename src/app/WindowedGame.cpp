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
#include "devtools/LevelId.h"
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

struct StoreInstall {
    explicit StoreInstall(Engine::PlayerPrefs* store) { PersistManager::SetStore(store); }
    ~StoreInstall() { PersistManager::SetStore(nullptr); }
};

}  // namespace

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
        if (GameController::Instance && GameController::GameStateValue() == GameState::STATE_PLAY)
            GameController::Instance->PauseGame();
    };
    std::optional<LevelId> directLevel;
    if (!options.level.empty()) {
        directLevel = LevelId::Parse(options.level);
        if (!directLevel) Engine::Log::Error("--level needs a level like E01-05, got '" + options.level + "'");
    }
    std::optional<InputScriptPlayer> player;
    if (script) {
        InputScriptPlayer::Hooks hooks;
        // Pushed into SDL's queue, the events reach Input by the same road as the device's own.
        hooks.deliver = [](const SDL_Event& event) {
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
    while (true) {
        if (player) {
            player->BeforeFrame(runtime);
            if (player->quitRequested()) break;
        }
        if (!app.RunFrame(runtime)) break;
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
            // A level asked for by name goes straight in: no promo first.
            if (AdController* promo = runtime.FindObjectOfType<AdController>(); promo && !promo->leaving()) promo->Skip();
            if (runtime.scenes().sceneCount() >= 2 && DirectLevelStart::Request(*directLevel, options.vehicle))
                directLevel.reset();
        }
        if (options.quitAfterFrames > 0 && frames >= options.quitAfterFrames) break;
    }
    if (!options.screenshot.empty() && !app.Screenshot(options.screenshot))
        Engine::Log::Error("The screenshot could not be saved to " + options.screenshot);
    app.Detach();
    return player && player->failed() ? 1 : 0;
}

}  // namespace Tamberlo
