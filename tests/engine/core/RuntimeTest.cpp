/*
 * Drives a runtime frame by frame and checks the order and timing of hooks, fixed steps, template
 * builds, destroys, lookups and the per-class behaviour lists. Probe behaviours and systems append
 * short strings to a shared journal, or count their own calls, and the tests compare those records
 * with the expected sequence after a chosen number of frames. The journal is declared before the
 * runtime, so it is destroyed after it: ending a runtime still runs Disable and Destroy hooks, and
 * these write to the journal. Expected frame counts follow from delay divided by frame length, so
 * a change to the frame length of a test changes its numbers too.
 */
#include "engine/core/Runtime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Routine.h"
#include "engine/core/Wait.h"
#include "support/HookRecorder.h"
#include "support/TestRuntime.h"

namespace Tamberlo::Testing {

// Outside the anonymous namespace so the logged class name is predictable.
namespace RuntimeTestTypes {
// Counts a call before throwing from it, so a test can tell a hook that ran and failed from one
// that was never called.
class ExplodingBehaviour : public Engine::Behaviour {
public:
    // Has to be set before OnCreate runs. A template builder can do that, because the hooks of the
    // object being built wait until the builder has returned.
    bool throwInCreate = false;
    int enables = 0;
    int updates = 0;
    void OnCreate() override {
        if (throwInCreate)
            throw std::runtime_error("bad authoring");
    }
    void OnEnable() override { ++enables; }
    void OnUpdate() override {
        ++updates;
        throw std::runtime_error("kaboom");
    }
};
}  // namespace RuntimeTestTypes

namespace {

using Engine::GameObject;
using Engine::LogLevel;
using Engine::Prefab;
using Engine::Ref;

/// Writes every frame hook of a behaviour and of a system into one journal.
class FrameProbe : public Engine::Behaviour {
public:
    // Keeps a pointer to the caller's journal without owning it, so the journal must outlive the
    // behaviour.
    explicit FrameProbe(HookJournal& journal) : journal_(&journal) {}
    void OnStart() override { journal_->Add("probe:Start"); }
    void OnFixedUpdate() override { journal_->Add("probe:FixedUpdate"); }
    void OnUpdate() override { journal_->Add("probe:Update"); }
    void OnLateUpdate() override { journal_->Add("probe:LateUpdate"); }

private:
    HookJournal* journal_;
};

class ProbeSystem : public Engine::System {
public:
    explicit ProbeSystem(HookJournal& journal) : journal_(&journal) {}
    std::vector<float> steps;
    // The clock's deltaTime as read from inside each fixed step. It has one entry per entry of
    // steps, so the two can be compared index by index.
    std::vector<float> deltaInStep;
    void OnFrameBegin(Engine::Runtime&) override { journal_->Add("system:FrameBegin"); }
    void OnFixedStep(Engine::Runtime& runtime, float stepSeconds) override {
        journal_->Add("system:FixedStep");
        steps.push_back(stepSeconds);
        deltaInStep.push_back(runtime.time().deltaTime());
    }
    void OnFrameUpdateEnd(Engine::Runtime&) override { journal_->Add("system:FrameUpdateEnd"); }
    void OnRender(Engine::Runtime&) override { journal_->Add("system:Render"); }

private:
    HookJournal* journal_;
};

// The entry is written only after the wait is over, so its place in the journal shows when the
// frame resumes waiting routines. The coroutine keeps a copy of the pointer, and the journal
// itself must still exist at that moment.
Engine::Routine MarkNextFrame(HookJournal* journal) {
    co_await Engine::Wait::NextFrame();
    journal->Add("routine:Resume");
}

// Queues one piece of work for each stage before the frame starts, so that a single frame has to
// pass through them all. The fixed step is left at its default, and a frame of 0.02 s is expected
// to give exactly one.
TEST(RuntimeFrameTest, RunsTheStepsInOrder) {
    HookJournal j;
    TestRuntime t(0.02f);
    t.runtime().AddSystem<ProbeSystem>(j);
    auto& probe = t.Spawn<FrameProbe>("Probe", j);
    auto& doomed = t.Spawn<HookRecorder>("Doomed", j, "doomed");
    probe.StartRoutine(MarkNextFrame(&j));
    // Requested before the frame, yet the object still gets its Start. Its Disable and Destroy
    // come only after the late update and the end-of-update system hook.
    t.runtime().Destroy(doomed.gameObject());
    t.runtime().scenes().RegisterBuilder("Level", [&](Engine::Scene&) { j.Add("scene:Build"); });
    t.runtime().scenes().LoadSceneAsync("Level");
    t.runtime().resources().LoadAsync("Missing")->OnCompleted([&] { j.Add("resource:Done"); });
    // Drops what the setup itself recorded, so the comparison covers the frame alone.
    j.Clear();
    t.Step(1);
    EXPECT_EQ(j.entries(),
              (std::vector<std::string>{
                  "system:FrameBegin", "probe:Start", "doomed:Start", "probe:FixedUpdate", "system:FixedStep",
                  "probe:Update", "routine:Resume", "probe:LateUpdate", "system:FrameUpdateEnd",
                  "doomed:Disable", "doomed:Destroy", "scene:Build", "resource:Done", "system:Render"}));
    EXPECT_EQ(t.time().frameCount(), 1);
}

// One row of frame length, step length and time scale, with the number of fixed steps that must
// have run after the given number of frames.
struct FixedStepCase {
    const char* name;
    float frameSeconds;
    float fixedStep;
    float timeScale;
    int frames;
    int expectedSteps;
};

TEST(RuntimeFrameTest, RunsWholeFixedStepsOfScaledTime) {
    // Expected steps are the scaled time divided by the step, rounded down. Five frames at 60 fps
    // give 0.0833 s, which holds four steps of 0.02 s and leaves 0.0033 s waiting. Sixty frames at
    // scale 0.1 give 0.1 s, or ten steps of 0.01 s. Three one-second frames count as 1/3 s each,
    // so one second in total gives 50 steps.
    const FixedStepCase cases[] = {
        {"60 fps, step 1/60", 1.0f / 60.0f, 1.0f / 60.0f, 1.0f, 600, 600},
        {"60 fps, step 0.02", 1.0f / 60.0f, 0.02f, 1.0f, 60, 50},
        {"60 fps, step 0.02, a partial sixth", 1.0f / 60.0f, 0.02f, 1.0f, 5, 4},
        {"60 fps, step 0.01, scale 0.1", 1.0f / 60.0f, 0.01f, 0.1f, 60, 10},
        {"60 fps, step 0.02, scale 0", 1.0f / 60.0f, 0.02f, 0.0f, 60, 0},
        {"30 fps, step 1/60", 1.0f / 30.0f, 1.0f / 60.0f, 1.0f, 30, 60},
        {"one-second frames are cut to 1/3 s", 1.0f, 0.02f, 1.0f, 3, 50},
    };
    for (const FixedStepCase& c : cases) {
        SCOPED_TRACE(c.name);
        HookJournal j;
        TestRuntime t(c.frameSeconds);
        auto& system = t.runtime().AddSystem<ProbeSystem>(j);
        auto& probe = t.Spawn<HookRecorder>("Probe", j, "probe");
        // Step length and scale are set before the first frame, so no step runs with the default
        // values and the exact comparisons below can hold.
        t.time().SetFixedDeltaTime(c.fixedStep);
        t.time().SetTimeScale(c.timeScale);
        t.Step(c.frames);
        EXPECT_EQ(static_cast<int>(system.steps.size()), c.expectedSteps);
        EXPECT_EQ(probe.fixedUpdates, c.expectedSteps);
        // The fixed clock advances by whole steps only, so it equals steps times step length and
        // leaves out the partial step still waiting. The tolerance allows for rounding in the sum.
        EXPECT_NEAR(t.time().fixedTime(), c.expectedSteps * static_cast<double>(c.fixedStep), 1e-5);
        for (std::size_t i = 0; i < system.steps.size(); ++i) {
            EXPECT_EQ(system.steps[i], c.fixedStep);
            EXPECT_EQ(system.deltaInStep[i], c.fixedStep) << "deltaTime inside a step is the step";
        }
    }
}

// Checks the count after each frame and not only at the end. Rounding that gave one frame no step
// and the next frame two would leave the total right and go unnoticed in a final count. The
// assertion stops at the first frame that drifts.
TEST(RuntimeFrameTest, SixtyFramesAtStepOneSixtiethRunExactlyOneStepEach) {
    HookJournal j;
    TestRuntime t;
    auto& system = t.runtime().AddSystem<ProbeSystem>(j);
    t.time().SetFixedDeltaTime(1.0f / 60.0f);
    for (int frame = 1; frame <= 3600; ++frame) {
        t.Step(1);
        ASSERT_EQ(static_cast<int>(system.steps.size()), frame) << "frame " << frame;
    }
}

// Follows both clocks through a long frame, a scaled frame and two invalid ones. The first frame
// of 1 s is cut to 1/3 s. The second adds 0.1 s unscaled and, at scale 0.5, 0.05 s scaled, so the
// totals are about 0.4333 s and 0.3833 s.
TEST(RuntimeFrameTest, AdvancesTheClocksWithTheCapAndTheScale) {
    TestRuntime t;
    Engine::Time& clock = t.time();
    t.runtime().Frame(1.0f);
    EXPECT_FLOAT_EQ(clock.unscaledDeltaTime(), Engine::Time::kMaximumDeltaTime);
    EXPECT_FLOAT_EQ(clock.deltaTime(), Engine::Time::kMaximumDeltaTime);
    clock.SetTimeScale(0.5f);
    t.runtime().Frame(0.1f);
    EXPECT_FLOAT_EQ(clock.deltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(clock.unscaledDeltaTime(), 0.1f);
    EXPECT_NEAR(clock.time(), 1.0 / 3.0 + 0.05, 1e-6);
    EXPECT_NEAR(clock.unscaledTime(), 1.0 / 3.0 + 0.1, 1e-6);
    // A negative or NaN frame length adds no time to the clocks. A NaN that got into the sums
    // would stay there and spoil all later times.
    t.runtime().Frame(-1.0f);
    t.runtime().Frame(std::nanf(""));
    EXPECT_EQ(clock.deltaTime(), 0.0f);
    EXPECT_NEAR(clock.unscaledTime(), 1.0 / 3.0 + 0.1, 1e-6);
    // The two frames without time are still counted, which makes four frames in all.
    EXPECT_EQ(clock.frameCount(), 4);
    // A negative scale is stored as zero, so game time can stand still but not run backwards.
    clock.SetTimeScale(-2.0f);
    EXPECT_EQ(clock.timeScale(), 0.0f);
}

TEST(RuntimeHookTest, ExceptionIsLoggedWithClassAndObjectAndTheFrameGoesOn) {
    HookJournal j;
    TestRuntime t;
    // Spawned before the recorder so that its exception comes first in update order. Only then
    // does the recorder's count prove that the loop carries on past a failing behaviour.
    auto& bomb = t.Spawn<RuntimeTestTypes::ExplodingBehaviour>("Bomb");
    auto& after = t.Spawn<HookRecorder>("After", j, "after");
    t.Step(2);
    EXPECT_EQ(bomb.updates, 2);
    EXPECT_EQ(after.updates, 2) << "behaviours after the failing one still update";
    EXPECT_EQ(after.lateUpdates, 2);
    const auto errors = t.log().Texts(LogLevel::Error);
    // One error per throw: the behaviour is neither switched off after its first failure nor
    // reported only once, so two frames leave two messages.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0],
              "Exception in Tamberlo::Testing::RuntimeTestTypes::ExplodingBehaviour on 'Bomb': kaboom");
}

// A throw from OnCreate is logged and the behaviour still counts as created, so OnEnable follows
// as usual and Instantiate returns the object instead of passing the exception on.
TEST(RuntimeHookTest, ExceptionInOnCreateStillEnablesTheBehaviour) {
    TestRuntime t;
    Prefab prefab("Bomb", [](GameObject& root) {
        root.AddComponent<RuntimeTestTypes::ExplodingBehaviour>().throwInCreate = true;
    });
    GameObject& bomb = t.runtime().Instantiate(prefab);
    auto* behaviour = bomb.GetComponent<RuntimeTestTypes::ExplodingBehaviour>();
    EXPECT_TRUE(behaviour->created());
    EXPECT_EQ(behaviour->enables, 1);
    EXPECT_TRUE(t.log().Contains(LogLevel::Error, "ExplodingBehaviour on 'Bomb(Clone)': bad authoring"));
}

/// A behaviour whose authored field is read in OnCreate.
class Tuned : public Engine::Behaviour {
public:
    int power = 0;
    // Starts at -1 so that an OnCreate that never ran can be told from one that ran while power
    // still had its default of 0.
    int powerAtCreate = -1;
    void OnCreate() override { powerAtCreate = power; }
};

// Creates the object in the parent's own scene, where it is first a root, and then moves it under
// the parent. Inside a template builder, components added to the returned child wait for their
// hooks like those of the root.
GameObject& AddChild(GameObject& parent, const std::string& name) {
    GameObject& child = parent.scene().CreateGameObject(name);
    child.transform().SetParent(&parent.transform(), false);
    return child;
}

// Expects a depth-first walk after the builder has returned: root, Wheel, Wheel's child Hub, then
// Seat. Each object gets Create and Enable together before the walk goes on to the next one.
TEST(RuntimeInstantiateTest, RunsHooksParentBeforeChildBeforeReturning) {
    HookJournal j;
    TestRuntime t;
    Prefab prefab("Car", [&](GameObject& root) {
        root.AddComponent<HookRecorder>(j, "root");
        // The field is assigned after AddComponent has returned. If OnCreate ran inside
        // AddComponent, powerAtCreate would be 0 and not 7.
        root.AddComponent<Tuned>().power = 7;
        GameObject& wheel = AddChild(root, "Wheel");
        wheel.AddComponent<HookRecorder>(j, "wheel");
        AddChild(wheel, "Hub").AddComponent<HookRecorder>(j, "hub");
        AddChild(root, "Seat").AddComponent<HookRecorder>(j, "seat");
        j.Add("builder:Return");
    });
    GameObject& car = t.runtime().Instantiate(prefab);
    EXPECT_EQ(car.name(), "Car(Clone)");
    EXPECT_EQ(j.entries(), (std::vector<std::string>{"builder:Return", "root:Create", "root:Enable",
                                                     "wheel:Create", "wheel:Enable", "hub:Create",
                                                     "hub:Enable", "seat:Create", "seat:Enable"}));
    EXPECT_EQ(car.GetComponent<Tuned>()->powerAtCreate, 7) << "authored fields are set before OnCreate";
    EXPECT_EQ(car.transform().childCount(), 2);
    EXPECT_EQ(&car.scene(), &t.runtime().scenes().GetActiveScene());
}

TEST(RuntimeInstantiateTest, ChildLeftInactiveIsCreatedWhenFirstActivated) {
    HookJournal j;
    TestRuntime t;
    Prefab prefab("Popup", [&](GameObject& root) {
        root.AddComponent<HookRecorder>(j, "root");
        GameObject& panel = AddChild(root, "Panel");
        panel.AddComponent<HookRecorder>(j, "panel");
        // Switched off while the builder is still running, so the walk that activates the template
        // passes the panel by and its behaviour stays uncreated.
        panel.SetActive(false);
    });
    GameObject& popup = t.runtime().Instantiate(prefab);
    EXPECT_EQ(j.entries(), (std::vector<std::string>{"root:Create", "root:Enable"}));
    auto* panel = popup.transform().Find("Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->gameObject().GetComponent<HookRecorder>()->created());
    // The first activation makes up for the skipped creation, so Create comes before Enable here
    // as it does for an object that was active from the start.
    panel->gameObject().SetActive(true);
    EXPECT_EQ(j.entries(),
              (std::vector<std::string>{"root:Create", "root:Enable", "panel:Create", "panel:Enable"}));
}

// Nested builds create their objects at once but leave the hooks to the outermost Instantiate.
// That is why the car's Create and Enable come before those of both wheels, although the wheels
// were complete before the car's builder returned.
TEST(RuntimeInstantiateTest, BuilderMayInstantiateOtherTemplates) {
    HookJournal j;
    TestRuntime t;
    Prefab wheel("Wheel", [&](GameObject& root) { root.AddComponent<HookRecorder>(j, "wheel"); });
    Prefab car("Car", [&](GameObject& root) {
        root.AddComponent<HookRecorder>(j, "car");
        GameObject& front = t.runtime().Instantiate(wheel, &root.transform());
        EXPECT_FALSE(front.GetComponent<HookRecorder>()->created()) << "waits for the outer builder";
        // The pose is a world pose, and the car still stands at the origin while its builder runs,
        // so this wheel ends up 2 units from the car. The outer call then places the car at x = 10
        // and the wheel goes with it to x = 12, as checked below.
        t.runtime().Instantiate(wheel, glm::vec3(2.0f, 0.0f, 0.0f), glm::quat(1, 0, 0, 0), &root.transform());
        j.Add("car-builder:Return");
    });
    GameObject& built = t.runtime().Instantiate(car, glm::vec3(10.0f, 0.0f, 0.0f), glm::quat(1, 0, 0, 0));
    EXPECT_EQ(j.entries(),
              (std::vector<std::string>{"car-builder:Return", "car:Create", "car:Enable", "wheel:Create",
                                        "wheel:Enable", "wheel:Create", "wheel:Enable"}));
    ASSERT_EQ(built.transform().childCount(), 2);
    EXPECT_EQ(built.transform().GetChild(0)->gameObject().name(), "Wheel(Clone)");
    EXPECT_FLOAT_EQ(built.transform().GetChild(1)->position().x, 12.0f);
}

TEST(RuntimeInstantiateTest, PlacesUnderTheParentAtAWorldPose) {
    TestRuntime t;
    GameObject& holder = t.CreateObject("Holder");
    holder.transform().SetPosition({5.0f, 0.0f, 0.0f});
    // A quarter turn about z makes the template's local offset (1, 0, 0) point along world y.
    // Under the holder at (5, 0, 0) the first crate therefore stands at (5, 1, 0).
    holder.transform().SetEulerAngles({0.0f, 0.0f, 90.0f});
    Prefab prefab("Crate", [](GameObject& root) { root.transform().SetLocalPosition({1.0f, 0.0f, 0.0f}); });

    GameObject& local = t.runtime().Instantiate(prefab, &holder.transform());
    EXPECT_EQ(local.transform().parent(), &holder.transform());
    EXPECT_NEAR(local.transform().position().x, 5.0f, 1e-5f) << "the template's local pose is kept";
    EXPECT_NEAR(local.transform().position().y, 1.0f, 1e-5f);

    const glm::quat turned = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 0, 1));
    // A given pose replaces the template's own local position and is meant in world space. The
    // crate must show 30 degrees in the world, although its parent is turned by 90.
    GameObject& placed =
        t.runtime().Instantiate(prefab, glm::vec3(-3.0f, 4.0f, 0.0f), turned, &holder.transform());
    EXPECT_NEAR(placed.transform().position().x, -3.0f, 1e-5f);
    EXPECT_NEAR(placed.transform().position().y, 4.0f, 1e-5f);
    EXPECT_NEAR(placed.transform().angleZ(), 30.0f, 1e-3f);
}

// A hook of one behaviour changes whether its object can run hooks; the behaviours after it on the
// same object must see the change, whether the object goes live by a template build or SetActive.
// Run from OnCreate, the change must also decide whether that same behaviour goes on to OnEnable.
struct ReadinessChangeCase {
    // Also used as the test's name suffix, so it has to be unique within the suite and free of
    // spaces and punctuation, as GoogleTest requires.
    const char* name;
    bool byActivation;  ///< false: the object is part of a template being built
    /// Run in the first behaviour's OnEnable, with the object, its parent and two holders.
    void (*change)(GameObject& object, GameObject& parent, GameObject& activeHolder, GameObject& inactiveHolder);
    // Expected result for the second behaviour. When the change runs in OnCreate, the first
    // behaviour's own OnEnable is held to the same value.
    bool secondGoesLive;
    bool fromCreate = false;  ///< the change runs in the first behaviour's OnCreate instead
};

class RuntimeReadinessTest : public ::testing::TestWithParam<ReadinessChangeCase> {};

// Puts two recorders on one object, lets a hook of the first one alter the object's place or
// active state, and checks what the second one still receives. If the second was held back, the
// change is undone at the end to show that its creation was only postponed.
TEST_P(RuntimeReadinessTest, LaterBehavioursOfTheObjectSeeTheChange) {
    const ReadinessChangeCase& c = GetParam();
    HookJournal j;
    TestRuntime t;
    GameObject& activeHolder = t.CreateObject("ActiveHolder");
    GameObject& inactiveHolder = t.CreateObject("InactiveHolder");
    inactiveHolder.SetActive(false);
    GameObject* object = nullptr;
    GameObject* parent = nullptr;
    // Shared by both ways of going live. It stores the two objects before adding components,
    // because the action reads them through these pointers when the hook fires later.
    const auto fill = [&](GameObject& p, GameObject& o) {
        parent = &p;
        object = &o;
        HookRecorder::Action act = [&](HookRecorder&) { c.change(*object, *parent, activeHolder, inactiveHolder); };
        // The hook is attached after AddComponent returns, which works only because the object
        // cannot run hooks yet: it is either inactive or part of a template being built.
        auto& first = o.AddComponent<HookRecorder>(j, "first");
        (c.fromCreate ? first.onCreate : first.onEnable) = std::move(act);
        // Must be added second. The test is about behaviours that come after the one whose hook
        // makes the change.
        o.AddComponent<HookRecorder>(j, "second");
    };
    if (c.byActivation) {
        GameObject& p = t.CreateObject("Parent");
        GameObject& o = AddChild(p, "Object");
        // Switched off before it is filled, so that the hooks wait for the SetActive below, which
        // is the activation under test.
        o.SetActive(false);
        fill(p, o);
        o.SetActive(true);
    } else {
        // The template is a temporary that lasts until Instantiate has returned. The built objects
        // stay in the scene, so the stored pointers remain usable afterwards.
        t.runtime().Instantiate(Prefab("Thing", [&](GameObject& root) { fill(root, AddChild(root, "Object")); }));
    }
    ASSERT_NE(object, nullptr);
    auto* second = object->GetComponents<HookRecorder>().at(1);
    EXPECT_EQ(second->live(), c.secondGoesLive);
    EXPECT_EQ(second->created(), c.secondGoesLive) << "OnCreate waits until the object is ready again";
    const auto enables = j.Only("Enable");
    // Counts the entries instead of only looking for one. A move under an active holder in the
    // middle of the activation could otherwise enable the second behaviour twice, once for the
    // move and once when the interrupted pass continues.
    EXPECT_EQ(std::count(enables.begin(), enables.end(), "second:Enable"), c.secondGoesLive ? 1 : 0);
    auto* first = object->GetComponents<HookRecorder>().at(0);
    // The first behaviour has finished its OnCreate in each of these cases. Whether its OnEnable
    // follows depends on the state the object was left in, the same as for the second.
    if (c.fromCreate) {
        EXPECT_TRUE(first->created());
        EXPECT_EQ(first->live(), c.secondGoesLive);
        EXPECT_EQ(std::count(enables.begin(), enables.end(), "first:Enable"), c.secondGoesLive ? 1 : 0);
    }
    EXPECT_EQ(t.log().Count(LogLevel::Error), 0) << t.Errors();

    // Once the object is ready again, the behaviour that was held back goes live.
    if (!c.secondGoesLive) {
        // Removes the action first, or enabling the first behaviour again would repeat the change
        // and hold the second one back once more.
        first->onEnable = nullptr;
        // These three calls undo the three kinds of change without asking which one was made: an
        // inactive object, an inactive parent, or a place under the inactive holder.
        object->SetActive(true);
        parent->SetActive(true);
        object->transform().SetParent(&activeHolder.transform(), false);
        EXPECT_TRUE(second->live());
    }
}

// The lambdas capture nothing, since the case stores a plain function pointer. They receive the
// object, its parent, the active holder and the inactive holder, in that order. Moving under the
// active holder keeps the object ready, so there the second behaviour must still go live.
INSTANTIATE_TEST_SUITE_P(
    Changes, RuntimeReadinessTest,
    ::testing::Values(
        ReadinessChangeCase{"BuiltObjectDeactivatesItself", false,
                            [](GameObject& o, GameObject&, GameObject&, GameObject&) { o.SetActive(false); }, false},
        ReadinessChangeCase{"BuiltObjectDeactivatesItsParent", false,
                            [](GameObject&, GameObject& p, GameObject&, GameObject&) { p.SetActive(false); }, false},
        ReadinessChangeCase{"BuiltObjectMovesUnderAnInactiveHolder", false,
                            [](GameObject& o, GameObject&, GameObject&, GameObject& off) {
                                o.transform().SetParent(&off.transform(), false);
                            },
                            false},
        ReadinessChangeCase{"BuiltObjectMovesUnderAnActiveHolder", false,
                            [](GameObject& o, GameObject&, GameObject& on, GameObject&) {
                                o.transform().SetParent(&on.transform(), false);
                            },
                            true},
        ReadinessChangeCase{"ActivatedObjectDeactivatesItself", true,
                            [](GameObject& o, GameObject&, GameObject&, GameObject&) { o.SetActive(false); }, false},
        ReadinessChangeCase{"ActivatedObjectDeactivatesItsParent", true,
                            [](GameObject&, GameObject& p, GameObject&, GameObject&) { p.SetActive(false); }, false},
        ReadinessChangeCase{"ActivatedObjectMovesUnderAnInactiveHolder", true,
                            [](GameObject& o, GameObject&, GameObject&, GameObject& off) {
                                o.transform().SetParent(&off.transform(), false);
                            },
                            false},
        ReadinessChangeCase{"ActivatedObjectMovesUnderAnActiveHolder", true,
                            [](GameObject& o, GameObject&, GameObject& on, GameObject&) {
                                o.transform().SetParent(&on.transform(), false);
                            },
                            true},
        ReadinessChangeCase{"BuiltObjectDeactivatesItselfInCreate", false,
                            [](GameObject& o, GameObject&, GameObject&, GameObject&) { o.SetActive(false); }, false,
                            true},
        ReadinessChangeCase{"BuiltObjectMovesUnderAnInactiveHolderInCreate", false,
                            [](GameObject& o, GameObject&, GameObject&, GameObject& off) {
                                o.transform().SetParent(&off.transform(), false);
                            },
                            false, true},
        ReadinessChangeCase{"BuiltObjectMovesUnderAnActiveHolderInCreate", false,
                            [](GameObject& o, GameObject&, GameObject& on, GameObject&) {
                                o.transform().SetParent(&on.transform(), false);
                            },
                            true, true},
        ReadinessChangeCase{"ActivatedObjectDeactivatesItsParentInCreate", true,
                            [](GameObject&, GameObject& p, GameObject&, GameObject&) { p.SetActive(false); }, false,
                            true},
        ReadinessChangeCase{"ActivatedObjectLeavesItsParentInCreate", true,
                            [](GameObject& o, GameObject&, GameObject&, GameObject&) {
                                // Leaving the parent makes the object a root of its own. It is
                                // still active, so both behaviours go on to OnEnable.
                                o.transform().SetParent(nullptr, false);
                            },
                            true, true}),
    [](const ::testing::TestParamInfo<ReadinessChangeCase>& info) { return std::string(info.param.name); });

// A template built from within a hook, not from within a builder, is activated at once. Spark and
// Glow therefore get their hooks in the middle of the car's activation, and the outer walk then
// continues with Wheel and Trailer without skipping or repeating an object.
TEST(RuntimeInstantiateTest, HookThatBuildsAnotherTemplateWhileOneActivates) {
    HookJournal j;
    TestRuntime t;
    Prefab spark("Spark", [&](GameObject& root) {
        root.AddComponent<HookRecorder>(j, "spark");
        AddChild(root, "Glow").AddComponent<HookRecorder>(j, "glow");
    });
    GameObject* sparkHolder = nullptr;
    Prefab car("Car", [&](GameObject& root) {
        root.AddComponent<HookRecorder>(j, "car").onEnable = [&](HookRecorder& car) {
            sparkHolder = &t.runtime().Instantiate(spark, &car.transform());
        };
        AddChild(root, "Wheel").AddComponent<HookRecorder>(j, "wheel");
        // A second new object at the scene root: its own top, activated after the first.
        root.scene().CreateGameObject("Trailer").AddComponent<HookRecorder>(j, "trailer");
    });
    // The second round would show entries left over from the first. The first Trailer is a
    // separate root, so destroying the car does not remove it, and it must not be activated a
    // second time.
    for (int round = 0; round < 2; ++round) {
        j.Clear();
        GameObject& built = t.runtime().Instantiate(car);
        EXPECT_EQ(j.entries(), (std::vector<std::string>{"car:Create", "car:Enable", "spark:Create", "spark:Enable",
                                                         "glow:Create", "glow:Enable", "wheel:Create", "wheel:Enable",
                                                         "trailer:Create", "trailer:Enable"}))
            << "round " << round;
        ASSERT_NE(sparkHolder, nullptr);
        EXPECT_EQ(sparkHolder->transform().parent(), &built.transform());
        // A later build starts from a clean list: nothing of this one is activated again.
        t.runtime().DestroyImmediate(built);
    }
}

// The exception reaches the caller, but the half-built root and the child it already had are
// removed first. The object count returns to its earlier value and nothing can be found under the
// clone's name.
TEST(RuntimeInstantiateTest, BuilderExceptionLeavesNothingBehind) {
    TestRuntime t;
    Prefab broken("Broken", [&](GameObject& root) {
        AddChild(root, "Part");
        throw std::runtime_error("missing sprite");
    });
    const int before = t.runtime().scenes().GetActiveScene().objectCount();
    EXPECT_THROW(t.runtime().Instantiate(broken), std::runtime_error);
    EXPECT_EQ(t.runtime().scenes().GetActiveScene().objectCount(), before);
    EXPECT_EQ(t.runtime().Find("Broken(Clone)"), nullptr);
}

TEST(RuntimeDestroyTest, DeferredDestroyKeepsTheObjectUntilTheEndOfTheFrame) {
    HookJournal j;
    TestRuntime t;
    // Spawned first so that it updates first. The victim's own update then runs in the same frame
    // after the request, which is what its checks rely on.
    auto& keeper = t.Spawn<HookRecorder>("Keeper", j, "keeper");
    auto& victim = t.Spawn<HookRecorder>("Victim", j, "victim");
    Ref<GameObject> victimObject(&victim.gameObject());
    Ref<HookRecorder> victimRef(&victim);
    bool seenDuringFrame = false;
    keeper.onUpdate = [&](HookRecorder&) {
        // The reference turns false once its object is destroyed, so it is tested before it is
        // followed.
        if (victimObject)
            t.runtime().Destroy(*victimObject);
        seenDuringFrame = victimRef && victimRef->gameObject().destroyRequested();
    };
    victim.onUpdate = [&](HookRecorder& self) {
        EXPECT_TRUE(self.gameObject().destroyRequested());
        EXPECT_EQ(self.gameObject().GetComponent<HookRecorder>(), &self) << "the object stays usable";
    };
    t.Step(1);
    EXPECT_TRUE(seenDuringFrame);
    EXPECT_FALSE(victimObject);
    EXPECT_FALSE(victimRef);
    EXPECT_EQ(j.Only("Destroy"), std::vector<std::string>{"victim:Destroy"});
    EXPECT_EQ(t.runtime().Find("Victim"), nullptr);
}

TEST(RuntimeDestroyTest, BehaviourDestroyingItselfAndAnotherInUpdate) {
    HookJournal j;
    TestRuntime t;
    auto& a = t.Spawn<HookRecorder>("A", j, "a");
    auto& b = t.Spawn<HookRecorder>("B", j, "b");
    auto& c = t.Spawn<HookRecorder>("C", j, "c");
    // Taken before the frame, because the component a is gone afterwards while its object stays.
    GameObject& aObject = a.gameObject();
    Ref<HookRecorder> bRef(&b);
    Ref<HookRecorder> cRef(&c);
    // The first two calls only register a request, so self remains valid for the rest of the hook.
    // The third acts at once. The journal therefore shows c first, then a and b in the order of
    // their requests.
    a.onUpdate = [&](HookRecorder& self) {
        t.runtime().Destroy(self);
        t.runtime().Destroy(b.gameObject());
        t.runtime().DestroyImmediate(c);
    };
    t.Step(1);
    EXPECT_FALSE(cRef) << "DestroyImmediate takes effect at once";
    EXPECT_FALSE(bRef);
    EXPECT_EQ(j.Only("Destroy"), (std::vector<std::string>{"c:Destroy", "a:Destroy", "b:Destroy"}));
    EXPECT_EQ(aObject.GetComponent<HookRecorder>(), nullptr) << "a destroyed only itself, not its object";
    for (auto* behaviour : t.runtime().behaviours())
        EXPECT_NE(behaviour, nullptr) << "compacted after the frame";
    t.Step(2);
    EXPECT_EQ(t.log().Count(LogLevel::Error), 0) << t.Errors();
}

TEST(RuntimeDestroyTest, ObjectsCreatedInUpdateStartNextFrame) {
    HookJournal j;
    TestRuntime t;
    auto& spawner = t.Spawn<HookRecorder>("Spawner", j, "spawner");
    std::vector<HookRecorder*> spawned;
    spawner.onUpdate = [&](HookRecorder&) {
        // Adds forty behaviours while the update pass is running, enough to make a growing list
        // move its storage. The running pass must neither break nor reach the newcomers, which get
        // Start and their first update in the next frame.
        for (int i = 0; i < 40; ++i) spawned.push_back(&t.Spawn<HookRecorder>("Spawned", j, "spawned"));
    };
    t.Step(1);
    ASSERT_EQ(spawned.size(), 40u);
    EXPECT_EQ(spawned[0]->updates, 0);
    EXPECT_FALSE(spawned[0]->started());
    // Without this the second frame would spawn another forty.
    spawner.onUpdate = nullptr;
    t.Step(1);
    EXPECT_TRUE(spawned[0]->started());
    EXPECT_EQ(spawned[39]->updates, 1);
}

TEST(RuntimeDestroyTest, DelayedDestroyWaitsForGameTime) {
    HookJournal j;
    TestRuntime t;
    auto& target = t.Spawn<HookRecorder>("Target", j, "target");
    Ref<HookRecorder> ref(&target);
    // Half a second at 1/60 s per frame is 30 frames, so the object is alive after 29 and gone
    // after one more. Until the delay is over it does not count as having its destroy requested.
    t.runtime().Destroy(target.gameObject(), 0.5f);
    EXPECT_FALSE(target.gameObject().destroyRequested());
    t.Step(29);
    EXPECT_TRUE(ref);
    t.Step(1);
    EXPECT_FALSE(ref);
    auto& frozen = t.Spawn<HookRecorder>("Frozen", j, "frozen");
    GameObject& frozenObject = frozen.gameObject();
    Ref<HookRecorder> frozenRef(&frozen);
    t.time().SetTimeScale(0.0f);
    // The delay counts scaled time. Sixty frames at scale 0 bring it no closer, and once the scale
    // is 1 again 0.1 s takes six frames. The request names the component, so its object remains.
    t.runtime().Destroy(frozen, 0.1f);
    t.Step(60);
    EXPECT_TRUE(frozenRef);
    t.time().SetTimeScale(1.0f);
    t.Step(6);
    EXPECT_FALSE(frozenRef);
    EXPECT_EQ(frozenObject.GetComponent<HookRecorder>(), nullptr);
    EXPECT_EQ(t.runtime().Find("Frozen"), &frozenObject) << "only the component went";
}

// Delayed destroys requested in any order each go when their own time comes, whatever else is
// pending: a later request that is due sooner is not held back by an earlier one due later, and a
// destroy requested while others are processed is still seen.
struct DelayedDestroyCase {
    const char* name;
    std::vector<float> delays;             ///< seconds, requested in this order at time 0
    // Delay times 60, so 2 s gives 120 frames. A delay of 0 gives 1, because the object goes in
    // the course of the first frame.
    std::vector<int> framesUntilGone;      ///< per object, frames of 1/60 s
};

class DelayedDestroyOrderTest : public ::testing::TestWithParam<DelayedDestroyCase> {};

TEST_P(DelayedDestroyOrderTest, EachObjectGoesAtItsOwnTime) {
    const DelayedDestroyCase& c = GetParam();
    TestRuntime t(1.0f / 60.0f);
    std::vector<Ref<GameObject>> objects;
    for (std::size_t i = 0; i < c.delays.size(); ++i) {
        GameObject& object = t.CreateObject("Object" + std::to_string(i));
        objects.emplace_back(&object);
        t.runtime().Destroy(object, c.delays[i]);
    }
    int frame = 0;
    std::vector<int> gone(objects.size(), -1);
    // Two hundred frames cover the longest delay of 120 with room to spare. An object that never
    // went would keep its -1 and fail the comparison.
    while (frame < 200) {
        t.Step();
        // Counted after the step, so the number recorded is that of the frame in which the object
        // disappeared, with the first frame as 1.
        ++frame;
        for (std::size_t i = 0; i < objects.size(); ++i)
            if (gone[i] < 0 && !objects[i])
                gone[i] = frame;
    }
    EXPECT_EQ(gone, c.framesUntilGone) << c.name;
}

// The tests are named by index because the case names contain spaces, which GoogleTest does not
// accept. The readable name is printed with a failure instead.
INSTANTIATE_TEST_SUITE_P(
    Cases, DelayedDestroyOrderTest,
    ::testing::Values(DelayedDestroyCase{"later request due sooner", {2.0f, 0.5f}, {120, 30}},
                      DelayedDestroyCase{"earlier request due sooner", {0.5f, 2.0f}, {30, 120}},
                      DelayedDestroyCase{"at once beside a delayed one", {1.0f, 0.0f}, {60, 1}},
                      DelayedDestroyCase{"three interleaved", {1.5f, 0.25f, 1.0f}, {90, 15, 60}}),
    [](const ::testing::TestParamInfo<DelayedDestroyCase>& info) { return "Case" + std::to_string(info.index); });

TEST(RuntimeDestroyTest, DelayedDestroyRequestedByAnOnDestroyHookIsKept) {
    HookJournal j;
    TestRuntime t(1.0f / 60.0f);
    auto& first = t.Spawn<HookRecorder>("First", j, "first");
    GameObject& second = t.CreateObject("Second");
    Ref<GameObject> secondRef(&second);
    // This request arrives while the runtime is working off the delayed destroys that are due, so
    // it must not be lost when that pass tidies its list. The first object goes at frame 15, and
    // the 30 frames of the new delay start there: the second is alive at frame 44 and gone at 45.
    first.onDestroy = [&](HookRecorder&) { t.runtime().Destroy(second, 0.5f); };
    t.runtime().Destroy(first.gameObject(), 0.25f);
    t.Step(15);
    EXPECT_EQ(j.Only("Destroy"), std::vector<std::string>{"first:Destroy"});
    t.Step(29);
    EXPECT_TRUE(secondRef) << "due half a second after the first went";
    t.Step(1);
    EXPECT_FALSE(secondRef);
}

// Disable runs from the parent down and Destroy from the children up. A parent is therefore still
// undestroyed while the OnDestroy of its child runs.
TEST(RuntimeDestroyTest, DestroyingAParentRunsDisableThenDestroyForTheWholeTree) {
    HookJournal j;
    TestRuntime t;
    GameObject& parent = t.CreateObject("Parent");
    parent.AddComponent<HookRecorder>(j, "parent");
    GameObject& child = AddChild(parent, "Child");
    child.AddComponent<HookRecorder>(j, "child");
    GameObject& sleeping = AddChild(parent, "Sleeping");
    // Switched off before it gets its behaviour, so OnCreate never runs and the journal must stay
    // silent about it. The object still counts as one of the three that leave the scene.
    sleeping.SetActive(false);
    sleeping.AddComponent<HookRecorder>(j, "sleeping");
    Ref<GameObject> childRef(&child);
    const int before = t.runtime().scenes().GetActiveScene().objectCount();
    j.Clear();
    t.runtime().DestroyImmediate(parent);
    EXPECT_EQ(j.entries(), (std::vector<std::string>{"parent:Disable", "child:Disable", "child:Destroy",
                                                     "parent:Destroy"}))
        << "a behaviour that never got OnCreate gets no OnDestroy";
    EXPECT_FALSE(childRef);
    EXPECT_EQ(t.runtime().scenes().GetActiveScene().objectCount(), before - 3);
    EXPECT_TRUE(t.runtime().scenes().GetActiveScene().GetRootGameObjects().empty());
}

TEST(RuntimeDestroyTest, DestroyingAChildRemovesItFromItsParent) {
    TestRuntime t;
    GameObject& parent = t.CreateObject("Parent");
    AddChild(parent, "A");
    GameObject& b = AddChild(parent, "B");
    AddChild(parent, "C");
    t.runtime().Destroy(b);
    // A second request for the same object has no further effect: exactly one child goes. The
    // child list keeps its three entries until the frame ends, after which C moves up to index 1.
    t.runtime().Destroy(b);
    EXPECT_EQ(parent.transform().childCount(), 3);
    t.Step(1);
    ASSERT_EQ(parent.transform().childCount(), 2);
    EXPECT_EQ(parent.transform().GetChild(1)->gameObject().name(), "C");
}

TEST(RuntimeDestroyTest, HookThatDestroysTheParentOfADyingObjectAtOnce) {
    HookJournal j;
    TestRuntime t;
    GameObject& parent = t.CreateObject("Parent");
    parent.AddComponent<HookRecorder>(j, "parent");
    GameObject& child = AddChild(parent, "Child");
    auto& recorder = child.AddComponent<HookRecorder>(j, "child");
    // Destroying the child triggers a destroy of its parent, whose tree contains the child that is
    // already going. Each must get OnDestroy exactly once, and the child still comes before its
    // parent.
    recorder.onDisable = [&](HookRecorder&) { t.runtime().DestroyImmediate(parent); };
    t.runtime().DestroyImmediate(child);
    EXPECT_EQ(j.Only("Destroy"), (std::vector<std::string>{"child:Destroy", "parent:Destroy"}));
    EXPECT_TRUE(t.runtime().scenes().GetActiveScene().GetRootGameObjects().empty());
}

TEST(RuntimeDestroyTest, RuntimeShutdownRunsDisableAndDestroy) {
    HookJournal j;
    {
        TestRuntime t;
        t.Spawn<HookRecorder>("Persistent", j, "persistent");
        // The object of the loaded scene is expected to go before the persistent one, although the
        // persistent one was created first.
        t.LoadScene("Level", [&](Engine::Scene& scene) {
            scene.CreateGameObject("Thing").AddComponent<HookRecorder>(j, "thing");
        });
        j.Clear();
    }
    EXPECT_EQ(j.entries(), (std::vector<std::string>{"thing:Disable", "thing:Destroy", "persistent:Disable",
                                                     "persistent:Destroy"}));
}

TEST(RuntimeFindTest, FindsActiveObjectsByNamePathAndTag) {
    TestRuntime t;
    GameObject& canvas = t.CreateObject("Canvas");
    GameObject& button = AddChild(canvas, "Button");
    GameObject& label = AddChild(button, "Label");
    GameObject& hidden = AddChild(canvas, "Hidden");
    hidden.SetActive(false);
    // Active in itself, but under an inactive parent. Neither the path search nor the tag search
    // of the runtime may return it.
    GameObject& underHidden = AddChild(hidden, "Deep");
    button.SetTag("Player");
    underHidden.SetTag("Player");
    GameObject& second = t.CreateObject("Second");
    second.SetTag("Player");
    Engine::Runtime& rt = t.runtime();

    // A bare name matches at any depth, while a name with slashes is followed from a root object,
    // with or without a leading slash. Inactive objects, and those below them, are not found.
    EXPECT_EQ(rt.Find("Label"), &label);
    EXPECT_EQ(rt.Find("Canvas/Button/Label"), &label);
    EXPECT_EQ(rt.Find("/Canvas/Button"), &button);
    EXPECT_EQ(rt.Find("Button/Label"), nullptr) << "a path starts at a root object";
    EXPECT_EQ(rt.Find("Hidden"), nullptr);
    EXPECT_EQ(rt.Find("Canvas/Hidden/Deep"), nullptr);
    EXPECT_EQ(rt.Find("Canvas/Missing"), nullptr);
    EXPECT_EQ(rt.Find(""), nullptr);
    EXPECT_EQ(canvas.transform().Find("Hidden/Deep"), &underHidden.transform())
        << "Transform::Find sees inactive";
    EXPECT_EQ(rt.FindWithTag("Player"), &button);
    EXPECT_EQ(rt.FindGameObjectsWithTag("Player"), (std::vector<GameObject*>{&button, &second}));
    EXPECT_EQ(rt.FindWithTag("player"), nullptr) << "tags are case-sensitive";
    EXPECT_EQ(canvas.tag(), "Untagged");
}

TEST(RuntimeFindTest, FindObjectOfTypeReturnsOnlyLiveBehaviours) {
    HookJournal j;
    TestRuntime t;
    auto& disabled = t.Spawn<Tuned>("Disabled");
    // The behaviour still exists on an active object. Being disabled is enough to keep it out of
    // the search.
    disabled.SetEnabled(false);
    EXPECT_EQ(t.runtime().FindObjectOfType<Tuned>(), nullptr);
    auto& live = t.Spawn<Tuned>("Live");
    EXPECT_EQ(t.runtime().FindObjectOfType<Tuned>(), &live);
    EXPECT_EQ(t.runtime().FindObjectOfType<HookRecorder>(), nullptr);
}

class Marker : public Engine::Behaviour {
public:
    explicit Marker(int id) : id(id) {}
    int id;
};

// Makes a fresh lookup on each call, which brings the kept list up to date, and copies the ids so
// that the result does not change with later lookups.
std::vector<int> MarkerIds(Engine::Runtime& runtime) {
    std::vector<int> ids;
    for (const Marker* m : runtime.BehavioursOfType<Marker>()) ids.push_back(m->id);
    return ids;
}

TEST(RuntimeTypedListTest, FollowsEveryAdditionAndRemovalInCreationOrder) {
    struct Case {
        const char* name;
        int churn;  // markers created and destroyed between two lookups
    };
    // A few changes are replayed onto the kept list, many make it start over: both must agree.
    for (const Case c : {Case{"a few changes", 3}, Case{"many changes", 200}}) {
        HookJournal journal;
        TestRuntime t;
        Engine::GameObject& a = t.CreateObject("A");
        a.AddComponent<Marker>(1);
        a.AddComponent<HookRecorder>(journal, "other");
        Engine::GameObject& b = t.CreateObject("B");
        b.AddComponent<Marker>(2);
        EXPECT_EQ(MarkerIds(t.runtime()), (std::vector<int>{1, 2})) << c.name;

        // Refers to the runtime's own list. It still has two entries after the first marker is
        // destroyed, so one of its pointers is stale until the next lookup and must not be
        // followed. Only the size is read here.
        const auto& held = t.runtime().BehavioursOfType<Marker>();
        for (int i = 0; i < c.churn; ++i) {
            Engine::GameObject& passing = t.CreateObject("Passing");
            passing.AddComponent<Marker>(100 + i);
            t.runtime().DestroyImmediate(passing);
        }
        t.runtime().DestroyImmediate(a);
        EXPECT_EQ(held.size(), 2u) << c.name << ": a held list is left alone until the next lookup";
        t.CreateObject("C").AddComponent<Marker>(3);
        // Added to an older object than marker 3 but at a later time. The result 2, 3, 4 shows
        // that the list follows the creation of the behaviours, not that of their objects.
        b.AddComponent<Marker>(4);
        EXPECT_EQ(MarkerIds(t.runtime()), (std::vector<int>{2, 3, 4})) << c.name;
        t.Step();
        EXPECT_EQ(MarkerIds(t.runtime()), (std::vector<int>{2, 3, 4})) << c.name << ": after compaction";
    }
}

class MarkerBase : public Engine::Behaviour {};
class DerivedMarker : public MarkerBase {};
class OtherMarker : public Engine::Behaviour {};

// Copies the list as base class pointers, so that results for different classes can be compared
// with the same expected type. The pointers are only compared, not followed.
template <class T>
std::vector<const Engine::Behaviour*> Listed(Engine::Runtime& runtime) {
    std::vector<const Engine::Behaviour*> out;
    for (const T* item : runtime.BehavioursOfType<T>()) out.push_back(item);
    return out;
}

TEST(RuntimeTypedListTest, ListMadeAfterAClassWasSeenStillReceivesItsNewBehaviours) {
    // Which lists a class belongs to is remembered per class: a list made later must still be told.
    TestRuntime t;
    Engine::GameObject& host = t.CreateObject("Host");
    // This lookup makes the base class list before a derived behaviour exists. Adding one then
    // settles which lists its class belongs to, at a time when there is no list for the derived
    // class itself.
    EXPECT_TRUE(t.runtime().BehavioursOfType<MarkerBase>().empty());
    auto& first = host.AddComponent<DerivedMarker>();
    auto& other = host.AddComponent<OtherMarker>();
    EXPECT_EQ(Listed<MarkerBase>(t.runtime()), (std::vector<const Engine::Behaviour*>{&first}));

    EXPECT_EQ(Listed<DerivedMarker>(t.runtime()), (std::vector<const Engine::Behaviour*>{&first}));
    // The derived list now exists too, so this behaviour must reach both lists. The plain base
    // behaviour added next belongs only to the base list.
    auto& second = host.AddComponent<DerivedMarker>();
    auto& base = host.AddComponent<MarkerBase>();
    EXPECT_EQ(Listed<MarkerBase>(t.runtime()), (std::vector<const Engine::Behaviour*>{&first, &second, &base}));
    EXPECT_EQ(Listed<DerivedMarker>(t.runtime()), (std::vector<const Engine::Behaviour*>{&first, &second}));
    EXPECT_EQ(Listed<OtherMarker>(t.runtime()), (std::vector<const Engine::Behaviour*>{&other}));

    // Destroying the first derived behaviour must take it out of both lists, and destroying the
    // other marker must empty its list without disturbing the rest.
    t.runtime().DestroyImmediate(first);
    t.runtime().DestroyImmediate(other);
    EXPECT_EQ(Listed<MarkerBase>(t.runtime()), (std::vector<const Engine::Behaviour*>{&second, &base}));
    EXPECT_EQ(Listed<DerivedMarker>(t.runtime()), (std::vector<const Engine::Behaviour*>{&second}));
    EXPECT_TRUE(Listed<OtherMarker>(t.runtime()).empty());
}

/// Writes its id into a shared list on each OnUpdate.
class UpdateOrderProbe : public Engine::Behaviour {
public:
    UpdateOrderProbe(std::vector<int>& calls, int id) : id(id), calls_(&calls) {}
    void OnUpdate() override { calls_->push_back(id); }
    const int id;

private:
    std::vector<int>* calls_;
};

// Keeps a simple model of what should be alive and asleep, makes six random changes before each
// frame, and compares the update calls and the registry with the model after it.
TEST(RuntimeHookListTest, UpdatesStayInCreationOrderThroughSleepsWakesDestroysAndSpawns) {
    // Gaps left anywhere in the registry and the hook lists are closed from the first one on; the
    // order must come out as if every list had been rebuilt from scratch.
    std::mt19937 random(12345);
    TestRuntime t;
    std::vector<int> calls;
    std::vector<UpdateOrderProbe*> alive;  // in creation order
    // Runs parallel to alive. The two must grow and shrink together, or the sleep flags would
    // belong to the wrong probes.
    std::vector<bool> asleep;
    int nextId = 0;
    const auto spawn = [&] {
        alive.push_back(&t.Spawn<UpdateOrderProbe>("Probe", calls, nextId++));
        asleep.push_back(false);
    };
    for (int i = 0; i < 40; ++i) spawn();
    for (int frame = 0; frame < 60; ++frame) {
        for (int change = 0; change < 6; ++change) {
            // The upper bound would wrap around on an empty list. Probes are destroyed only while
            // more than ten are alive, so at least ten always remain to pick from.
            const std::size_t pick = std::uniform_int_distribution<std::size_t>(0, alive.size() - 1)(random);
            switch (std::uniform_int_distribution<int>(0, 3)(random)) {
                case 0:
                    alive[pick]->SleepHooks(Engine::Behaviour::kUpdateHook);
                    asleep[pick] = true;
                    break;
                case 1:
                    // A woken probe has to return to its place by creation order and not to the
                    // end of the hook list. Waking one that is already awake must change nothing.
                    alive[pick]->WakeHooks(Engine::Behaviour::kUpdateHook);
                    asleep[pick] = false;
                    break;
                case 2:
                    if (alive.size() > 10) {
                        // The object is destroyed before the model entry is erased, because the
                        // call still needs the pointer stored there.
                        t.runtime().DestroyImmediate(alive[pick]->gameObject());
                        alive.erase(alive.begin() + static_cast<std::ptrdiff_t>(pick));
                        asleep.erase(asleep.begin() + static_cast<std::ptrdiff_t>(pick));
                    }
                    break;
                default:
                    spawn();
                    break;
            }
        }
        calls.clear();
        t.Step();
        std::vector<int> expected;
        // The model is already in creation order, so leaving out the sleeping probes gives exactly
        // the calls the frame should have made.
        for (std::size_t i = 0; i < alive.size(); ++i)
            if (!asleep[i])
                expected.push_back(alive[i]->id);
        ASSERT_EQ(calls, expected) << "frame " << frame;
        std::vector<int> registered;
        for (const Engine::Behaviour* b : t.runtime().behaviours()) {
            ASSERT_NE(b, nullptr) << "frame " << frame << ": compacted after the frame";
            // The cast relies on the registered behaviours of this runtime being probes. Sleeping
            // ones stay registered, so this list is compared with all living probes and not only
            // with the awake ones.
            registered.push_back(static_cast<const UpdateOrderProbe*>(b)->id);
        }
        std::vector<int> all;
        for (const UpdateOrderProbe* p : alive) all.push_back(p->id);
        ASSERT_EQ(registered, all) << "frame " << frame;
        for (const Engine::Behaviour* b : t.runtime().BehavioursWithHook(Engine::Behaviour::kUpdateHook))
            ASSERT_NE(b, nullptr) << "frame " << frame << ": hook list compacted after the frame";
    }
}

TEST(RuntimeDestroyTest, DelayedComponentDestroyMovesTheHierarchyVersionBeforeItsHooks) {
    // Lookups kept by hierarchy version must skip a component from the moment its destroy is due,
    // including inside its own OnDisable.
    HookJournal journal;
    TestRuntime t;
    auto& doomed = t.Spawn<HookRecorder>("Doomed", journal, "doomed");
    std::uint64_t versionInDisable = 0;
    // Reads the version during the hook itself. A version that moved only after the hooks had run
    // would still equal the earlier reading and fail the strict comparison below.
    doomed.onDisable = [&](HookRecorder&) { versionInDisable = t.runtime().hierarchyVersion(); };
    t.runtime().Destroy(doomed, 0.05f);
    t.Step();
    // Taken after one frame with the request already pending, so a change of version caused by the
    // request itself does not count. The delay of 0.05 s is not over yet at this point, and the
    // 0.1 s stepped next carries it past its due time.
    const std::uint64_t before = t.runtime().hierarchyVersion();
    t.StepSeconds(0.1f);
    ASSERT_EQ(journal.Only("Disable"), (std::vector<std::string>{"doomed:Disable"}));
    EXPECT_GT(versionInDisable, before);
}

}  // namespace
}  // namespace Tamberlo::Testing
