/*
 * Pins down when coroutine routines resume, what ends them and how their errors are reported. A
 * host behaviour starts small routines that write marks with the frame number or count ticks, the
 * test steps the runtime frame by frame, and the marks are compared with the expected order.
 * Guards inside the routines show when their coroutine frames are destroyed, which handles alone
 * cannot tell. Short delayed calls made with Invoke go through the same checks, including calls
 * that run on tasks left behind by ended routines.
 */
#include "engine/core/RoutineScheduler.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/RoutineHandle.h"
#include "engine/core/Wait.h"
#include "support/TestRuntime.h"

namespace Tamberlo::Testing {
namespace {

using Engine::LogLevel;
using Engine::Routine;
using Engine::RoutineHandle;
using Engine::Wait;

/// Writes "what@frame" marks; the routines below run on it.
class RoutineHost : public Engine::Behaviour {
public:
    std::vector<std::string> marks;
    // Off by default, so that the marks hold only what the routines wrote.
    bool markUpdates = false;
    // Raised by TickForever once per resume, so it equals the number of frames the routine has
    // lived through.
    int ticks = 0;

    void Mark(const std::string& what) { marks.push_back(what + "@" + std::to_string(time().frameCount())); }
    void OnUpdate() override {
        if (markUpdates)
            Mark("update");
    }
    void OnLateUpdate() override {
        if (markUpdates)
            Mark("late");
    }
};

/// Sets a flag when the routine frame holding it is destroyed.
class FrameGuard {
public:
    explicit FrameGuard(bool* destroyed) : destroyed_(destroyed) {}
    // A copy would set the flag when it died, even with the routine frame still alive.
    FrameGuard(const FrameGuard&) = delete;
    FrameGuard& operator=(const FrameGuard&) = delete;
    ~FrameGuard() { *destroyed_ = true; }

private:
    bool* destroyed_;
};

// The condition is taken by value because the coroutine frame keeps its own copy; the caller's
// temporary is gone by the time the wait ends.
Routine WaitOnce(RoutineHost* host, Wait::Condition wait) {
    host->Mark("begin");
    co_await wait;
    host->Mark("end");
}

// Has no exit of its own, so its guard fires only when something from outside destroys the frame.
Routine TickForever(RoutineHost* host, bool* destroyed) {
    FrameGuard guard(destroyed);
    for (;;) {
        co_await Wait::NextFrame();
        ++host->ticks;
    }
}

// Needs two resumes: started in frame 0, it ends in frame 2.
Routine Inner(RoutineHost* host) {
    host->Mark("inner.begin");
    co_await Wait::NextFrame();
    co_await Wait::NextFrame();
    host->Mark("inner.end");
}

// The co_return is what makes this function a coroutine, even though it never waits.
Routine Instant(RoutineHost* host) {
    host->Mark("instant");
    co_return;
}

// Started in frame 0, it resumes in frame 2, in the same pass where Inner ends. Instant costs no
// frame, so its marks and the next one are also from frame 2, and the last wait ends in frame 3.
Routine Outer(RoutineHost* host) {
    host->Mark("outer.begin");
    co_await Inner(host);
    host->Mark("outer.resumed");
    co_await Instant(host);
    host->Mark("outer.after-instant");
    co_await Wait::NextFrame();
    host->Mark("outer.end");
}

// Expects two flags in a row: the first belongs to this frame, the second to the awaited
// TickForever. Stopping the outer routine has to destroy both.
Routine GuardedInner(RoutineHost* host, bool* destroyed) {
    FrameGuard guard(destroyed);
    co_await TickForever(host, destroyed + 1);
}

Routine FailsAfterAFrame(RoutineHost* host) {
    co_await Wait::NextFrame();
    host->Mark("about to fail");
    throw std::runtime_error("routine broke");
}

// Takes no host, so the error text can name the behaviour only through the routine that was
// started on it.
Routine InnerFails() {
    co_await Wait::NextFrame();
    throw std::runtime_error("inner broke");
}

// The exception leaves through the co_await, so the mark after it must never appear.
Routine OuterOfFailing(RoutineHost* host) {
    co_await InnerFails();
    host->Mark("outer after failure");
}

// Stopping does not cut the code short: the routine runs on to its next wait, and only there does
// it end and its frame go.
Routine StopsItself(RoutineHost* host, bool* destroyed) {
    FrameGuard guard(destroyed);
    co_await Wait::NextFrame();
    host->StopAllRoutines();
    host->Mark("still running until the next wait");
    co_await Wait::NextFrame();
    host->Mark("never");
}

// Same idea as StopsItself, but the stop comes from deactivating the object that the running
// routine belongs to.
Routine DeactivatesItsObject(RoutineHost* host, bool* destroyed) {
    FrameGuard guard(destroyed);
    co_await Wait::NextFrame();
    host->gameObject().SetActive(false);
    co_await Wait::NextFrame();
    host->Mark("never");
}

struct WaitCase {
    const char* name;
    // Built per case from the running runtime, because a predicate may need to read that runtime's
    // clock.
    std::function<Wait::Condition(TestRuntime&)> wait;
    float timeScale;
    int frames;
    const char* expectedEnd;  ///< mark of the resume, or null when it must not resume within frames
};

TEST(RoutineSchedulerTest, WaitsEndInTheExpectedFrame) {
    // The expected frames follow from steps of 1/60 s. Half a second takes 30 of them; at half
    // speed each adds only 1/120 s of game time, so it takes 60. Real time ignores the scale and
    // stays at 30. A wait that is already over, by zero, negative or true condition, still costs
    // one frame.
    const WaitCase cases[] = {
        {"next frame", [](TestRuntime&) { return Wait::NextFrame(); }, 1.0f, 5, "end@1"},
        {"zero seconds", [](TestRuntime&) { return Wait::Seconds(0.0f); }, 1.0f, 5, "end@1"},
        {"negative seconds", [](TestRuntime&) { return Wait::Seconds(-1.0f); }, 1.0f, 5, "end@1"},
        {"zero real seconds", [](TestRuntime&) { return Wait::Realtime(0.0f); }, 1.0f, 5, "end@1"},
        {"half a second", [](TestRuntime&) { return Wait::Seconds(0.5f); }, 1.0f, 60, "end@30"},
        {"half a second at half speed", [](TestRuntime&) { return Wait::Seconds(0.5f); }, 0.5f, 90, "end@60"},
        {"game time frozen", [](TestRuntime&) { return Wait::Seconds(0.5f); }, 0.0f, 120, nullptr},
        {"real time while frozen", [](TestRuntime&) { return Wait::Realtime(0.5f); }, 0.0f, 60, "end@30"},
        {"real time at double speed", [](TestRuntime&) { return Wait::Realtime(0.5f); }, 2.0f, 60, "end@30"},
        {"until a frame",
         [](TestRuntime& t) { return Wait::Until([&t] { return t.time().frameCount() >= 7; }); }, 1.0f, 20,
         "end@7"},
        {"until already true", [](TestRuntime&) { return Wait::Until([] { return true; }); }, 1.0f, 5,
         "end@1"},
    };
    for (const WaitCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestRuntime t;
        // The scale is set before the routine starts, so the whole wait runs under it.
        t.time().SetTimeScale(c.timeScale);
        auto& host = t.Spawn<RoutineHost>("Host");
        RoutineHandle handle = host.StartRoutine(WaitOnce(&host, c.wait(t)));
        ASSERT_EQ(host.marks, std::vector<std::string>{"begin@0"}) << "runs at once up to its first wait";
        EXPECT_TRUE(handle.running());
        t.Step(c.frames);
        if (c.expectedEnd) {
            EXPECT_EQ(host.marks, (std::vector<std::string>{"begin@0", c.expectedEnd}));
            EXPECT_FALSE(handle.running());
        } else {
            // A wait that cannot end leaves the routine alive instead of dropping it.
            EXPECT_EQ(host.marks, std::vector<std::string>{"begin@0"});
            EXPECT_TRUE(handle.running());
        }
    }
}

TEST(RoutineSchedulerTest, WaitKindNames) {
    EXPECT_STREQ(ToString(Engine::WaitKind::NextFrame), "NextFrame");
    EXPECT_STREQ(ToString(Engine::WaitKind::Until), "Until");
}

TEST(RoutineSchedulerTest, ResumesAfterEveryUpdateAndBeforeLateUpdate) {
    TestRuntime t;
    auto& host = t.Spawn<RoutineHost>("Host");
    host.markUpdates = true;
    t.Step(1);
    // Drops the marks of frame 1, leaving just the new routine's begin and the order within frame
    // 2.
    host.marks.clear();
    host.StartRoutine(WaitOnce(&host, Wait::NextFrame()));
    t.Step(1);
    EXPECT_EQ(host.marks, (std::vector<std::string>{"begin@1", "update@2", "end@2", "late@2"}));
}

TEST(RoutineSchedulerTest, RoutineStartedInUpdateWaitsForTheNextFrame) {
    TestRuntime t;
    auto& host = t.Spawn<RoutineHost>("Host");
    auto& starter = t.Spawn<RoutineHost>("Starter");
    struct StartInUpdate : Engine::Behaviour {
        RoutineHost* host = nullptr;
        // OnUpdate runs in every frame, so the flag limits it to one start.
        bool started = false;
        void OnUpdate() override {
            if (started)
                return;
            started = true;
            // The wait is over at once and this frame's routine pass is still to come, since that
            // pass follows the updates. The routine must sit it out anyway, giving end@2 and not
            // end@1.
            host->StartRoutine(WaitOnce(host, Wait::Seconds(0.0f)));
        }
    };
    starter.gameObject().AddComponent<StartInUpdate>().host = &host;
    t.Step(3);
    EXPECT_EQ(host.marks, (std::vector<std::string>{"begin@1", "end@2"}));
}

TEST(RoutineSchedulerTest, AwaitingARoutineResumesInThePassWhereItFinishes) {
    TestRuntime t;
    auto& host = t.Spawn<RoutineHost>("Host");
    RoutineHandle handle = host.StartRoutine(Outer(&host));
    t.Step(5);
    EXPECT_EQ(host.marks,
              (std::vector<std::string>{"outer.begin@0", "inner.begin@0", "inner.end@2", "outer.resumed@2",
                                        "instant@2", "outer.after-instant@2", "outer.end@3"}));
    EXPECT_FALSE(handle.running());
}

TEST(RoutineSchedulerTest, InvokeCallsOnceAfterTheDelayInGameTime) {
    TestRuntime t;
    auto& host = t.Spawn<RoutineHost>("Host");
    int calls = 0;
    RoutineHandle handle = host.Invoke(2.0f, [&] { ++calls; });
    // 119 steps of 1/60 s stay just short of two seconds; the next one completes them.
    t.Step(119);
    EXPECT_EQ(calls, 0);
    t.Step(1);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(handle.running());
    t.time().SetTimeScale(0.0f);
    host.Invoke(0.5f, [&] { ++calls; });
    // These 120 frames would cover the delay four times over at normal speed, but add no game
    // time. Once the scale is back, 30 frames make up the full half second.
    t.Step(120);
    EXPECT_EQ(calls, 1) << "game time is frozen";
    t.time().SetTimeScale(1.0f);
    t.Step(30);
    EXPECT_EQ(calls, 2);
}

struct StopCase {
    const char* name;
    std::function<void(TestRuntime&, RoutineHost&, const RoutineHandle&)> act;
    // True when the action must end the routine and destroy both nested frames; false when it must
    // go on ticking.
    bool stops;
};

TEST(RoutineSchedulerTest, StopsWithItsObjectButNotWithItsBehaviour) {
    const StopCase cases[] = {
        {"object deactivated",
         [](TestRuntime&, RoutineHost& h, const RoutineHandle&) { h.gameObject().SetActive(false); }, true},
        {"parent deactivated",
         [](TestRuntime&, RoutineHost& h, const RoutineHandle&) {
             h.transform().parent()->gameObject().SetActive(false);
         },
         true},
        {"object destroyed at the end of the frame",
         [](TestRuntime& t, RoutineHost& h, const RoutineHandle&) {
             // This destroy is deferred, so a frame has to pass before the checks.
             t.runtime().Destroy(h.gameObject());
             t.Step(1);
         },
         true},
        {"behaviour destroyed at once",
         [](TestRuntime& t, RoutineHost& h, const RoutineHandle&) { t.runtime().DestroyImmediate(h); }, true},
        {"StopRoutine", [](TestRuntime&, RoutineHost& h, const RoutineHandle& r) { h.StopRoutine(r); }, true},
        {"StopAllRoutines", [](TestRuntime&, RoutineHost& h, const RoutineHandle&) { h.StopAllRoutines(); },
         true},
        {"behaviour disabled",
         [](TestRuntime&, RoutineHost& h, const RoutineHandle&) { h.SetEnabled(false); }, false},
    };
    for (const StopCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestRuntime t;
        auto& parent = t.CreateObject("Parent");
        auto& child = t.CreateObject("Host");
        // Needed by the case that deactivates the parent: the routine must notice that its object
        // became inactive through the hierarchy.
        child.transform().SetParent(&parent.transform());
        auto& host = child.AddComponent<RoutineHost>();
        // Some actions destroy the host. The reference then tests false, which keeps the later
        // tick check away from a behaviour that is gone.
        Engine::Ref<RoutineHost> hostRef(&host);
        bool frames[2] = {false, false};
        RoutineHandle handle = host.StartRoutine(GuardedInner(&host, frames));
        t.Step(2);
        ASSERT_EQ(host.ticks, 2);
        c.act(t, host, handle);
        if (c.stops) {
            EXPECT_FALSE(handle.running());
            EXPECT_TRUE(frames[0]) << "the started routine's frame is destroyed";
            EXPECT_TRUE(frames[1]) << "the awaited routine's frame is destroyed";
            if (hostRef) {
                const int ticks = hostRef->ticks;
                // Handle and guards already say the routine has ended; the extra frames show that
                // nothing resumes it either.
                t.Step(3);
                EXPECT_EQ(hostRef->ticks, ticks);
            }
        } else {
            EXPECT_TRUE(handle.running());
            t.Step(3);
            // Two ticks from before plus three after: disabling the behaviour does not pause its
            // routines.
            EXPECT_EQ(host.ticks, 5);
            EXPECT_FALSE(frames[0]);
        }
        EXPECT_EQ(t.log().Count(LogLevel::Error), 0) << t.Errors();
    }
}

TEST(RoutineSchedulerTest, ReactivatedObjectDoesNotResumeOldRoutines) {
    TestRuntime t;
    auto& host = t.Spawn<RoutineHost>("Host");
    bool destroyed = false;
    host.StartRoutine(TickForever(&host, &destroyed));
    t.Step(1);
    host.gameObject().SetActive(false);
    // Active again before any frame passes, so the routine must have been ended by the
    // deactivation itself, not by a later check that finds the object inactive.
    host.gameObject().SetActive(true);
    t.Step(3);
    EXPECT_EQ(host.ticks, 1);
    EXPECT_EQ(t.runtime().routines().runningCount(), 0);
}

TEST(RoutineSchedulerTest, RoutineCanStopItselfOrDeactivateItsObject) {
    TestRuntime t;
    auto& a = t.Spawn<RoutineHost>("A");
    auto& b = t.Spawn<RoutineHost>("B");
    bool aDestroyed = false;
    bool bDestroyed = false;
    a.StartRoutine(StopsItself(&a, &aDestroyed));
    b.StartRoutine(DeactivatesItsObject(&b, &bDestroyed));
    // Both routines would write "never" in frame 2, so four frames leave ample room for a wrong
    // resume to show.
    t.Step(4);
    EXPECT_EQ(a.marks, std::vector<std::string>{"still running until the next wait@1"});
    EXPECT_TRUE(b.marks.empty());
    EXPECT_TRUE(aDestroyed);
    EXPECT_TRUE(bDestroyed);
    EXPECT_EQ(t.runtime().routines().runningCount(), 0);
}

TEST(RoutineSchedulerTest, PredicateThatDeactivatesItsObjectStopsTheRoutine) {
    TestRuntime t;
    auto& host = t.Spawn<RoutineHost>("Host");
    RoutineHandle handle = host.StartRoutine(WaitOnce(&host, Wait::Until([&host] {
        // The predicate ends its own routine and then reports success. The stop has to win, so no
        // end mark may follow.
        host.gameObject().SetActive(false);
        return true;
    })));
    t.Step(2);
    EXPECT_FALSE(handle.running());
    EXPECT_EQ(host.marks, std::vector<std::string>{"begin@0"});
}

TEST(RoutineSchedulerTest, ExceptionIsLoggedAndEndsOnlyThatRoutine) {
    TestRuntime t;
    auto& host = t.Spawn<RoutineHost>("Host");
    bool destroyed = false;
    RoutineHandle failing = host.StartRoutine(FailsAfterAFrame(&host));
    // The nested failure counts as one error, although the exception passes through two routines.
    RoutineHandle nestedFailing = host.StartRoutine(OuterOfFailing(&host));
    RoutineHandle healthy = host.StartRoutine(TickForever(&host, &destroyed));
    t.Step(3);
    EXPECT_FALSE(failing.running());
    EXPECT_FALSE(nestedFailing.running());
    EXPECT_TRUE(healthy.running());
    // The healthy routine was started last and still ticks in frame 1, where both others fail
    // ahead of it.
    EXPECT_EQ(host.ticks, 3);
    EXPECT_EQ(host.marks, std::vector<std::string>{"about to fail@1"});
    ASSERT_EQ(t.log().Count(LogLevel::Error), 2) << t.Errors();
    EXPECT_TRUE(t.log().Contains(LogLevel::Error, "RoutineHost on 'Host': routine broke"));
    EXPECT_TRUE(t.log().Contains(LogLevel::Error, "RoutineHost on 'Host': inner broke"));
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(t.log().Texts(LogLevel::Error)[0].rfind("Exception in ", 0), 0u);
}

TEST(RoutineSchedulerTest, EmptyUntilConditionIsReportedAsAnError) {
    TestRuntime t;
    auto& host = t.Spawn<RoutineHost>("Host");
    // The empty condition is accepted when the routine starts; the error ends the routine later
    // instead of leaving it waiting forever.
    RoutineHandle handle = host.StartRoutine(WaitOnce(&host, Wait::Until(nullptr)));
    t.Step(2);
    EXPECT_FALSE(handle.running());
    EXPECT_EQ(t.log().Count(LogLevel::Error), 1);
}

TEST(RoutineSchedulerTest, StartingOnAnInactiveObjectDoesNothing) {
    TestRuntime t;
    auto& host = t.Spawn<RoutineHost>("Host");
    host.gameObject().SetActive(false);
    // Not even the part before the first wait runs, which is why no begin mark appears, and later
    // activation does not catch up on it.
    RoutineHandle handle = host.StartRoutine(WaitOnce(&host, Wait::NextFrame()));
    RoutineHandle invoked = host.Invoke(0.0f, [] { FAIL() << "must not run"; });
    EXPECT_FALSE(handle.running());
    EXPECT_FALSE(invoked.running());
    host.gameObject().SetActive(true);
    t.Step(3);
    EXPECT_TRUE(host.marks.empty());
    // A handle that was never given a routine can be asked safely and reports not running.
    EXPECT_FALSE(RoutineHandle().running());
}

TEST(RoutineSchedulerTest, StopRoutineIgnoresHandlesOfOtherBehaviours) {
    TestRuntime t;
    auto& a = t.Spawn<RoutineHost>("A");
    auto& b = t.Spawn<RoutineHost>("B");
    bool destroyed = false;
    RoutineHandle handle = a.StartRoutine(TickForever(&a, &destroyed));
    // Neither call from B may touch a routine that A started, even with a valid handle in hand.
    b.StopRoutine(handle);
    b.StopAllRoutines();
    EXPECT_TRUE(handle.running());
    a.StopRoutine(handle);
    // Stopping an ended routine again has no effect.
    a.StopRoutine(handle);
    EXPECT_FALSE(handle.running());
}

struct InvokeEndCase {
    const char* name;
    std::function<void(TestRuntime&, RoutineHost&, const RoutineHandle&)> act;  ///< before the call is due
    int calls;  ///< calls made by the time the delay is long over
};

// Tasks of ended routines are reused: a call started on a reused one runs or is cancelled exactly
// like one on a fresh task, and a handle of the routine the task ran before stays ended.
TEST(RoutineSchedulerTest, InvokeOnAReusedTaskRunsAndIsCancelledAsOnAFreshOne) {
    const InvokeEndCase cases[] = {
        {"left alone", [](TestRuntime&, RoutineHost&, const RoutineHandle&) {}, 1},
        {"StopRoutine", [](TestRuntime&, RoutineHost& h, const RoutineHandle& r) { h.StopRoutine(r); }, 0},
        {"StopAllRoutines", [](TestRuntime&, RoutineHost& h, const RoutineHandle&) { h.StopAllRoutines(); }, 0},
        {"object deactivated", [](TestRuntime&, RoutineHost& h, const RoutineHandle&) { h.gameObject().SetActive(false); },
         0},
        {"behaviour destroyed", [](TestRuntime& t, RoutineHost& h, const RoutineHandle&) { t.runtime().DestroyImmediate(h); },
         0},
    };
    for (const InvokeEndCase& c : cases) {
        TestRuntime t;
        auto& warmUp = t.Spawn<RoutineHost>("WarmUp");
        // Ended routines leave their tasks behind for the next starts.
        std::vector<RoutineHandle> old;
        // Three zero-delay calls, all over after two frames, leave spare tasks for the two starts
        // below.
        for (int i = 0; i < 3; ++i) old.push_back(warmUp.Invoke(0.0f, [] {}));
        t.Step(2);
        for (const RoutineHandle& h : old) ASSERT_FALSE(h.running()) << c.name;

        auto& host = t.Spawn<RoutineHost>("Host");
        int calls = 0;
        RoutineHandle handle = host.Invoke(0.5f, [&] { ++calls; });
        bool destroyed = false;
        // A second routine, on another behaviour, shows that ending the host's call leaves its
        // neighbours alone.
        RoutineHandle ticking = warmUp.StartRoutine(TickForever(&warmUp, &destroyed));
        EXPECT_TRUE(handle.running()) << c.name;
        for (const RoutineHandle& h : old) {
            EXPECT_FALSE(h.running()) << c.name << ": a reused task is not the old routine";
            warmUp.StopRoutine(h);  // must not reach the routines now on those tasks
        }
        EXPECT_TRUE(ticking.running()) << c.name;
        // The call is due after 30 frames, so at frame 10 the action still comes in time to cancel
        // it. The 60 frames that follow go well past the due time.
        t.Step(10);
        c.act(t, host, handle);
        t.Step(60);
        EXPECT_EQ(calls, c.calls) << c.name;
        EXPECT_FALSE(handle.running()) << c.name;
        // 10 + 60 frames without a gap: neither the stale handles nor the action disturbed this
        // routine.
        EXPECT_EQ(warmUp.ticks, 70) << c.name;
        EXPECT_EQ(t.log().Count(LogLevel::Error), 0) << c.name << t.Errors();
    }
}

TEST(RoutineSchedulerTest, InvokeWhoseCallThrowsIsLoggedAndEndsOnlyItself) {
    TestRuntime t;
    auto& host = t.Spawn<RoutineHost>("Host");
    int later = 0;
    RoutineHandle failing = host.Invoke(0.1f, [] { throw std::runtime_error("call broke"); });
    RoutineHandle healthy = host.Invoke(0.5f, [&] { ++later; });
    // The first call is due after about 6 frames and the second after 30, so here one has failed
    // and the other is still waiting. Thirty more frames bring the second one in.
    t.Step(10);
    EXPECT_FALSE(failing.running());
    EXPECT_TRUE(healthy.running());
    ASSERT_EQ(t.log().Count(LogLevel::Error), 1) << t.Errors();
    EXPECT_TRUE(t.log().Contains(LogLevel::Error, "Exception in "));
    EXPECT_TRUE(t.log().Contains(LogLevel::Error, "RoutineHost on 'Host': call broke"));
    t.Step(30);
    EXPECT_EQ(later, 1);
}

// The call may end its own routine, its object or start another call; none of it may cut the
// running call short or run anything twice.
TEST(RoutineSchedulerTest, InvokeCallMayStopItselfDestroyItsObjectOrInvokeAgain) {
    TestRuntime t;
    auto& host = t.Spawn<RoutineHost>("Host");
    // Captured by reference, because the handle exists only once Invoke has returned. The call is
    // delayed, so it finds the assigned value.
    RoutineHandle self;
    int calls = 0;
    self = host.Invoke(0.1f, [&] {
        // Comes first on purpose: the lines after it prove that the call in progress runs to its
        // end.
        host.StopRoutine(self);
        ++calls;
        // Falls due about 6 frames after the outer call, so both fit into the 20 steps below.
        host.Invoke(0.1f, [&] { host.Mark("again"); });
    });
    t.Step(20);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(host.marks.size(), 1u);

    auto& doomed = t.Spawn<RoutineHost>("Doomed");
    int doomedCalls = 0;
    doomed.Invoke(0.1f, [&] {
        ++doomedCalls;
        // Destroys the object whose call is still running; the count was raised before, and it
        // must stay at one.
        t.runtime().DestroyImmediate(doomed.gameObject());
    });
    t.Step(20);
    EXPECT_EQ(doomedCalls, 1);
    EXPECT_EQ(t.log().Count(LogLevel::Error), 0) << t.Errors();
    // Stopped, destroyed and finished calls all leave the running count, so nothing remains.
    EXPECT_EQ(t.runtime().routines().runningCount(), 0);
}

}  // namespace
}  // namespace Tamberlo::Testing
