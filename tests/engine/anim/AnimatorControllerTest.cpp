/*
 * Checks what controllers, tracks and clips report, correct or replace while they are put
 * together, without running a frame. Controllers are built through chained calls and then asked
 * for Problems(), which returns text instead of stopping the build, so a faulty controller can
 * still be inspected. The last two tests build tracks and clips directly and read back their
 * sorted and clamped contents.
 */
#include "engine/anim/AnimatorController.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"

namespace Tamberlo::Engine {
namespace {

bool Mentions(const std::vector<std::string>& problems, const std::string& text) {
    for (const std::string& p : problems)
        if (p.find(text) != std::string::npos)
            return true;
    return false;
}

TEST(AnimatorControllerTest, ASoundControllerHasNoProblems) {
    AnimatorController c;
    c.AddTrigger("Pressed").AddBool("Collected");
    c.AddState("Idle", std::make_shared<AnimationClip>("idle", 1.0f)).AddState("Pressed", nullptr);
    c.AddAnyStateTransition("Pressed").WhenTrigger("Pressed");
    // Pressed has no clip yet leaves by WhenClipEnds, and that pairing is not counted as a
    // problem.
    c.AddTransition("Pressed", "Idle").WhenClipEnds().WhenBool("Collected", false);
    EXPECT_TRUE(c.Problems().empty()) << ::testing::PrintToString(c.Problems());
}

TEST(AnimatorControllerTest, ProblemsNameEachFault) {
    struct Case {
        const char* fault;
        std::function<void(AnimatorController&)> build;
        const char* mentioned;
    };
    // Apart from the empty controller, the builders add a state A, so a missing state cannot be
    // what they report. Only the listed text has to appear; further problems beside it would not
    // fail a case.
    const Case cases[] = {
        {"no states", [](AnimatorController&) {}, "no states"},
        {"unknown default", [](AnimatorController& c) { c.AddState("A", nullptr).SetDefaultState("Nope"); },
         "\"Nope\""},
        {"unknown destination",
         [](AnimatorController& c) { c.AddState("A", nullptr).AddTransition("A", "Gone"); }, "\"Gone\""},
        {"unknown source", [](AnimatorController& c) { c.AddState("A", nullptr).AddTransition("Lost", "A"); },
         "\"Lost\""},
        {"unknown parameter",
         [](AnimatorController& c) {
             c.AddState("A", nullptr).AddAnyStateTransition("A").WhenTrigger("Ghost");
         },
         "\"Ghost\""},
        {"bool tested as a trigger",
         [](AnimatorController& c) {
             c.AddBool("Flag").AddState("A", nullptr).AddAnyStateTransition("A").WhenTrigger("Flag");
         },
         "is a Bool"},
        {"trigger tested as a bool",
         [](AnimatorController& c) {
             c.AddTrigger("Fire").AddState("A", nullptr).AddAnyStateTransition("A").WhenBool("Fire", true);
         },
         "is a Trigger"},
    };
    for (const Case& test : cases) {
        AnimatorController c;
        test.build(c);
        EXPECT_TRUE(Mentions(c.Problems(), test.mentioned))
            << test.fault << ": " << ::testing::PrintToString(c.Problems());
    }
}

TEST(AnimatorControllerTest, RedeclaringReplacesInsteadOfDuplicating) {
    AnimatorController c;
    c.AddBool("Shown", false).AddBool("Shown", true);
    c.AddState("A", nullptr, 1.0f).AddState("A", nullptr, 3.0f);
    ASSERT_EQ(c.parameters().size(), 1u);
    EXPECT_TRUE(c.parameters()[0].defaultValue);
    // The id is the hash of the name, so looking it up finds the one entry at index 0.
    EXPECT_EQ(c.parameters()[0].id, Animator::StringToHash("Shown"));
    EXPECT_EQ(c.FindParameterById(Animator::StringToHash("Shown")), 0);
    ASSERT_EQ(c.states().size(), 1u);
    EXPECT_FLOAT_EQ(c.states()[0].speed, 3.0f);
}

TEST(AnimationTrackTest, EvaluatesBetweenAndBeyondItsKeys) {
    AnimationTrack track("", AnimatedProperty::LocalPosition);
    // The key at 1.0 goes in before the one at 0.0, so the order of the calls cannot be what puts
    // them in time order.
    track.AddKey(1.0f, glm::vec4(10.0f)).AddKey(0.0f, glm::vec4(0.0f)).AddKey(2.0f, glm::vec4(4.0f), true);
    track.AddKey(3.0f, glm::vec4(-4.0f));
    ASSERT_EQ(track.keys().size(), 4u);
    EXPECT_FLOAT_EQ(track.keys()[0].time, 0.0f) << "keys are kept in time order";
    struct Case {
        float time;
        float expected;
    };
    // At 1.5 the value is halfway from 10 to 4, so 7. At 2.9 the step key from 2.0 still gives 4,
    // and at 3.0 it jumps to -4.
    const Case cases[] = {{-1.0f, 0.0f}, {0.0f, 0.0f}, {0.25f, 2.5f}, {1.0f, 10.0f}, {1.5f, 7.0f},
                          {2.0f, 4.0f},  {2.9f, 4.0f}, {3.0f, -4.0f}, {9.0f, -4.0f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(track.Evaluate(c.time).x, c.expected) << "t = " << c.time;

    track.AddKey(1.0f, glm::vec4(6.0f));
    EXPECT_EQ(track.keys().size(), 4u) << "a key at an existing time replaces it";
    EXPECT_FLOAT_EQ(track.Evaluate(1.0f).x, 6.0f);
    EXPECT_EQ(AnimationTrack("", AnimatedProperty::Color).Evaluate(0.5f), glm::vec4(0.0f));
}

TEST(AnimationClipTest, BadLengthsAndEventTimesAreClamped) {
    AnimationClip broken("broken", -2.0f);
    EXPECT_EQ(broken.duration(), 0.0f);
    AnimationClip clip("clip", 1.0f);
    // In a 1 s clip, 5.0 is brought down to 1.0 and -1.0 up to 0.0. The list is in time order, so
    // early comes first although it was added second.
    clip.AddEvent(5.0f, "late", nullptr).AddEvent(-1.0f, "early", nullptr).AddEvent(0.5f, "mid", nullptr);
    ASSERT_EQ(clip.events().size(), 3u);
    EXPECT_EQ(clip.events()[0].name, "early");
    EXPECT_FLOAT_EQ(clip.events()[0].time, 0.0f);
    EXPECT_EQ(clip.events()[2].name, "late");
    EXPECT_FLOAT_EQ(clip.events()[2].time, 1.0f);
    // Asking twice for one path and property must give the same track, or keys added through
    // separate calls would be split over two.
    EXPECT_EQ(&clip.Track("A", AnimatedProperty::Color), &clip.Track("A", AnimatedProperty::Color));
}

}  // namespace
}  // namespace Tamberlo::Engine
