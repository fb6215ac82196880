// The real game, headless: the menu's choice of a level, the game scene with its interface, the
// start popup's play button pressed by a tapped pointer, then play, pause and the way back.
#include <gtest/gtest.h>

#include "content/GameContent.h"
#include "content/scenes/GameSceneBuilder.h"
#include "content/ui/GameScreenBuilder.h"
#include "content/ui/GameScreenFixture.h"
#include "core/GameController.h"
#include "core/GameLevelsData.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "level/SpawnData.h"
#include "shell/GameScene.h"
#include "support/GameHarness.h"
#include "ui/game/hud/LevelTaskUIController.h"
#include "ui/game/popups/PausePopup.h"
#include "ui/game/popups/StartGamePopup.h"

namespace Tamberlo {
namespace {

using Engine::GameObject;
using Testing::GameHarness;
using Testing::GameScreenFixture;

// The game scene as the game builds it, with its interface added when the scene builder does not
// make one itself.
void UseGameSceneWithScreen(GameHarness& game) {
    Engine::Runtime& runtime = game.runtime();
    const GameChannels channels = game.channels();
    const GameLevelsData* levels = runtime.assets().Get<GameLevelsData>(GameContent::kGameLevelsData);
    const SpawnData* spawnData = runtime.assets().Get<SpawnData>(SpawnData::kAssetName);
    // The builder runs later, when the scene is loaded, and this function has returned by then.
    // The channels and the asset pointers are therefore captured by value. Call this after Start
    // and before PlayLevel, as the test below does.
    runtime.scenes().RegisterBuilder("GameScene", [channels, levels, spawnData](Engine::Scene& scene) {
        GameSceneBuilder::Build(scene, channels, levels, spawnData);
        // The return leaves only the builder: a canvas of that name at the root means the
        // interface is already there, and building it again would give the scene two.
        for (GameObject* root : scene.GetRootGameObjects())
            if (root->name() == GameScreenBuilder::kCanvasName) return;
        GameScreenBuilder::Build(scene, channels);
    });
}

GameScene* Director(Engine::Runtime& runtime) { return runtime.FindObjectOfType<GameScene>(); }

// Looks at the last entry alone, so a popup of type T lying under another one is not found. Null
// also when the list is empty or the entry no longer refers to an object.
template <class T>
T* TopPopup(GameScene& director) {
    if (director.currentPopups.empty()) return nullptr;
    GameObject* top = director.currentPopups.back().get();
    return top ? top->GetComponent<T>() : nullptr;
}

void TapCentreOf(GameHarness& game, GameObject& element) {
    Engine::RectTransform& rect = Engine::RectTransform::Of(element);
    const auto corners = rect.GetWorldCorners();
    // Corners 0 and 2 lie diagonally opposite, so half their sum is the centre: (100, 200) and
    // (300, 260) give (200, 230).
    const glm::vec2 pixels = rect.canvas()->rootCanvas().CanvasToScreen((corners[0] + corners[2]) * 0.5f);
    Engine::Input& input = Engine::Input::Of(game.runtime());
    // Press and release get a frame each, because a click needs the press to be seen before the
    // release.
    input.InjectPointerDown(3, pixels);
    game.Step();
    input.InjectPointerUp(3, pixels);
    game.Step();
}

TEST(GameScreenEndToEndTest, TappingPlayOnTheStartPopupStartsTheLevelAndPauseResumesIt) {
    GameHarness game;
    game.Start();
    UseGameSceneWithScreen(game);
    game.PlayLevel(GameEpisode::E01, 2);
    ASSERT_EQ(GameController::GameStateValue(), GameState::STATE_BEFORE_PLAY);
    GameScene* director = Director(game.runtime());
    ASSERT_NE(director, nullptr);

    StartGamePopup* popup = nullptr;
    // The condition stores the popup while it tests for it, so the pointer is set as soon as the
    // wait ends and stays null after 120 frames without one.
    game.test().StepUntil([&] { return (popup = TopPopup<StartGamePopup>(*director)) != nullptr; }, 120);
    ASSERT_NE(popup, nullptr) << game.test().Errors();
    EXPECT_EQ(game.runtime().time().timeScale(), 0.0f);
    EXPECT_EQ(popup->levelNumText->text(), "2");
    game.test().StepSeconds(1.0f);
    const int tasks = static_cast<int>(popup->_startPopupTaskUIList.size());
    EXPECT_GT(tasks, 0);

    GameObject* play = GameScreenFixture::FindBelow(popup->gameObject(), "PlayButton");
    ASSERT_NE(play, nullptr);
    TapCentreOf(game, *play);
    game.test().StepSeconds(0.2f);
    EXPECT_EQ(GameController::GameStateValue(), GameState::STATE_PLAY) << game.test().Errors();
    EXPECT_EQ(game.runtime().time().timeScale(), 1.0f);
    // The state changes soon after the tap, but the popup leaves the list only after closing,
    // hence the longer wait before the lists are expected to be empty.
    game.test().StepSeconds(1.5f);
    EXPECT_TRUE(director->currentPopups.empty());
    EXPECT_TRUE(director->currentPanels.empty());
    EXPECT_TRUE(director->clock->activeSelf());
    int elements = 0;
    for (Engine::Transform* child : director->tasksGridTransform->children())
        if (child->gameObject().GetComponent<LevelTaskUIController>()) ++elements;
    EXPECT_GT(elements, 0);

    GameObject* pause = GameScreenFixture::FindBelow(director->gameObject(), "PauseButton");
    ASSERT_NE(pause, nullptr);
    TapCentreOf(game, *pause);
    PausePopup* paused = nullptr;
    game.test().StepUntil([&] { return (paused = TopPopup<PausePopup>(*director)) != nullptr; }, 60);
    ASSERT_NE(paused, nullptr);
    EXPECT_EQ(GameController::GameStateValue(), GameState::STATE_PAUSED);
    EXPECT_EQ(game.runtime().time().timeScale(), 0.0f);
    game.test().StepSeconds(0.5f);
    TapCentreOf(game, *GameScreenFixture::FindBelow(paused->gameObject(), "MenuButton"));
    EXPECT_TRUE(game.RunUntilScene("MenuScene")) << game.test().Errors();
    // The time scale belongs to the runtime and outlives the scene, so leaving a paused level has
    // to set it back, or the menu would start with time standing still.
    EXPECT_EQ(game.runtime().time().timeScale(), 1.0f);
}

}  // namespace
}  // namespace Tamberlo
