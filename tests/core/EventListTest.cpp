/*
 * Pins down how EventList and the channels built on it call their handlers: in insertion order,
 * with duplicates kept, and with edits made during a raise held back until the next one. Most
 * tests subscribe receivers that append to one shared trace, raise an event and compare the whole
 * trace, so order, missing calls and extra calls are checked together. Handlers are identified by
 * receiver and method, or by an owner address when they are plain functions.
 */
#include "core/EventList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameEndedChannel.h"
#include "core/GameStateChannel.h"
#include "core/VehicleSelectionChannel.h"
#include "core/VehicleSteeringChannel.h"
#include "core/VoidEventChannel.h"

namespace Tamberlo {
namespace {

using Trace = std::vector<std::string>;

// Writes its name into a trace shared with other recorders, so one vector shows the order across
// receivers. The trace is held by reference and must outlive the recorder.
class Recorder {
public:
    Recorder(std::string name, Trace& trace) : name_(std::move(name)), trace_(trace) {}
    void OnVoid() { trace_.push_back(name_); }
    void OnOther() { trace_.push_back(name_ + ".other"); }
    void OnStatus(GameEndedStatus status) { trace_.push_back(name_ + ":" + ToString(status)); }
    // Puts the new state before the old one, as in "state:STATE_ENDED<STATE_PLAY".
    void OnState(GameState current, GameState previous) {
        trace_.push_back(name_ + ":" + ToString(current) + "<" + ToString(previous));
    }
    void OnPressed(VehicleButtonType button) { trace_.push_back(name_ + " pressed " + ToString(button)); }
    void OnReleased(VehicleButtonType button) { trace_.push_back(name_ + " released " + ToString(button)); }

private:
    std::string name_;
    Trace& trace_;
};

// Adds nothing of its own. It exists so that the receiver's type differs from the class that owns
// the method pointer.
class DerivedRecorder : public Recorder {
public:
    using Recorder::Recorder;
};

TEST(EventListTest, RaiseWithoutListenersDoesNothing) {
    VoidEventChannel channel;
    channel.RaiseEvent();
    EXPECT_TRUE(channel.OnEventRaised.IsEmpty());
}

// Adding the same receiver and method again makes a second entry instead of being ignored.
TEST(EventListTest, HandlersRunInInsertionOrderAndRepeatsRunTwice) {
    Trace trace;
    Recorder a("a", trace);
    Recorder b("b", trace);
    VoidEventChannel channel;
    channel.OnEventRaised.Add(&a, &Recorder::OnVoid);
    channel.OnEventRaised.Add(&b, &Recorder::OnVoid);
    channel.OnEventRaised.Add(&a, &Recorder::OnVoid);
    channel.RaiseEvent();
    EXPECT_EQ(trace, (Trace{"a", "b", "a"}));
}

TEST(EventListTest, RemoveTakesOutOnlyTheMostRecentMatchingOccurrence) {
    Trace trace;
    Recorder a("a", trace);
    Recorder b("b", trace);
    VoidEventChannel channel;
    channel.OnEventRaised.Add(&a, &Recorder::OnVoid);
    channel.OnEventRaised.Add(&b, &Recorder::OnVoid);
    channel.OnEventRaised.Add(&a, &Recorder::OnVoid);
    channel.OnEventRaised.Add(&b, &Recorder::OnVoid);
    // The entries are a, b, a, b. Taking out the later a leaves a, b, b; taking out the first
    // would leave b, a, b.
    channel.OnEventRaised.Remove(&a, &Recorder::OnVoid);
    channel.RaiseEvent();
    EXPECT_EQ(trace, (Trace{"a", "b", "b"}));
}

TEST(EventListTest, RemoveMatchesReceiverAndMethodTogether) {
    Trace trace;
    Recorder a("a", trace);
    Recorder b("b", trace);
    VoidEventChannel channel;
    channel.OnEventRaised.Add(&a, &Recorder::OnVoid);
    channel.OnEventRaised.Add(&a, &Recorder::OnOther);
    // No entry pairs b with this method, so nothing is removed even though a is subscribed with
    // it.
    channel.OnEventRaised.Remove(&b, &Recorder::OnVoid);
    channel.OnEventRaised.Remove(&a, &Recorder::OnOther);
    // The entry is already gone; removing it again has no effect and does not touch the remaining
    // one.
    channel.OnEventRaised.Remove(&a, &Recorder::OnOther);
    channel.RaiseEvent();
    EXPECT_EQ(trace, (Trace{"a"}));
}

TEST(EventListTest, DerivedReceiverWithBaseMethodAddsAndRemoves) {
    Trace trace;
    DerivedRecorder d("d", trace);
    VoidEventChannel channel;
    channel.OnEventRaised.Add(&d, &Recorder::OnVoid);
    channel.RaiseEvent();
    // Must find the entry made from the same derived pointer and base method. If it did not, the
    // second raise would add another "d" to the trace.
    channel.OnEventRaised.Remove(&d, &Recorder::OnVoid);
    channel.RaiseEvent();
    EXPECT_EQ(trace, (Trace{"d"}));
}

// Receivers whose method pointer needs more than a plain call: a base that is not the first one (the
// receiver address is adjusted) and a virtual method (the call reaches the override).
class Padding {
public:
    virtual ~Padding() = default;
    // Together with the virtual destructor this gives the first base some size, so the Listener
    // part of SecondBaseListener sits at a different address from the whole object.
    int filler = 0;
};

class Listener {
public:
    explicit Listener(Trace& trace) : trace_(trace) {}
    virtual ~Listener() = default;
    // Reads id through the receiver, so a call made with an unadjusted address would not print the
    // id the test set.
    void OnName(const std::string& name) { trace_.push_back("listener " + name + " " + std::to_string(id)); }
    virtual void OnVirtual(const std::string& name) { trace_.push_back("base " + name); }
    int id = 0;

protected:
    Trace& trace_;
};

class SecondBaseListener : public Padding, public Listener {
public:
    using Listener::Listener;
    void OnVirtual(const std::string& name) override { trace_.push_back("override " + name); }
};

TEST(EventListTest, ReceiversBehindOtherBasesAndVirtualMethodsMixWithFunctionsInOrder) {
    Trace trace;
    Listener plain(trace);
    plain.id = 1;
    SecondBaseListener second(trace);
    second.id = 2;
    // Only the address of this variable matters; it identifies the function entry for removal and
    // its value is not read.
    int owner = 0;
    EventList<const std::string&> list;
    list.Add(&plain, &Listener::OnName);
    list.AddFunction(&owner, [&](const std::string& name) { trace.push_back("function " + name); });
    list.Add(&second, &Listener::OnName);
    // The pointer names the base method, yet the call on second must reach the override, while the
    // same pointer on plain runs the base version.
    list.Add(&second, &Listener::OnVirtual);
    list.Add(&plain, &Listener::OnVirtual);
    list.Invoke("x");
    EXPECT_EQ(trace, (Trace{"listener x 1", "function x", "listener x 2", "override x", "base x"}));

    trace.clear();
    list.Remove(&second, &Listener::OnName);
    list.RemoveFunction(&owner);
    list.Invoke("y");
    EXPECT_EQ(trace, (Trace{"listener y 1", "override y", "base y"}));
    // Five entries were added and two removed; the survivors keep their relative order.
    EXPECT_EQ(list.Count(), 3);
}

TEST(EventListTest, FunctionEntriesAreRemovedByOwnerMostRecentFirst) {
    Trace trace;
    int owner = 0;
    int otherOwner = 0;
    VoidEventChannel channel;
    channel.OnEventRaised.AddFunction(&owner, [&] { trace.push_back("first"); });
    channel.OnEventRaised.AddFunction(&otherOwner, [&] { trace.push_back("other"); });
    channel.OnEventRaised.AddFunction(&owner, [&] { trace.push_back("second"); });
    // Of the two entries under this owner, the newer one goes. The entry of the other owner stays,
    // although it was added in between.
    channel.OnEventRaised.RemoveFunction(&owner);
    channel.RaiseEvent();
    EXPECT_EQ(trace, (Trace{"first", "other"}));
}

// A raise works on the handlers present when it began: one removed midway still runs, and one
// added midway waits.
TEST(EventListTest, ChangesDuringARaiseTakeEffectFromTheNextRaise) {
    Trace trace;
    Recorder late("late", trace);
    Recorder removed("removed", trace);
    VoidEventChannel channel;
    int owner = 0;
    channel.OnEventRaised.AddFunction(&owner, [&] {
        trace.push_back("editor");
        channel.OnEventRaised.Remove(&removed, &Recorder::OnVoid);
        channel.OnEventRaised.Add(&late, &Recorder::OnVoid);
    });
    channel.OnEventRaised.Add(&removed, &Recorder::OnVoid);
    channel.RaiseEvent();
    EXPECT_EQ(trace, (Trace{"editor", "removed"}));
    trace.clear();
    // Takes out the editing handler as well, so the second raise shows the earlier edits alone:
    // "removed" is gone and "late" is in.
    channel.OnEventRaised.RemoveFunction(&owner);
    channel.RaiseEvent();
    EXPECT_EQ(trace, (Trace{"late"}));
}

// Counts the copies made of it, so a test can see whether raising copies the handlers.
struct CopyCounter {
    // Pointers rather than plain numbers, so that all copies add to the same two counters.
    int* copies;
    int* calls;
    CopyCounter(int* copiesMade, int* callsMade) : copies(copiesMade), calls(callsMade) {}
    // Declaring this constructor also suppresses the implicit move, so a move shows up as a copy
    // too.
    CopyCounter(const CopyCounter& other) : copies(other.copies), calls(other.calls) { ++*copies; }
    CopyCounter& operator=(const CopyCounter&) = delete;
    void operator()() const { ++*calls; }
};

TEST(EventListTest, RaisingCopiesNoHandlerUntilAHandlerChangesTheList) {
    int copies = 0;
    int calls = 0;
    int owner = 0;
    int other = 0;
    VoidEventChannel channel;
    channel.OnEventRaised.AddFunction(&owner, CopyCounter(&copies, &calls));
    // Adding may itself copy the handler, so the baseline is taken afterwards and only the raises
    // are measured.
    const int afterAdding = copies;
    for (int i = 0; i < 3; ++i) channel.RaiseEvent();
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(copies, afterAdding) << "a raise copied the handler list";

    bool changed = false;
    // Runs after the counting handler and removes it during the raise. The counter goes from 3 to
    // 4 in that raise and stays at 4 in the next.
    channel.OnEventRaised.AddFunction(&other, [&] {
        if (!changed)
            channel.OnEventRaised.RemoveFunction(&owner);
        changed = true;
    });
    channel.RaiseEvent();
    EXPECT_EQ(calls, 4) << "the handler ran before the removal";
    channel.RaiseEvent();
    EXPECT_EQ(calls, 4) << "removed during the last raise";
    EXPECT_EQ(channel.OnEventRaised.Count(), 1);
}

TEST(EventListTest, HandlersRemovedOrAddedDuringARaiseAreSeenFromTheNextOne) {
    struct Case {
        const char* name;
        bool removeLater;  // the editing handler removes the one after it
        bool addNew;       // and adds a new one
        Trace firstRaise;
        Trace secondRaise;
    };
    const Case cases[] = {
        {"remove", true, false, {"editor", "later"}, {"editor"}},
        {"add", false, true, {"editor", "later"}, {"editor", "later", "new"}},
        {"both", true, true, {"editor", "later"}, {"editor", "new"}},
    };
    for (const Case& c : cases) {
        Trace trace;
        Recorder later("later", trace);
        Recorder added("new", trace);
        VoidEventChannel channel;
        int owner = 0;
        bool edited = false;
        // Added before "later", so that handler has not yet had its turn when the edit happens.
        // This is the case where removing it at once would skip it.
        channel.OnEventRaised.AddFunction(&owner, [&] {
            trace.push_back("editor");
            // Limits the edits to the first raise, so the second one shows their result without
            // further changes.
            if (edited)
                return;
            edited = true;
            if (c.removeLater)
                channel.OnEventRaised.Remove(&later, &Recorder::OnVoid);
            if (c.addNew)
                channel.OnEventRaised.Add(&added, &Recorder::OnVoid);
        });
        channel.OnEventRaised.Add(&later, &Recorder::OnVoid);
        channel.RaiseEvent();
        // The first raise gives the same trace in all three cases, since the edits must not be
        // visible yet.
        EXPECT_EQ(trace, c.firstRaise) << c.name;
        trace.clear();
        channel.RaiseEvent();
        EXPECT_EQ(trace, c.secondRaise) << c.name;
    }
}

TEST(EventListTest, ACopiedListChangesApartFromItsOriginal) {
    Trace trace;
    Recorder a("a", trace);
    Recorder b("b", trace);
    EventList<> original;
    original.Add(&a, &Recorder::OnVoid);
    // Taken while the list holds a. After this, adding b to the copy and removing a from the
    // original must not affect the other list.
    EventList<> copy = original;
    copy.Add(&b, &Recorder::OnVoid);
    original.Remove(&a, &Recorder::OnVoid);
    original.Invoke();
    copy.Invoke();
    // Both names come from the copy, because the original is empty by the time it is invoked.
    EXPECT_EQ(trace, (Trace{"a", "b"}));
    EXPECT_TRUE(original.IsEmpty());
    EXPECT_EQ(copy.Count(), 2);
}

TEST(EventListTest, NestedRaiseRunsInsideTheOuterOne) {
    Trace trace;
    GameEndedChannel ended;
    GameStateChannel state;
    Recorder stateListener("state", trace);
    Recorder second("second", trace);
    int controller = 0;
    ended.GameEnded.AddFunction(&controller, [&](GameEndedStatus status) {
        trace.push_back("first:" + ToString(status));
        // Raises a second channel from inside a handler of the first. The inner raise finishes
        // before the outer one moves on, so the state entry lands between "first" and "second".
        state.RaiseEvent(GameState::STATE_ENDED, GameState::STATE_PLAY);
    });
    ended.GameEnded.Add(&second, &Recorder::OnStatus);
    state.GameStateChanged.Add(&stateListener, &Recorder::OnState);
    ended.RaiseEvent(GameEndedStatus::FAILED_TIME_IS_UP);
    EXPECT_EQ(trace,
              (Trace{"first:FAILED_TIME_IS_UP", "state:STATE_ENDED<STATE_PLAY", "second:FAILED_TIME_IS_UP"}));
}

TEST(EventListTest, SteeringRaiseReachesOnlyTheListOfItsDirection) {
    struct Case {
        VehicleButtonType button;
        bool pressed;
        Trace expected;
    };
    const Case cases[] = {
        {VehicleButtonType::FRONT, true, {"r pressed FRONT"}},
        {VehicleButtonType::FRONT, false, {"r released FRONT"}},
        {VehicleButtonType::BOOST, true, {"r pressed BOOST"}},
        {VehicleButtonType::BACK, false, {"r released BACK"}},
    };
    for (const Case& c : cases) {
        Trace trace;
        // One recorder listens to both lists and writes to one trace, so a raise that reached the
        // wrong list, or both, would not match.
        Recorder r("r", trace);
        VehicleSteeringChannel channel;
        channel.ButtonPressed.Add(&r, &Recorder::OnPressed);
        channel.ButtonReleased.Add(&r, &Recorder::OnReleased);
        channel.RaiseEvent(c.button, c.pressed);
        EXPECT_EQ(trace, c.expected) << ToString(c.button) << " pressed=" << c.pressed;
    }
}

TEST(EventListTest, SelectionChannelSeparatesSelectionFromScrolling) {
    VehicleSelectionChannel channel;
    std::vector<int> selected;
    int scrolls = 0;
    int owner = 0;
    // The null vehicle data is passed through to the handler unchanged, so listeners have to allow
    // for it.
    channel.VehicleSelected.AddFunction(&owner, [&](int index, const VehicleData* data) {
        EXPECT_EQ(data, nullptr);
        selected.push_back(index);
    });
    channel.VehicleScrollMoving.AddFunction(&owner, [&] { ++scrolls; });
    channel.RaiseEvent(3, nullptr);
    channel.RaiseScrollMovingEvent();
    channel.RaiseScrollMovingEvent();
    // The two scroll events add no entry here, which shows they do not reach the selection list.
    EXPECT_EQ(selected, (std::vector<int>{3}));
    EXPECT_EQ(scrolls, 2);
}

}  // namespace
}  // namespace Tamberlo
