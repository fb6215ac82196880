#include "engine/core/Behaviour.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "support/HookRecorder.h"
#include "support/TestRuntime.h"

namespace Tamberlo::Testing {
namespace {

using Engine::GameObject;
using Strings = std::vector<std::string>;

GameObject& AddChild(GameObject& parent, const std::string& name) {
    GameObject& child = parent.scene().CreateGameObject(name);
    child.transform().SetParent(&parent.transform(), false);
    return child;
}

TEST(BehaviourStartTest, StartsOnceInTheFirstFrameItIsLiveInCreationOrder) {
    HookJournal j;
    TestRuntime t;
    GameObject& parent = t.CreateObject("Parent");
    GameObject& child = AddChild(parent, "Child");
    auto& childRecorder = child.AddComponent<HookRecorder>(j, "child");  // created first
    auto& parentRecorder = parent.AddComponent<HookRecorder>(j, "parent");
    GameObject& dormant = t.CreateObject("Dormant");
    dormant.SetActive(false);
    auto& dormantRecorder = dormant.AddComponent<HookRecorder>(j, "dormant");
    auto& disabled = t.Spawn<HookRecorder>("Disabled", j, "disabled");
    disabled.SetEnabled(false);
    HookRecorder* late = nullptr;
    parentRecorder.onStart = [&](HookRecorder&) { late = &t.Spawn<HookRecorder>("Late", j, "late"); };

    EXPECT_TRUE(j.Only("Start").empty()) << "nothing starts before the first frame";
    t.Step(1);
    EXPECT_EQ(j.Only("Start"), (Strings{"child:Start", "parent:Start"}));
    EXPECT_EQ(childRecorder.updates, 1) << "OnStart comes before the first OnUpdate";
    ASSERT_NE(late, nullptr);
    EXPECT_FALSE(late->started()) << "created during the start step: starts next frame";
    EXPECT_FALSE(dormantRecorder.started());

    t.Step(1);
    EXPECT_EQ(j.Only("Start"), (Strings{"child:Start", "parent:Start", "late:Start"}));
    dormant.SetActive(true);
    disabled.SetEnabled(true);
    t.Step(1);
    EXPECT_EQ(j.Only("Start"),
              (Strings{"child:Start", "parent:Start", "late:Start", "dormant:Start", "disabled:Start"}));
    dormant.SetActive(false);
    dormant.SetActive(true);
    t.Step(3);
    EXPECT_EQ(j.Only("Start").size(), 5u) << "OnStart runs once per behaviour";
}

TEST(BehaviourStateTest, EnabledFlagAndActiveObjectDecideLiveness) {
    HookJournal j;
    TestRuntime t;
    auto& recorder = t.Spawn<HookRecorder>("Object", j, "r");
    GameObject& object = recorder.gameObject();
    EXPECT_EQ(j.entries(), (Strings{"r:Create", "r:Enable"})) << "hooks run inside AddComponent";
    EXPECT_TRUE(recorder.live());

    recorder.SetEnabled(false);
    recorder.SetEnabled(false);
    object.SetActive(false);
    recorder.SetEnabled(true);
    EXPECT_FALSE(recorder.isActiveAndEnabled());
    EXPECT_FALSE(recorder.live());
    object.SetActive(true);
    object.SetActive(true);
    EXPECT_TRUE(recorder.isActiveAndEnabled());
    EXPECT_EQ(j.entries(), (Strings{"r:Create", "r:Enable", "r:Disable", "r:Enable"}));
    t.Step(1);
    object.SetActive(false);
    t.Step(2);
    EXPECT_EQ(recorder.updates, 1) << "only live behaviours update";
}

TEST(BehaviourStateTest, DisabledAtCreationGetsCreateButNotEnable) {
    HookJournal j;
    TestRuntime t;
    Engine::Prefab prefab(
        "Thing", [&](GameObject& root) { root.AddComponent<HookRecorder>(j, "r").SetEnabled(false); });
    GameObject& thing = t.runtime().Instantiate(prefab);
    EXPECT_EQ(j.entries(), Strings{"r:Create"});
    thing.GetComponent<HookRecorder>()->SetEnabled(true);
    EXPECT_EQ(j.entries(), (Strings{"r:Create", "r:Enable"}));
}

TEST(BehaviourStateTest, SetActiveWalksTheSubtreeParentFirst) {
    HookJournal j;
    TestRuntime t;
    GameObject& root = t.CreateObject("Root");
    root.SetActive(false);
    root.AddComponent<HookRecorder>(j, "root-a");
    root.AddComponent<HookRecorder>(j, "root-b");
    GameObject& child = AddChild(root, "Child");
    child.AddComponent<HookRecorder>(j, "child");
    GameObject& off = AddChild(root, "Off");
    off.SetActive(false);
    off.AddComponent<HookRecorder>(j, "off");
    AddChild(child, "Grandchild").AddComponent<HookRecorder>(j, "grandchild");
    EXPECT_TRUE(j.entries().empty());

    root.SetActive(true);
    EXPECT_EQ(j.entries(),
              (Strings{"root-a:Create", "root-a:Enable", "root-b:Create", "root-b:Enable", "child:Create",
                       "child:Enable", "grandchild:Create", "grandchild:Enable"}));
    j.Clear();
    root.SetActive(false);
    EXPECT_EQ(j.entries(),
              (Strings{"root-a:Disable", "root-b:Disable", "child:Disable", "grandchild:Disable"}));
    j.Clear();
    root.SetActive(true);
    EXPECT_EQ(j.Only("Create"), Strings{}) << "OnCreate runs only once";
    EXPECT_EQ(j.Only("Enable").size(), 4u);
}

TEST(BehaviourStateTest, ReparentingChangesLiveness) {
    HookJournal j;
    TestRuntime t;
    GameObject& shelf = t.CreateObject("Shelf");
    shelf.SetActive(false);
    GameObject& box = t.CreateObject("Box");
    auto& recorder = box.AddComponent<HookRecorder>(j, "box");
    box.transform().SetParent(&shelf.transform());
    EXPECT_FALSE(recorder.live());
    box.transform().SetParent(nullptr);
    EXPECT_TRUE(recorder.live());
    EXPECT_EQ(j.entries(), (Strings{"box:Create", "box:Enable", "box:Disable", "box:Enable"}));
}

TEST(BehaviourStateTest, HooksMayChangeTheHierarchyWhileItIsWalked) {
    HookJournal j;
    TestRuntime t;
    GameObject& root = t.CreateObject("Root");
    root.SetActive(false);
    auto& first = root.AddComponent<HookRecorder>(j, "first");
    root.AddComponent<HookRecorder>(j, "second");
    GameObject& child = AddChild(root, "Child");
    child.AddComponent<HookRecorder>(j, "child");
    first.onEnable = [&](HookRecorder&) {
        t.runtime().DestroyImmediate(child);
        root.AddComponent<HookRecorder>(j, "added");
    };
    root.SetActive(true);
    EXPECT_EQ(j.entries(), (Strings{"first:Create", "first:Enable", "added:Create", "added:Enable",
                                    "second:Create", "second:Enable"}));

    j.Clear();
    first.onEnable = nullptr;
    first.onDisable = [&](HookRecorder&) { root.SetActive(true); };
    root.SetActive(false);
    EXPECT_EQ(t.log().Count(Engine::LogLevel::Error), 0) << t.Errors();
    EXPECT_TRUE(root.activeSelf()) << "the hook's own change wins";
    EXPECT_TRUE(first.live());
}

TEST(BehaviourStateTest, AddComponentDuringASceneBuildWaitsForTheBuilder) {
    HookJournal j;
    TestRuntime t;
    t.LoadScene("Level", [&](Engine::Scene& scene) {
        scene.CreateGameObject("A").AddComponent<HookRecorder>(j, "a");
        j.Add("builder:Return");
    });
    EXPECT_EQ(j.entries(), (Strings{"builder:Return", "a:Create", "a:Enable"}));
}

TEST(GameObjectTest, ComponentLookupsSkipComponentsBeingDestroyed) {
    HookJournal j;
    TestRuntime t;
    GameObject& object = t.CreateObject("Object");
    auto& first = object.AddComponent<HookRecorder>(j, "first");
    auto& second = object.AddComponent<HookRecorder>(j, "second");
    EXPECT_EQ(&first.gameObject(), &object);
    EXPECT_EQ(object.GetComponent<HookRecorder>(), &first);
    t.runtime().Destroy(first);
    EXPECT_TRUE(first.destroyRequested());
    EXPECT_EQ(object.GetComponent<HookRecorder>(), &second);
    EXPECT_EQ(object.GetComponents<HookRecorder>(), std::vector<HookRecorder*>{&second});
    t.Step(1);
    EXPECT_EQ(object.components().size(), 1u);
}

TEST(GameObjectTest, HierarchyLookupsRespectActivity) {
    HookJournal j;
    TestRuntime t;
    GameObject& root = t.CreateObject("Root");
    GameObject& off = AddChild(root, "Off");
    off.SetActive(false);
    auto& deep = AddChild(off, "Deep").AddComponent<HookRecorder>(j, "deep");
    EXPECT_EQ(root.GetComponentInChildren<HookRecorder>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<HookRecorder>(true), &deep);
    EXPECT_EQ(root.GetComponentsInChildren<HookRecorder>(true).size(), 1u);
    auto& top = root.AddComponent<HookRecorder>(j, "top");
    EXPECT_EQ(deep.GetComponentInParent<HookRecorder>(true), &deep);
    EXPECT_EQ(deep.gameObject().GetComponentInParent<HookRecorder>(), &top) << "inactive levels are skipped";
    EXPECT_FALSE(deep.gameObject().activeInHierarchy());
    EXPECT_TRUE(deep.gameObject().activeSelf());
}

}  // namespace
}  // namespace Tamberlo::Testing
