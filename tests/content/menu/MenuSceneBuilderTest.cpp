/*
 * Opens the menu without a level catalogue or spawn data and checks that it still builds, reports
 * both gaps and lets the player move between screens. The fixture puts an in-memory store behind
 * the static settings, and the test drives the screens through the controller.
 */
#include "content/scenes/MenuSceneBuilder.h"

#include <gtest/gtest.h>

#include "core/GameSettings.h"
#include "core/PersistManager.h"
#include "engine/camera/Camera.h"
#include "engine/prefs/MemoryPlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "support/TestRuntime.h"
#include "ui/menu/LevelSelector.h"
#include "ui/menu/MenuController.h"
#include "ui/menu/MenuScene.h"

namespace Tamberlo {
namespace {

struct MenuSceneBuilderTest : ::testing::Test {
    void SetUp() override {
        // The store goes in before the resets, so that settings are never reset against a store
        // from elsewhere.
        PersistManager::SetStore(&store);
        GameSettings::ResetToInitialValues();
        MenuController::ResetToInitialValues();
    }
    void TearDown() override {
        MenuController::ResetToInitialValues();
        GameSettings::ResetToInitialValues();
        // Detached last, since the resets may still use it, and before the store member is
        // destroyed.
        PersistManager::SetStore(nullptr);
    }
    Engine::MemoryPlayerPrefs store;
    Testing::TestRuntime t;
};

TEST_F(MenuSceneBuilderTest, WithoutCatalogueOrSpawnDataTheMenuStillOpensAndSaysWhatIsMissing) {
    MenuSceneBuilder::Menu menu;
    t.LoadScene("MenuScene", [&menu](Engine::Scene& scene) { menu = MenuSceneBuilder::BuildMenu(scene); });
    t.Step();
    EXPECT_TRUE(t.log().Contains(Engine::LogLevel::Error, "no level catalogue"));
    EXPECT_TRUE(t.log().Contains(Engine::LogLevel::Error, "no spawn data"));
    ASSERT_NE(menu.scene, nullptr);
    EXPECT_EQ(MenuController::Instance, menu.controller);
    EXPECT_EQ(menu.episodes.size(), 4u);
    ASSERT_EQ(menu.levels.size(), 20u);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(menu.levels[static_cast<std::size_t>(i)]->levelNum, i + 1);
    EXPECT_EQ(Engine::Camera::Main(t.runtime()), menu.camera);
    EXPECT_TRUE(menu.camera->orthographic());

    menu.controller->ShowVehicleSelection();
    // Gives the screen change time to run; the empty carousel is reported only once vehicle
    // selection opens.
    t.StepSeconds(1.2f);
    EXPECT_TRUE(t.log().Contains(Engine::LogLevel::Error, "the carousel stays empty"));
    // The episode is chosen before the level screen is shown.
    GameSettings::SetCurrentEpisode(GameEpisode::E02);
    menu.controller->ShowLevelScreen();
    t.StepSeconds(1.2f);
    EXPECT_TRUE(menu.scene->levelSelectionScreen->gameObject().activeSelf());
}

}  // namespace
}  // namespace Tamberlo
