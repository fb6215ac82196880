/*
 * Sets up a level screen for tests without spawning the level's route, and drives it with injected
 * pointer input. The constructor prepares the store, the channels, a catalogue and the English
 * texts; AddLevel fills the catalogue; Load selects a level, builds the scene and runs frames
 * until the level is ready. The director and the controller can be used only after that. Settings,
 * game state and timers are static, so each fixture starts by resetting them.
 */
#include "content/ui/GameScreenFixture.h"

#include "content/scenes/GameSceneBuilder.h"

#include <array>
#include <string_view>

#include <gtest/gtest.h>

#include "content/LevelCatalogueLoader.h"
#include "content/ui/GameScreenBuilder.h"
#include "core/GameController.h"
#include "core/GameLevelsData.h"
#include "core/GameSettings.h"
#include "core/GameTimerController.h"
#include "core/LevelTasksController.h"
#include "core/PersistManager.h"
#include "engine/camera/Camera.h"
#include "engine/core/Scene.h"
#include "engine/i18n/Localization.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Tamberlo::Testing {

LevelTask MakeTask(LevelTaskType type, float target, float one, float two, float three, EpisodeItemType cup) {
    LevelTask task;
    task.taskType = type;
    task.minimalValueToAchieve = target;
    task.starOneThreshold = one;
    task.starTwoThreshold = two;
    task.starThreeThreshold = three;
    task.collectItemType = cup;
    return task;
}

namespace {

// The game controller object of the game scene, without the level it would spawn: the director
// needs the states, the tasks and the result, not the route.
void BuildGameController(Engine::Scene& scene, const GameChannels& channels, const GameLevelsData* levels) {
    Engine::GameObject& camera = scene.CreateGameObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.transform().SetPosition({0.0f, 0.0f, -10.0f});
    camera.AddComponent<Engine::Camera>();

    GameSceneBuilder::BuildGameController(scene, channels, levels);
}

}  // namespace

// These values are static and survive from one test to the next, so they are put back here. The
// store is set before the settings are reset, so that whatever the reset reads or writes goes to
// the new store.
GameScreenFixture::StoreInstall::StoreInstall(Engine::PlayerPrefs* store) {
    PersistManager::SetStore(store);
    GameSettings::ResetToInitialValues();
    GameController::SetGameStateValue(GameState::STATE_UNKNOWN);
    GameTimerController::TIME_ELAPSED = 0.0f;
    GameTimerController::TIME_REMAINING = 0.0f;
}

GameScreenFixture::StoreInstall::~StoreInstall() { PersistManager::SetStore(nullptr); }

// install_ takes the raw pointer of store_, which works because store_ is declared first. In
// destruction install_ clears the pointer before store_ frees the object.
GameScreenFixture::GameScreenFixture()
    : store_(std::make_unique<Engine::MemoryPlayerPrefs>()), install_(store_.get()) {
    channels_ = GameChannels::CreateIn(runtime().assets());
    levels_ = &runtime().assets().Create<GameLevelsData>("GameLevelsData");
    constexpr std::array<std::string_view, 1> kEnglish{"en"};
    Engine::Localization::Of(runtime()).LoadFolder(LevelCatalogueLoader::DefaultAssetDir() / "i18n", kEnglish);
}

void GameScreenFixture::AddLevel(GameEpisode episode, int levelNum, std::vector<LevelTask> tasks) {
    auto level = std::make_unique<GameLevelData>();
    level->levelNum = levelNum;
    level->episode = episode;
    level->levelTasks.levelTasks = std::move(tasks);
    levels_->AddLevelData(episode, std::move(level));
}

void GameScreenFixture::Load(GameEpisode episode, int levelNum) {
    GameSettings::SetGameType(GameType::LEVELS);
    GameSettings::SetCurrentEpisode(episode);
    GameSettings::SetCurrentLevel(levelNum);
    const GameChannels channels = channels_;
    const GameLevelsData* levels = levels_;
    // Captured by reference below, since the builder has to hand the director out. It is read
    // right after LoadScene, so the builder must have run by then.
    GameScene* made = nullptr;
    test_.LoadScene("GameScene", [channels, levels, &made](Engine::Scene& scene) {
        BuildGameController(scene, channels, levels);
        made = GameScreenBuilder::Build(scene, channels).director;
    });
    director_ = made;
    ASSERT_NE(director_, nullptr);
    // Both states count as ready: with the start popup the level waits in STATE_BEFORE_PLAY,
    // without it play may begin at once.
    const bool ready = test_.StepUntil([] {
        const GameState state = GameController::GameStateValue();
        return state == GameState::STATE_BEFORE_PLAY || state == GameState::STATE_PLAY;
    });
    ASSERT_TRUE(ready) << "the level did not start\n" << test_.Errors();
}

GameController& GameScreenFixture::controller() { return *GameController::Instance; }

void GameScreenFixture::Tap(Engine::GameObject& element) {
    Engine::RectTransform& rect = Engine::RectTransform::Of(element);
    const Engine::Canvas* canvas = rect.canvas();
    ASSERT_NE(canvas, nullptr) << element.name() << " is not on a canvas";
    const auto corners = rect.GetWorldCorners();
    const glm::vec2 middle = (corners[0] + corners[2]) * 0.5f;
    const glm::vec2 pixels = canvas->rootCanvas().CanvasToScreen(middle);
    Engine::Input& input = Engine::Input::Of(runtime());
    input.InjectPointerDown(7, pixels);
    test_.Step();
    input.InjectPointerUp(7, pixels);
    test_.Step();
}

// Searches depth first and tests root itself before its children, so with duplicate names the
// first in child order wins.
Engine::GameObject* GameScreenFixture::FindBelow(Engine::GameObject& root, const std::string& name) {
    if (root.name() == name) return &root;
    for (Engine::Transform* child : root.transform().children())
        if (Engine::GameObject* found = FindBelow(child->gameObject(), name)) return found;
    return nullptr;
}

}  // namespace Tamberlo::Testing
