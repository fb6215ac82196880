/*
 * Boots the sandbox on its shipped content without a window, steps simulated frames, and checks
 * the director, the car, the camera and the log. Start has to come before the other helpers,
 * because it creates the runtime they read, and a second Start replaces that runtime and ends the
 * objects of the first. Input is injected as key states and takes effect when a frame is stepped,
 * which is why Press steps once after each edge. Saved settings go to a store in memory that is
 * installed for the length of a single test.
 */
#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "content/LevelCatalogueLoader.h"
#include "content/vehicles/VehicleBodyData.h"
#include "content/vehicles/VehicleCatalogLoader.h"
#include "core/PersistManager.h"
#include "engine/camera/CameraRig2D.h"
#include "engine/core/AsyncOperation.h"
#include "engine/input/Input.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/prefs/MemoryPlayerPrefs.h"
#include "engine/ui/ImmediateGui.h"
#include "level/SpawnData.h"
#include "sandbox/CarController.h"
#include "sandbox/SandboxDirector.h"
#include "sandbox/SandboxGame.h"
#include "sandbox/SandboxSceneBuilder.h"
#include "shell/AppOptions.h"
#include "support/TestRuntime.h"
#include "vehicle/VehicleData.h"

namespace Tamberlo::Testing {
namespace {

// The sandbox on the shipped content in a runtime without a window.
class SandboxSceneTest : public ::testing::Test {
protected:
    // Declared before the runtime so that it is destroyed after it, since PersistManager keeps a
    // plain pointer to this member.
    Engine::MemoryPlayerPrefs store;
    std::unique_ptr<TestRuntime> t;

    void SetUp() override { PersistManager::SetStore(&store); }
    // The runtime is torn down while the store is still installed. Clearing the pointer afterwards
    // keeps the next test from reaching a store that died with this fixture.
    void TearDown() override {
        t.reset();
        PersistManager::SetStore(nullptr);
    }

    // Installs and loads the sandbox, activates its scene and returns the director. The reference
    // lives until the next Start or TearDown, as both destroy the runtime that owns it.
    SandboxDirector& Start(const AppOptions& options = {}) {
        t = std::make_unique<TestRuntime>();
        const auto problems = SandboxGame::Install(t->runtime(), LevelCatalogueLoader::DefaultAssetDir(), options);
        // The streamed message is evaluated only when the check fails, so front is not called on
        // an empty list.
        EXPECT_TRUE(problems.empty()) << problems.front();
        auto loading = SandboxGame::Load(t->runtime());
        EXPECT_TRUE(loading);
        // The failed expectation above would not stop the function, so the predicate tests loading
        // again before using it.
        EXPECT_TRUE(t->StepUntil([&] { return loading && loading->isDone(); }, 5));
        Engine::Scene* scene = t->runtime().scenes().GetSceneByName(SandboxSceneBuilder::kSceneName);
        EXPECT_NE(scene, nullptr);
        if (scene)
            t->runtime().scenes().SetActiveScene(*scene);
        t->Step();
        auto* director = t->runtime().FindObjectOfType<SandboxDirector>();
        EXPECT_NE(director, nullptr);
        return *director;
    }
    // Taps a key: one frame sees it down and the next sees it up, so pressing the same key again
    // counts as a new press. Shift goes down before the key and comes up after it, so the frame
    // with the key down has both.
    void Press(SDL_Keycode key, bool withShift = false) {
        auto& input = Engine::Input::Of(t->runtime());
        if (withShift)
            input.InjectKey(SDLK_LSHIFT, true);
        input.InjectKey(key, true);
        t->Step();
        input.InjectKey(key, false);
        if (withShift)
            input.InjectKey(SDLK_LSHIFT, false);
        t->Step();
    }
    // Counts live controllers only, so a car that has been replaced but still has an entry in the
    // behaviour list does not count twice.
    int CarCount() const {
        int count = 0;
        for (Engine::Behaviour* b : t->runtime().behaviours())
            if (b && b->live() && dynamic_cast<CarController*>(b))
                ++count;
        return count;
    }
    const SpawnData& Spawn() const { return *t->runtime().assets().Get<SpawnData>(SpawnData::kAssetName); }
    // The car carries the chassis outlines of the body of the vehicle at index.
    void ExpectBodyOf(const SandboxDirector& director, int index) {
        // A failed ASSERT here returns from this helper alone. The calling test goes on with its
        // next statement.
        ASSERT_NE(director.car(), nullptr);
        const VehicleData* data = Spawn().vehicles[static_cast<std::size_t>(index)];
        const VehicleBodyData* body = VehicleCatalogLoader::FindBody(t->runtime().assets(), *data);
        ASSERT_NE(body, nullptr);
        const auto parts = director.car()->gameObject().GetComponents<Engine::PolygonCollider2D>();
        // The number of parts is compared in full, but only the first outline is compared point by
        // point, so bodies that differ in later parts alone would look the same here.
        ASSERT_EQ(parts.size(), body->chassisParts.size());
        EXPECT_EQ(parts.front()->points(), body->chassisParts.front());
        EXPECT_EQ(director.car()->maxFrontSpeed, data->maxFrontSpeed);
    }
    // Gives an empty name when there are no tiles or the first one is null, which makes the prefix
    // checks in the tests fail instead of crashing.
    static std::string FirstTileName(const SandboxDirector& director) {
        const auto* tile = director.routeTiles().empty() ? nullptr : director.routeTiles().front().get();
        return tile ? tile->name() : std::string();
    }
};

TEST_F(SandboxSceneTest, SceneBuildsTheRouteTheCarAndTheCamera) {
    SandboxDirector& director = Start();
    EXPECT_EQ(director.episode(), GameEpisode::E01);
    EXPECT_EQ(director.vehicleIndex(), 0);
    ASSERT_NE(director.car(), nullptr);
    EXPECT_EQ(CarCount(), 1);
    const auto* episode = Spawn().GetEpisodeSpawnData(GameEpisode::E01);
    ASSERT_NE(episode, nullptr);
    EXPECT_EQ(director.routeTiles().size(), episode->GetTileRoutes().size());
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // the name begins with the prefix.
    EXPECT_EQ(FirstTileName(director).rfind("E01_L01_", 0), 0u) << FirstTileName(director);
    // The tiles lie end to end: the route is as long as their widths together.
    EXPECT_GT(director.RouteSpan().y - director.RouteSpan().x, 200.0f);

    auto* rig = t->runtime().FindObjectOfType<Engine::CameraRig2D>();
    ASSERT_NE(rig, nullptr);
    EXPECT_NE(rig->GetCameraTarget(director.car()->transform()), nullptr);
    EXPECT_EQ(t->log().Count(Engine::LogLevel::Error), 0) << t->Errors();
}

TEST_F(SandboxSceneTest, HeldRightDrivesTheCarAlongTheRoute) {
    SandboxDirector& director = Start();
    // Gives the car a second to settle on its wheels, so the height check and the start position
    // are not taken in mid-fall.
    t->StepSeconds(1.0f);
    CarController* car = director.car();
    ASSERT_NE(car, nullptr);
    const glm::vec3 start = car->transform().position();
    EXPECT_NEAR(start.y, director.GroundHeightAt(start.x), 1.5f) << "the car is not standing on the route";

    // The key is never released, so it counts as held through all the frames stepped below.
    Engine::Input::Of(t->runtime()).InjectKey(SDLK_RIGHT, true);
    const double began = t->runtime().time().time();
    t->StepSeconds(3.0f);
    EXPECT_NEAR(t->runtime().time().time() - began, 3.0, 0.02);
    // A reset would build or move a car and spoil the distance measured from start, so the same
    // object must still be there.
    ASSERT_EQ(director.car(), car) << "the car was replaced while driving";
    EXPECT_GT(car->transform().position().x - start.x, 10.0f);
    // Driving towards positive x goes with a negative currentSpeed, so faster means further below
    // zero.
    EXPECT_LT(car->currentSpeed, -500.0f);
    // The camera went along.
    auto* camera = t->runtime().FindWithTag("MainCamera");
    ASSERT_NE(camera, nullptr);
    EXPECT_GT(camera->transform().position().x, start.x + 5.0f);
    EXPECT_EQ(t->log().Count(Engine::LogLevel::Error), 0) << t->Errors();
}

TEST_F(SandboxSceneTest, KeysSwitchTheVehicle) {
    SandboxDirector& director = Start();
    const int count = static_cast<int>(Spawn().vehicles.size());
    // With fewer than three vehicles, Tab from index 1 could not reach index 2 and the expected
    // values below would not hold.
    ASSERT_GE(count, 3);
    t->StepSeconds(0.5f);

    struct Step {
        SDL_Keycode key;
        bool shift;
        int expected;
    };
    // Each row starts from the index the previous one left: 0, then 1, 2, 1, 0, then back past the
    // first to count - 1, and forward past the last to 0. The order of the rows therefore matters.
    const Step steps[] = {
        {SDLK_2, false, 1},
        {SDLK_TAB, false, 2},
        {SDLK_TAB, true, 1},
        {SDLK_1, false, 0},
        {SDLK_TAB, true, count - 1},
        {SDLK_TAB, false, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.expected);
        Press(step.key, step.shift);
        EXPECT_EQ(director.vehicleIndex(), step.expected);
        ExpectBodyOf(director, step.expected);
        // The old car must be gone by the time Press returns, not merely hidden behind the new
        // one.
        EXPECT_EQ(CarCount(), 1);
        auto* rig = t->runtime().FindObjectOfType<Engine::CameraRig2D>();
        EXPECT_NE(rig->GetCameraTarget(director.car()->transform()), nullptr);
    }
    t->StepSeconds(1.0f);
    EXPECT_EQ(t->log().Count(Engine::LogLevel::Error), 0) << t->Errors();
}

TEST_F(SandboxSceneTest, AMissingVehicleWarnsAndKeepsTheCar) {
    SandboxDirector& director = Start();
    const int count = static_cast<int>(Spawn().vehicles.size());
    CarController* before = director.car();
    // These are the nearest indices outside the valid range on either side. The warning counts
    // from one, so -1 is reported as vehicle 0 and count as count + 1.
    for (int index : {-1, count}) {
        SCOPED_TRACE(index);
        // Emptied each round so that the warning found belongs to this index. It also means that
        // the error count at the end covers only what was logged since the last round began.
        t->log().Clear();
        EXPECT_FALSE(director.SelectVehicle(index));
        EXPECT_EQ(director.vehicleIndex(), 0);
        // Comparing pointers shows that the car was left alone and not rebuilt as an equal one.
        EXPECT_EQ(director.car(), before);
        EXPECT_TRUE(t->log().Contains(Engine::LogLevel::Warning, "has no vehicle " + std::to_string(index + 1)));
    }
    EXPECT_EQ(CarCount(), 1);
    EXPECT_EQ(t->log().Count(Engine::LogLevel::Error), 0) << t->Errors();
}

TEST_F(SandboxSceneTest, PageKeysSwitchTheEpisodeAndPutTheCarAtTheStart) {
    SandboxDirector& director = Start();
    Engine::Input::Of(t->runtime()).InjectKey(SDLK_RIGHT, true);
    t->StepSeconds(2.0f);
    Engine::Input::Of(t->runtime()).InjectKey(SDLK_RIGHT, false);
    // Taken once from the first episode and used for all of them, so the test also requires each
    // route to begin at about the same x.
    const float startX = director.RouteSpan().x + SandboxDirector::kStartInset;
    // Without this the later position checks would prove nothing, since a car that never left the
    // start would pass them too.
    ASSERT_GT(director.car()->transform().position().x, startX + 3.0f);

    struct Step {
        SDL_Keycode key;
        GameEpisode expected;
    };
    // Goes from E01 up to E03 and back down, then once more past the first episode, which wraps
    // round to E04.
    const Step steps[] = {
        {SDLK_PAGEDOWN, GameEpisode::E02},
        {SDLK_PAGEDOWN, GameEpisode::E03},
        {SDLK_PAGEUP, GameEpisode::E02},
        {SDLK_PAGEUP, GameEpisode::E01},
        {SDLK_PAGEUP, GameEpisode::E04},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(ToString(step.expected));
        Press(step.key);
        EXPECT_EQ(director.episode(), step.expected);
        EXPECT_EQ(FirstTileName(director).rfind(ToString(step.expected) + "_L01_", 0), 0u) << FirstTileName(director);
        ASSERT_NE(director.car(), nullptr);
        // Press has already stepped two frames with the new car, so a small drift from the exact
        // start is allowed.
        EXPECT_NEAR(director.car()->transform().position().x, startX, 0.5f);
        EXPECT_EQ(CarCount(), 1);
    }
    t->StepSeconds(1.0f);
    EXPECT_NEAR(director.car()->transform().position().y, director.GroundHeightAt(startX), 1.5f);
    EXPECT_EQ(t->log().Count(Engine::LogLevel::Error), 0) << t->Errors();
}

TEST_F(SandboxSceneTest, FallenCarGoesBackToTheStart) {
    SandboxDirector& director = Start();
    t->StepSeconds(0.5f);
    // Puts the car far below the route at x 40, away from the start, so that both coordinates have
    // to change for the checks to pass.
    director.car()->transform().SetPosition({40.0f, -100.0f, 0.0f});
    t->Step(2);
    ASSERT_NE(director.car(), nullptr);
    const glm::vec3 at = director.car()->transform().position();
    EXPECT_NEAR(at.x, director.RouteSpan().x + SandboxDirector::kStartInset, 0.5f);
    EXPECT_GT(at.y, director.GroundHeightAt(at.x));
    EXPECT_EQ(CarCount(), 1);
}

TEST_F(SandboxSceneTest, CommandLineChoosesTheFirstVehicleAndEpisode) {
    struct Case {
        const char* level;
        int vehicle;
        GameEpisode episode;
    };
    // The first row carries a level number after the episode, and the choice of episode must come
    // out the same as without it.
    const Case cases[] = {{"E03-04", 2, GameEpisode::E03}, {"E02", 1, GameEpisode::E02}, {"", 0, GameEpisode::E01}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        AppOptions options;
        options.level = c.level;
        options.vehicle = c.vehicle;
        // Replaces the runtime of the previous round, so the log checked below holds the messages
        // of this case alone.
        SandboxDirector& director = Start(options);
        EXPECT_EQ(director.episode(), c.episode);
        EXPECT_EQ(director.vehicleIndex(), c.vehicle);
        ExpectBodyOf(director, c.vehicle);
        EXPECT_EQ(t->log().Count(Engine::LogLevel::Error), 0) << t->Errors();
    }
}

TEST_F(SandboxSceneTest, BadCommandLineChoicesFallBackWithAWarning) {
    AppOptions options;
    options.level = "nowhere";
    // Vehicle numbers in messages count from one, which is why index 42 shows up as 43 in the
    // warning.
    options.vehicle = 42;
    SandboxDirector& director = Start(options);
    EXPECT_EQ(director.episode(), GameEpisode::E01);
    EXPECT_EQ(director.vehicleIndex(), 0);
    EXPECT_NE(director.car(), nullptr);
    EXPECT_TRUE(t->log().Contains(Engine::LogLevel::Warning, "'nowhere'"));
    EXPECT_TRUE(t->log().Contains(Engine::LogLevel::Warning, "has no vehicle 43"));
    EXPECT_EQ(t->log().Count(Engine::LogLevel::Error), 0) << t->Errors();
}

TEST_F(SandboxSceneTest, HelpLineNamesTheEpisodeTheVehicleAndTheKeys) {
    SandboxDirector& director = Start();
    // The 2 key selects index 1, so the help text has to show it as the second of the list, in the
    // form (2/n).
    Press(SDLK_2);
    const std::string text = director.HelpText();
    EXPECT_NE(text.find("E01"), std::string::npos) << text;
    EXPECT_NE(text.find(Spawn().vehicles[1]->vehicleName), std::string::npos) << text;
    EXPECT_NE(text.find("(2/" + std::to_string(Spawn().vehicles.size()) + ")"), std::string::npos) << text;
    EXPECT_NE(text.find("PageUp/PageDown"), std::string::npos) << text;
    Engine::ImmediateGui gui;
    director.OnGui(gui);
    // The whole help line is drawn as a single command, and its text must equal HelpText, so what
    // is shown cannot drift from what is checked above.
    ASSERT_EQ(gui.commands().size(), 1u);
    EXPECT_EQ(gui.commands().front().text, text);
}

}  // namespace
}  // namespace Tamberlo::Testing
