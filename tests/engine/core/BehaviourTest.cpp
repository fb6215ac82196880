/*
 * Drives recording behaviours through frames, activity changes, reparenting and destruction, and
 * compares the hooks they ran with an expected order. The recorders write entries of the form
 * label:Hook into a shared journal, and optional callbacks let a hook change the scene while the
 * engine is still walking it. Create and Enable run as soon as a behaviour becomes live, while
 * Start waits for a frame. The last group puts single hooks to sleep and wakes them, using a
 * fixture that lists who updated in the latest frame. The journals are declared before the runtime
 * so that they outlive the recorders writing to them.
 */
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

// The child is created in its parent's scene and keeps its local pose when attached. An inactive
// parent therefore makes it inactive in the hierarchy before any component is added.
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
    // Creating the child's recorder before the parent's sets creation order against hierarchy
    // order, so the expected starts show which of the two counts.
    auto& childRecorder = child.AddComponent<HookRecorder>(j, "child");  // created first
    auto& parentRecorder = parent.AddComponent<HookRecorder>(j, "parent");
    GameObject& dormant = t.CreateObject("Dormant");
    dormant.SetActive(false);
    auto& dormantRecorder = dormant.AddComponent<HookRecorder>(j, "dormant");
    auto& disabled = t.Spawn<HookRecorder>("Disabled", j, "disabled");
    disabled.SetEnabled(false);
    HookRecorder* late = nullptr;
    // The callback spawns a behaviour in the middle of the start step. It must not join the step
    // that is running, so it starts one frame later.
    parentRecorder.onStart = [&](HookRecorder&) { late = &t.Spawn<HookRecorder>("Late", j, "late"); };

    EXPECT_TRUE(j.Only("Start").empty()) << "nothing starts before the first frame";
    t.Step(1);
    EXPECT_EQ(j.Only("Start"), (Strings{"child:Start", "parent:Start"}));
    EXPECT_EQ(childRecorder.updates, 1) << "OnStart comes before the first OnUpdate";
    ASSERT_NE(late, nullptr);
    EXPECT_FALSE(late->started()) << "created during the start step: starts next frame";
    EXPECT_FALSE(dormantRecorder.started());

    t.Step(1);
    // The late one was created after the dormant and the disabled ones, yet starts before them,
    // because they were not live in this frame.
    EXPECT_EQ(j.Only("Start"), (Strings{"child:Start", "parent:Start", "late:Start"}));
    dormant.SetActive(true);
    disabled.SetEnabled(true);
    t.Step(1);
    EXPECT_EQ(j.Only("Start"),
              (Strings{"child:Start", "parent:Start", "late:Start", "dormant:Start", "disabled:Start"}));
    // Switching off and on again runs Enable once more but must not run Start a second time.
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
    // Repeating a state is no change: the two calls leave a single Disable in the journal.
    recorder.SetEnabled(false);
    object.SetActive(false);
    // The flag is set while the object is inactive, so nothing runs yet. Enable follows when the
    // object becomes active, since both conditions must hold.
    recorder.SetEnabled(true);
    EXPECT_FALSE(recorder.isActiveAndEnabled());
    EXPECT_FALSE(recorder.live());
    object.SetActive(true);
    object.SetActive(true);
    EXPECT_TRUE(recorder.isActiveAndEnabled());
    EXPECT_EQ(j.entries(), (Strings{"r:Create", "r:Enable", "r:Disable", "r:Enable"}));
    t.Step(1);
    object.SetActive(false);
    // The count stays at the 1 from the live frame; the two frames after switching off add
    // nothing.
    t.Step(2);
    EXPECT_EQ(recorder.updates, 1) << "only live behaviours update";
}

TEST(BehaviourStateTest, DisabledAtCreationGetsCreateButNotEnable) {
    HookJournal j;
    TestRuntime t;
    // The prefab's hooks wait until its build function returns, so the component is already
    // disabled when they run. It gets Create, but Enable waits for the first time it is switched
    // on.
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
    // Switched off before the components are added, so that AddComponent runs no hooks and Create
    // is left for the first activation.
    root.SetActive(false);
    root.AddComponent<HookRecorder>(j, "root-a");
    root.AddComponent<HookRecorder>(j, "root-b");
    GameObject& child = AddChild(root, "Child");
    child.AddComponent<HookRecorder>(j, "child");
    GameObject& off = AddChild(root, "Off");
    // Its own flag is off, so activating the root does not make it live and its recorder stays out
    // of the journal.
    off.SetActive(false);
    off.AddComponent<HookRecorder>(j, "off");
    AddChild(child, "Grandchild").AddComponent<HookRecorder>(j, "grandchild");
    EXPECT_TRUE(j.entries().empty());

    root.SetActive(true);
    // Each component gets Create and Enable together before the next one has its turn, so a later
    // component is not yet created when an earlier one is enabled.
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
    // The four are the two on the root, the child and the grandchild; the branch that is off
    // itself adds none.
    EXPECT_EQ(j.Only("Enable").size(), 4u);
}

TEST(BehaviourStateTest, ReparentingChangesLiveness) {
    HookJournal j;
    TestRuntime t;
    GameObject& shelf = t.CreateObject("Shelf");
    shelf.SetActive(false);
    GameObject& box = t.CreateObject("Box");
    auto& recorder = box.AddComponent<HookRecorder>(j, "box");
    // Moving under an inactive parent disables the behaviour at once, without a frame in between,
    // although its own flags do not change.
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
    // Runs while the root's subtree is being activated. It destroys a child the walk has yet to
    // reach and adds a component to the object being walked.
    first.onEnable = [&](HookRecorder&) {
        t.runtime().DestroyImmediate(child);
        root.AddComponent<HookRecorder>(j, "added");
    };
    root.SetActive(true);
    // The added component runs its hooks inside AddComponent, as the root is already active, and
    // so comes before the second one. The walk must not visit it again, and must not touch the
    // destroyed child.
    EXPECT_EQ(j.entries(), (Strings{"first:Create", "first:Enable", "added:Create", "added:Enable",
                                    "second:Create", "second:Enable"}));

    j.Clear();
    // The old callback refers to the destroyed child and would run again on the next activation,
    // so it has to go first.
    first.onEnable = nullptr;
    // Reactivates the object from inside its own deactivation. The inner call must win, without
    // the outer one switching the object off again afterwards.
    first.onDisable = [&](HookRecorder&) { root.SetActive(true); };
    root.SetActive(false);
    EXPECT_EQ(t.log().Count(Engine::LogLevel::Error), 0) << t.Errors();
    EXPECT_TRUE(root.activeSelf()) << "the hook's own change wins";
    EXPECT_TRUE(first.live());
}

// An enable hook that activates another subtree walks it inside the walk of its own; the outer
// walk then goes on through its own subtree, in every round (the walks reuse their lists).
TEST(BehaviourStateTest, ASubtreeActivatedFromAnEnableHookIsWalkedInsideTheOuterWalk) {
    HookJournal j;
    TestRuntime t;
    GameObject& outer = t.CreateObject("Outer");
    outer.SetActive(false);
    auto& first = outer.AddComponent<HookRecorder>(j, "outer");
    AddChild(outer, "A").AddComponent<HookRecorder>(j, "a");
    AddChild(outer, "B").AddComponent<HookRecorder>(j, "b");
    GameObject& inner = t.CreateObject("Inner");
    inner.SetActive(false);
    inner.AddComponent<HookRecorder>(j, "inner");
    AddChild(inner, "C").AddComponent<HookRecorder>(j, "c");
    AddChild(inner, "D").AddComponent<HookRecorder>(j, "d");
    first.onEnable = [&](HookRecorder&) { inner.SetActive(true); };
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        j.Clear();
        outer.SetActive(true);
        // The first round has Create entries as well, since both subtrees started inactive. Later
        // rounds list the enables alone.
        const Strings enables = round == 0
            ? Strings{"outer:Create", "outer:Enable", "inner:Create", "inner:Enable", "c:Create", "c:Enable",
                      "d:Create", "d:Enable", "a:Create", "a:Enable", "b:Create", "b:Enable"}
            : Strings{"outer:Enable", "inner:Enable", "c:Enable", "d:Enable", "a:Enable", "b:Enable"};
        EXPECT_EQ(j.entries(), enables);
        outer.SetActive(false);
        // The inner subtree is not a child of the outer one, so it must be switched off
        // separately. Left active, the hook's call would change nothing in the next round and its
        // entries would be missing.
        inner.SetActive(false);
    }
}

TEST(BehaviourStateTest, AddComponentDuringASceneBuildWaitsForTheBuilder) {
    HookJournal j;
    TestRuntime t;
    t.LoadScene("Level", [&](Engine::Scene& scene) {
        // The scene is still being built here, so the hooks are held back until the builder has
        // returned, unlike those of a component added to a finished active object.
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
    // This is a request, carried out during the next frame. Until then the component still exists
    // and can be read, but lookups pass over it.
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
    // The flag includes inactive objects. Without it the search misses this recorder, whose object
    // is active itself but sits under an inactive parent.
    EXPECT_EQ(root.GetComponentInChildren<HookRecorder>(true), &deep);
    EXPECT_EQ(root.GetComponentsInChildren<HookRecorder>(true).size(), 1u);
    auto& top = root.AddComponent<HookRecorder>(j, "top");
    // The search starts at the object itself, so with inactive objects included it finds its own
    // component before the one at the root.
    EXPECT_EQ(deep.GetComponentInParent<HookRecorder>(true), &deep);
    EXPECT_EQ(deep.gameObject().GetComponentInParent<HookRecorder>(), &top) << "inactive levels are skipped";
    EXPECT_FALSE(deep.gameObject().activeInHierarchy());
    EXPECT_TRUE(deep.gameObject().activeSelf());
}


// --- sleeping hooks ------------------------------------------------------------------------------

/// Three updating behaviours A, B, C in creation order, each writing its label when updated.
struct SleepingHooks {
    HookJournal j;
    TestRuntime t;
    Strings order;
    HookRecorder* a = nullptr;
    HookRecorder* b = nullptr;
    HookRecorder* c = nullptr;

    SleepingHooks() {
        for (HookRecorder** slot : {&a, &b, &c}) {
            // The slot's address gives the letter: 'A' plus 0, 1 or 2, so labels follow creation
            // order.
            const std::string label(1, static_cast<char>('A' + (slot == &a ? 0 : slot == &b ? 1 : 2)));
            *slot = &t.Spawn<HookRecorder>(label, j, label);
            (*slot)->onUpdate = [this](HookRecorder& r) { order.push_back(r.label()); };
        }
        // Uses up the frame in which the three start, so the tests begin with running behaviours.
        // Their counters already stand at 1 after it.
        t.Step();
        order.clear();
    }
    // Returns the labels of this one frame in update order, as the list is cleared before
    // stepping.
    Strings Frame() {
        order.clear();
        t.Step();
        return order;
    }
};

TEST(BehaviourSleepTest, ASleepingHookIsSkippedAndWakesInItsCreationOrderPlace) {
    SleepingHooks s;
    s.b->SleepHooks(Engine::Behaviour::kUpdateHook);
    EXPECT_EQ(s.b->sleepingHooks(), Engine::Behaviour::kUpdateHook);
    EXPECT_EQ(s.Frame(), (Strings{"A", "C"}));
    // One late update comes from the fixture's first frame and one from the frame just run.
    EXPECT_EQ(s.b->lateUpdates, 2) << "only the hooks put to sleep stop";
    s.c->SleepHooks(Engine::Behaviour::kUpdateHook);
    s.b->WakeHooks(Engine::Behaviour::kUpdateHook);
    EXPECT_EQ(s.Frame(), (Strings{"A", "B"}));
    s.c->WakeHooks(Engine::Behaviour::kUpdateHook);
    s.c->WakeHooks(Engine::Behaviour::kUpdateHook);
    EXPECT_EQ(s.Frame(), (Strings{"A", "B", "C"})) << "waking twice lists it once";
    EXPECT_EQ(s.t.runtime().BehavioursWithHook(Engine::Behaviour::kUpdateHook).size(), 3u);
}

// A pass goes through the list in creation order, so a change takes effect in the same frame if
// the target's turn is still to come. If C wakes A, A's turn has passed: this frame gives B, C and
// the next A, B, C.
TEST(BehaviourSleepTest, HooksChangedDuringThePassFollowTheCursor) {
    struct Case {
        const char* name;
        char actor;      // whose update acts
        char target;     // on whom
        bool wake;       // wake (else sleep) the target
        Strings thisFrame;
        Strings nextFrame;
    };
    const Case cases[] = {
        {"woken ahead of the cursor runs in the same pass", 'A', 'C', true, {"A", "B", "C"}, {"A", "B", "C"}},
        {"woken behind the cursor waits a frame", 'C', 'A', true, {"B", "C"}, {"A", "B", "C"}},
        {"put to sleep ahead of the cursor is skipped at once", 'A', 'C', false, {"A", "B"}, {"A", "B"}},
        {"a behaviour may put itself to sleep", 'B', 'B', false, {"A", "B", "C"}, {"A", "C"}},
    };
    for (const Case& c : cases) {
        SleepingHooks s;
        HookRecorder* by[] = {s.a, s.b, s.c};
        HookRecorder* target = by[c.target - 'A'];
        HookRecorder* actor = by[c.actor - 'A'];
        // A target that is to be woken must be asleep before the frame begins.
        if (c.wake)
            target->SleepHooks(Engine::Behaviour::kUpdateHook);
        bool acted = false;
        actor->onUpdate = [&](HookRecorder& r) {
            // This callback replaces the fixture's, so it has to record the label itself. It does
            // so before acting, which is why a behaviour that puts itself to sleep still appears
            // in this frame.
            s.order.push_back(r.label());
            if (acted)
                return;
            // The change is made once, so the second frame shows its lasting effect and not a
            // repeat of it.
            acted = true;
            if (c.wake)
                target->WakeHooks(Engine::Behaviour::kUpdateHook);
            else
                target->SleepHooks(Engine::Behaviour::kUpdateHook);
        };
        EXPECT_EQ(s.Frame(), c.thisFrame) << c.name;
        EXPECT_EQ(s.Frame(), c.nextFrame) << c.name;
    }
}

TEST(BehaviourSleepTest, ABehaviourCreatedDuringThePassWaitsForTheNextEvenWhenWokenInIt) {
    SleepingHooks s;
    HookRecorder* late = nullptr;
    s.a->onUpdate = [&](HookRecorder& r) {
        s.order.push_back(r.label());
        if (late)
            return;
        late = &s.t.Spawn<HookRecorder>("Late", s.j, "Late");
        late->onUpdate = [&](HookRecorder& l) { s.order.push_back(l.label()); };
        // Sleeping and waking takes the new behaviour off the list and puts it back during the
        // pass. Waking ahead of the cursor would normally mean running in this pass, but one
        // created in it must still wait.
        late->SleepHooks(Engine::Behaviour::kUpdateHook);
        late->WakeHooks(Engine::Behaviour::kUpdateHook);
    };
    EXPECT_EQ(s.Frame(), (Strings{"A", "B", "C"}));
    EXPECT_EQ(s.Frame(), (Strings{"A", "B", "C", "Late"}));
}

TEST(BehaviourSleepTest, SleepingBeforeAttachingOrAfterDestructionIsKept) {
    SleepingHooks s;
    GameObject& object = s.t.CreateObject("Sleeper");
    auto& sleeper = object.AddComponent<HookRecorder>(s.j, "S");
    sleeper.onUpdate = [&](HookRecorder& r) { s.order.push_back(r.label()); };
    // The flags combine, so one call stops two hooks. It comes before the behaviour's first frame
    // and must still hold once it has started.
    sleeper.SleepHooks(Engine::Behaviour::kUpdateHook | Engine::Behaviour::kFixedUpdateHook);
    s.t.StepSeconds(0.5f);
    EXPECT_EQ(sleeper.updates, 0);
    EXPECT_EQ(sleeper.fixedUpdates, 0);
    // Shows that the behaviour was live and that frames ran, so the two zeros above come from
    // sleeping.
    EXPECT_GT(sleeper.lateUpdates, 0);
    s.t.runtime().Destroy(object);
    // Carries out the requested destruction; the sleeper's reference must not be used after it.
    s.t.Step();
    EXPECT_EQ(s.Frame(), (Strings{"A", "B", "C"})) << "the destroyed sleeper left no trace in the lists";
}

}  // namespace
}  // namespace Tamberlo::Testing
