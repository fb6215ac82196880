/*
 * Drives scene loading and unloading one frame at a time and checks when each stage becomes
 * visible. A test registers a builder or calls the LoadScene helper, requests the work, then
 * advances a TestRuntime with Step, because both loads and unloads finish during a later step and
 * not inside the request. Recorder components write their lifecycle hooks to a shared HookJournal,
 * and comparing its entries shows the order of builder, creation, enabling and destruction.
 * Refused requests are checked through a null operation or a false result together with the
 * messages in the runtime's log.
 */
#include "engine/core/SceneManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "support/HookRecorder.h"
#include "support/TestRuntime.h"

namespace Tamberlo::Testing {
namespace {

using Engine::GameObject;
using Engine::LogLevel;
using Engine::Scene;
using Engine::SceneManager;
using Strings = std::vector<std::string>;

// The persistent scene holds slot 0 and is also the active scene until another one is chosen. Its
// build index is -1, whereas registered scenes count from 0. Indices outside the list, on either
// side, give null.
TEST(SceneManagerTest, PersistentSceneExistsFromTheStart) {
    TestRuntime t;
    SceneManager& scenes = t.runtime().scenes();
    ASSERT_EQ(scenes.sceneCount(), 1);
    Scene& persistent = *scenes.GetSceneAt(0);
    EXPECT_EQ(persistent.name(), "DontDestroyOnLoad");
    EXPECT_EQ(persistent.buildIndex(), -1);
    EXPECT_TRUE(persistent.isLoaded());
    EXPECT_EQ(&scenes.persistentScene(), &persistent);
    EXPECT_EQ(&scenes.GetActiveScene(), &persistent);
    EXPECT_EQ(scenes.GetSceneAt(1), nullptr);
    EXPECT_EQ(scenes.GetSceneAt(-1), nullptr);
}

// A request made in frame N completes in frame N + 1, whether it comes from outside the loop or
// from an Update hook. The builder runs in that same later frame, which is why builtInFrame is
// compared with doneFrame.
TEST(SceneManagerTest, LoadCompletesAtTheEndOfTheFrameAfterTheRequest) {
    // Declared before the runtime and so destroyed after it: a hook that fires during teardown
    // still has a journal to write to.
    HookJournal j;
    TestRuntime t;
    SceneManager& scenes = t.runtime().scenes();
    std::int64_t builtInFrame = -1;
    scenes.RegisterBuilder("Level", [&](Scene&) { builtInFrame = t.time().frameCount(); });

    struct Case {
        const char* name;
        int framesBefore;
        bool fromUpdate;
    };
    const Case cases[] = {
        {"before the first frame", 0, false}, {"between frames", 3, false}, {"inside a frame", 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        t.Step(c.framesBefore);
        std::shared_ptr<Engine::AsyncOperation> op;
        std::int64_t requestFrame = -1;
        std::int64_t doneFrame = -1;
        auto request = [&] {
            requestFrame = t.time().frameCount();
            op = scenes.LoadSceneAsync("Level");
            ASSERT_NE(op, nullptr);
            EXPECT_FALSE(op->isDone()) << "never inside the call";
            op->OnCompleted([&] { doneFrame = t.time().frameCount(); });
        };
        auto& requester = t.Spawn<HookRecorder>("Requester", j, "requester");
        if (c.fromUpdate) {
            requester.onUpdate = [&](HookRecorder& self) {
                request();
                // Makes the request a one-off. If the hook stayed, the next Step would ask again
                // and replace op with a new, unfinished operation, and the isDone check below
                // would fail.
                self.onUpdate = nullptr;
            };
            t.Step(1);
            // Also catches a hook that did not run at all. An ASSERT inside the lambda leaves only
            // the lambda, not the test.
            ASSERT_NE(op, nullptr);
            EXPECT_FALSE(op->isDone()) << "not in the frame of the request";
        } else {
            request();
        }
        // For the request from Update this is the second step: the first one ran the hook, this
        // one finishes the load.
        t.Step(1);
        ASSERT_TRUE(op->isDone());
        EXPECT_EQ(doneFrame, requestFrame + 1);
        EXPECT_EQ(builtInFrame, doneFrame);
        t.runtime().DestroyImmediate(requester.gameObject());
    }
    // The persistent scene plus one "Level" from each of the three cases: loading the same name
    // again adds another scene and replaces nothing.
    EXPECT_EQ(scenes.sceneCount(), 4) << "loads are additive";
}

TEST(SceneManagerTest, HooksRunAfterTheBuilderAndTheSceneIsNotMadeActive) {
    HookJournal j;
    TestRuntime t;
    SceneManager& scenes = t.runtime().scenes();
    // Registered first so that it takes build index 0 and "Level" gets 1, which is checked below.
    scenes.RegisterBuilder("Menu", [](Scene&) {});
    // While the builder runs, the scene does not count as loaded and hooks are held back. They
    // fire after it returns, Create then Enable for one object before the next, with the parent
    // World ahead of its child Car.
    scenes.RegisterBuilder("Level", [&](Scene& scene) {
        EXPECT_FALSE(scene.isLoaded());
        GameObject& world = scene.CreateGameObject("World");
        world.AddComponent<HookRecorder>(j, "world");
        GameObject& car = scene.CreateGameObject("Car");
        car.transform().SetParent(&world.transform());
        car.AddComponent<HookRecorder>(j, "car");
        scene.CreateGameObject("Sky").AddComponent<HookRecorder>(j, "sky");
        j.Add("builder:Return");
    });
    auto op = scenes.LoadSceneAsync("Level");
    t.Step(1);
    ASSERT_TRUE(op->isDone());
    EXPECT_EQ(j.entries(), (Strings{"builder:Return", "world:Create", "world:Enable", "car:Create",
                                    "car:Enable", "sky:Create", "sky:Enable"}));
    Scene* level = scenes.GetSceneByName("Level");
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(level->isLoaded());
    EXPECT_EQ(level->buildIndex(), 1);
    EXPECT_EQ(level->objectCount(), 3);
    EXPECT_EQ(scenes.GetSceneAt(1), level);
    EXPECT_EQ(&scenes.GetActiveScene(), &scenes.persistentScene());
    EXPECT_TRUE(scenes.SetActiveScene(*level));
    // An object created through the runtime, with no scene named, lands in the active scene.
    EXPECT_EQ(&t.runtime().CreateGameObject("New").scene(), level);
}

// Covers both ways to place a prefab from a builder: under a parent transform, where the copy
// joins the parent's scene, and directly into a scene as a root. Their hooks wait like those of
// ordinary objects, and the coin runs right after its parent, ahead of the car.
TEST(SceneManagerTest, TemplatesPlacedByTheBuilderWaitForTheSceneToLoad) {
    HookJournal j;
    TestRuntime t;
    Engine::Prefab coin("Coin", [&](GameObject& root) { root.AddComponent<HookRecorder>(j, "coin"); });
    Engine::Prefab car("Car", [&](GameObject& root) { root.AddComponent<HookRecorder>(j, "car"); });
    Scene& level = t.LoadScene("Level", [&](Scene& scene) {
        GameObject& track = scene.CreateGameObject("Track");
        track.AddComponent<HookRecorder>(j, "track");
        GameObject& placed = t.runtime().Instantiate(coin, &track.transform());
        EXPECT_EQ(&placed.scene(), &scene);
        EXPECT_EQ(&t.runtime().Instantiate(car, scene).scene(), &scene);
        j.Add("builder:Return");
    });
    EXPECT_EQ(j.entries(), (Strings{"builder:Return", "track:Create", "track:Enable", "coin:Create",
                                    "coin:Enable", "car:Create", "car:Enable"}));
    // Track and the car copy are roots; the coin hangs under Track and is not counted.
    EXPECT_EQ(level.GetRootGameObjects().size(), 2u);
    EXPECT_EQ(t.runtime().Find("Track/Coin(Clone)")->transform().parent()->gameObject().name(), "Track");
}

TEST(SceneManagerTest, UnknownOrBrokenScenesAreReported) {
    TestRuntime t;
    SceneManager& scenes = t.runtime().scenes();
    EXPECT_EQ(scenes.LoadSceneAsync("Nowhere"), nullptr);
    EXPECT_EQ(t.log().Texts(LogLevel::Error), Strings{"Scene 'Nowhere' is not registered"});
    EXPECT_FALSE(scenes.HasBuilder("Nowhere"));

    // Throws with one object already made. The half-built scene is dropped, yet the operation
    // still reports done, so code waiting on it is not left hanging.
    scenes.RegisterBuilder("Broken", [](Scene& scene) {
        scene.CreateGameObject("Half");
        throw std::runtime_error("bad data");
    });
    auto op = scenes.LoadSceneAsync("Broken");
    t.Step(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(scenes.GetSceneByName("Broken"), nullptr);
    EXPECT_EQ(scenes.sceneCount(), 1);
    EXPECT_TRUE(t.log().Contains(LogLevel::Error, "Scene 'Broken' failed to build: bad data"));

    EXPECT_EQ(scenes.UnloadSceneAsync(scenes.persistentScene()), nullptr);
    EXPECT_EQ(scenes.sceneCount(), 1);
    // One error for each refusal: the unknown name, the failed build and the attempt to unload the
    // persistent scene.
    EXPECT_EQ(t.log().Count(LogLevel::Error), 3);
}

// Removes scenes in the order B, C, A while watching the active scene: from B it passes to C, then
// to A, and with no content scene left it falls back to the persistent one.
TEST(SceneManagerTest, UnloadDestroysTheSceneOnALaterFrameAndHandsOverTheActiveScene) {
    HookJournal j;
    TestRuntime t;
    SceneManager& scenes = t.runtime().scenes();
    for (const char* name : {"A", "B", "C"}) {
        const std::string label = name;
        t.LoadScene(name, [&j, label](Scene& scene) {
            scene.CreateGameObject(label).AddComponent<HookRecorder>(j, label);
        });
    }
    Scene& a = *scenes.GetSceneByName("A");
    Scene& b = *scenes.GetSceneByName("B");
    Scene& c = *scenes.GetSceneByName("C");
    ASSERT_TRUE(scenes.SetActiveScene(b));
    // A Ref turns false once its object is destroyed, so it can still be asked after the unload,
    // when a plain reference to the object would dangle.
    Engine::Ref<GameObject> bObject(b.GetRootGameObjects().front());
    j.Clear();

    auto op = scenes.UnloadSceneAsync(b);
    ASSERT_NE(op, nullptr);
    EXPECT_EQ(scenes.UnloadSceneAsync(b), op) << "asking twice gives the pending operation";
    EXPECT_FALSE(op->isDone());
    EXPECT_TRUE(bObject);
    t.Step(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(bObject);
    EXPECT_EQ(j.Only("Disable"), Strings{"B:Disable"});
    EXPECT_EQ(j.Only("Destroy"), Strings{"B:Destroy"});
    EXPECT_EQ(scenes.GetSceneByName("B"), nullptr);
    EXPECT_EQ(&scenes.GetActiveScene(), &c) << "the last other loaded content scene takes over";

    scenes.UnloadSceneAsync(c);
    t.Step(1);
    EXPECT_EQ(&scenes.GetActiveScene(), &a);
    scenes.UnloadSceneAsync(a);
    t.Step(1);
    EXPECT_EQ(&scenes.GetActiveScene(), &scenes.persistentScene());
    EXPECT_EQ(scenes.sceneCount(), 1);
    EXPECT_EQ(t.log().Count(LogLevel::Error), 0) << t.Errors();
}

TEST(SceneManagerTest, UnloadingAnUnloadedSceneIsRefused) {
    TestRuntime t;
    SceneManager& scenes = t.runtime().scenes();
    Scene& level = t.LoadScene("Level", [](Scene&) {});
    scenes.UnloadSceneAsync(level);
    t.Step(1);
    // Constructed directly, so the manager does not have it in its list. Both unloading it and
    // making it active are refused.
    Scene stray(t.runtime(), "Stray", 7);
    EXPECT_EQ(scenes.UnloadSceneAsync(stray), nullptr);
    EXPECT_TRUE(t.log().Contains(LogLevel::Error, "Scene 'Stray' is not loaded"));
    EXPECT_FALSE(scenes.SetActiveScene(stray));
}

TEST(SceneManagerTest, DontDestroyOnLoadSurvivesTheUnload) {
    HookJournal j;
    TestRuntime t;
    SceneManager& scenes = t.runtime().scenes();
    Scene& level = t.LoadScene("Level", [&](Scene& scene) {
        GameObject& music = scene.CreateGameObject("Music");
        music.AddComponent<HookRecorder>(j, "music");
        GameObject& track = scene.CreateGameObject("Track");
        track.transform().SetParent(&music.transform());
        track.AddComponent<HookRecorder>(j, "track");
        GameObject& door = scene.CreateGameObject("Door");
        scene.CreateGameObject("Handle").transform().SetParent(&door.transform());
    });
    GameObject* music = t.runtime().Find("Music");
    ASSERT_NE(music, nullptr);
    t.runtime().DontDestroyOnLoad(*music);
    EXPECT_EQ(&music->scene(), &scenes.persistentScene());
    EXPECT_EQ(&music->transform().GetChild(0)->gameObject().scene(), &scenes.persistentScene());

    GameObject* handle = t.runtime().Find("Door/Handle");
    ASSERT_NE(handle, nullptr);
    // Handle is a child of Door, so the call leaves it in its scene and logs one warning. Music
    // above was a root and took its child Track along.
    t.runtime().DontDestroyOnLoad(*handle);
    EXPECT_EQ(&handle->scene(), &level) << "only root objects move";
    EXPECT_EQ(t.log().Count(LogLevel::Warning), 1);

    j.Clear();
    scenes.UnloadSceneAsync(level);
    // The unload is over within these steps, and the two updates expected of music below show that
    // it kept running in both.
    t.Step(2);
    EXPECT_TRUE(j.Only("Disable").empty()) << "nothing of the moved tree was disabled";
    EXPECT_TRUE(j.Only("Destroy").empty());
    EXPECT_EQ(t.runtime().Find("Music/Track"), &music->transform().GetChild(0)->gameObject());
    EXPECT_EQ(music->GetComponent<HookRecorder>()->updates, 2);
}

TEST(SceneManagerTest, BuildIndicesFollowRegistrationAndSurviveReplacement) {
    TestRuntime t;
    SceneManager& scenes = t.runtime().scenes();
    int version = 0;
    scenes.RegisterBuilder("Menu", [&](Scene&) { version = 1; });
    scenes.RegisterBuilder("Garage", [](Scene&) {});
    // Registering a name again replaces the builder but keeps its index. LoadScene then brings in
    // a builder of its own, so neither lambda runs and version stays 0, while Menu remains 0 and
    // Garage 1.
    scenes.RegisterBuilder("Menu", [&](Scene&) { version = 2; });
    Scene& menu = t.LoadScene("Menu", nullptr);
    EXPECT_EQ(version, 0) << "an empty builder builds an empty scene";
    EXPECT_EQ(menu.buildIndex(), 0);
    EXPECT_EQ(t.LoadScene("Garage", [](Scene&) {}).buildIndex(), 1);
}

}  // namespace
}  // namespace Tamberlo::Testing
