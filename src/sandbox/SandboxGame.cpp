/*
 * Runs the sandbox as a program of its own: Run puts a store behind the persistence layer, builds
 * the runtime, opens the window, installs the content, asks for the scene and then steps frames
 * until something ends the loop. Install has to come before Load, because Load asks by name for a
 * scene that Install registers. Both take a runtime from the caller, so neither depends on the
 * window that Run opens.
 */
#include "sandbox/SandboxGame.h"

#include <chrono>
#include <optional>

#include "content/GameContent.h"
#include "content/LevelCatalogueLoader.h"
#include "core/GameEpisode.h"
#include "core/PersistManager.h"
#include "devtools/LevelId.h"
#include "engine/core/AsyncOperation.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/i18n/Localization.h"
#include "engine/input/Input.h"
#include "engine/platform/SdlApplication.h"
#include "engine/prefs/MemoryPlayerPrefs.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiSystem.h"
#include "level/SpawnData.h"
#include "sandbox/SandboxSceneBuilder.h"
#include "shell/AppOptions.h"

namespace Tamberlo {

namespace {

// The sandbox keeps its settings in memory, so trying vehicles never touches the player's progress.
struct StoreInstall {
    explicit StoreInstall(Engine::PlayerPrefs* store) { PersistManager::SetStore(store); }
    ~StoreInstall() { PersistManager::SetStore(nullptr); }
    // A copy's destructor would clear the store while the first holder still relies on it, hence
    // no copies.
    StoreInstall(const StoreInstall&) = delete;
    StoreInstall& operator=(const StoreInstall&) = delete;
};

// Tries a full level first and a bare episode second. Text that parses to UNDEFINED is refused
// with the same warning as text that doesn't parse, while an empty option picks E01 silently.
GameEpisode EpisodeOf(const std::string& level) {
    if (level.empty())
        return GameEpisode::E01;
    if (const auto id = LevelId::Parse(level))
        return id->episode;
    if (const auto episode = ParseGameEpisode(level); episode && *episode != GameEpisode::UNDEFINED)
        return *episode;
    Engine::Log::Warning("--level needs a level like E02-05 or an episode like E02, got '" + level +
                         "'; the sandbox starts in E01");
    return GameEpisode::E01;
}

}  // namespace

std::vector<std::string> SandboxGame::Install(Engine::Runtime& runtime, const std::filesystem::path& assetDir,
                                              const AppOptions& options) {
    Engine::Input::Of(runtime);
    Engine::UiSystem::Of(runtime);
    std::vector<std::string> problems = GameContent::Install(runtime, assetDir);
    const auto* spawnData = runtime.assets().Get<SpawnData>(SpawnData::kAssetName);
    SandboxSceneBuilder::Register(runtime, spawnData, options.vehicle.value_or(0), EpisodeOf(options.level));
    return problems;
}

std::shared_ptr<Engine::AsyncOperation> SandboxGame::Load(Engine::Runtime& runtime) {
    return runtime.scenes().LoadSceneAsync(SandboxSceneBuilder::kSceneName);
}

int SandboxGame::Run(const AppOptions& options) {
    // Destruction runs backwards: the window and the runtime go first, then the installer unhooks
    // the store, and the store itself dies last.
    Engine::MemoryPlayerPrefs store;
    StoreInstall install(&store);

    // The flag decides, not the value, so a requested seed of 0 is honoured.
    const std::uint64_t seed =
        options.seedGiven ? options.seed
                          : static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    Engine::Runtime runtime(seed);
    Engine::SdlApplication::Options windowOptions;
    windowOptions.title = "Tamberlo sandbox";
    windowOptions.fullscreen = options.fullscreen;
    Engine::SdlApplication app(windowOptions);
    if (!app.Open()) {
        Engine::Log::Error("The window could not be opened: " + app.lastError());
        return 1;
    }
    Engine::RenderSystem::Of(runtime);

    const auto assetDir = options.assetDir.empty() ? LevelCatalogueLoader::DefaultAssetDir()
                                                   : std::filesystem::path(options.assetDir);
    for (const auto& problem : Install(runtime, assetDir, options)) Engine::Log::Error(problem);
    if (!options.language.empty())
        Engine::Localization::Of(runtime).SetCurrentLanguage(options.language);

    auto loading = Load(runtime);
    if (!loading) {
        app.Detach();
        return 1;
    }
    int frames = 0;
    while (app.RunFrame(runtime)) {
        ++frames;
        // Resetting the handle makes this run once; later frames skip it.
        if (loading && loading->isDone()) {
            if (Engine::Scene* scene = runtime.scenes().GetSceneByName(SandboxSceneBuilder::kSceneName))
                runtime.scenes().SetActiveScene(*scene);
            loading.reset();
        }
        if (Engine::Input::Of(runtime).KeyPressed(SDLK_ESCAPE))
            app.RequestQuit();
        // Counted after the frame has run, so a limit of 3 runs three full frames; zero or less
        // means no limit.
        if (options.quitAfterFrames > 0 && frames >= options.quitAfterFrames)
            break;
    }
    // A failed screenshot is logged but leaves the exit status at 0.
    if (!options.screenshot.empty() && !app.Screenshot(options.screenshot))
        Engine::Log::Error("The screenshot could not be saved to " + options.screenshot);
    app.Detach();
    return 0;
}

}  // namespace Tamberlo
