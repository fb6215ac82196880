/*
 * Compares a cached component lookup with what a plain GetComponent finds on the same object. Each
 * case fills the cache, changes the object's components, then asks again, so a stale entry would
 * show up as a wrong id. Further tests cover a search that found nothing and lookups made from
 * inside the destroy hooks of the cached component itself.
 */
#include "engine/core/CachedComponent.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "support/HookRecorder.h"
#include "support/TestRuntime.h"

namespace Tamberlo::Testing {
namespace {

class Lens : public Engine::Behaviour {
public:
    explicit Lens(int id) : id(id) {}
    const int id;
};

class WideLens : public Lens {
public:
    explicit WideLens(int id) : Lens(id) {}
};

// Zero stands for no lens, so the lenses in these tests have ids from 1 upwards.
int IdOf(const Lens* lens) {
    return lens ? lens->id : 0;
}

TEST(CachedComponentTest, AgreesWithGetComponentThroughEveryChange) {
    struct Case {
        const char* name;
        // Changes the object; lenses it holds come first.
        std::function<void(TestRuntime&, Engine::GameObject&, std::vector<Lens*>&)> change;
        int expected;  // id of the lens found afterwards, 0 for none
    };
    // Each object starts with lenses 1 and 2. Removing the first should therefore give 2, while
    // adding lens 9 behind them still gives 1.
    const Case cases[] = {
        {"nothing changes", [](TestRuntime&, Engine::GameObject&, std::vector<Lens*>&) {}, 1},
        {"a later lens is added",
         [](TestRuntime&, Engine::GameObject& o, std::vector<Lens*>&) { o.AddComponent<Lens>(9); }, 1},
        {"the found lens is destroyed at once",
         [](TestRuntime& t, Engine::GameObject&, std::vector<Lens*>& l) { t.runtime().DestroyImmediate(*l[0]); },
         2},
        {"a destroy is requested for the found lens",
         [](TestRuntime& t, Engine::GameObject&, std::vector<Lens*>& l) { t.runtime().Destroy(*l[0]); }, 2},
        {"the found lens is disabled (still the first)",
         [](TestRuntime&, Engine::GameObject&, std::vector<Lens*>& l) { l[0]->SetEnabled(false); }, 1},
        {"every lens goes",
         [](TestRuntime& t, Engine::GameObject&, std::vector<Lens*>& l) {
             // One lens goes at once and the other is only marked for destruction; the lookup has
             // to skip both kinds.
             t.runtime().DestroyImmediate(*l[0]);
             t.runtime().Destroy(*l[1]);
         },
         0},
        {"every lens goes, then a derived one comes",
         [](TestRuntime& t, Engine::GameObject& o, std::vector<Lens*>& l) {
             t.runtime().DestroyImmediate(*l[0]);
             t.runtime().DestroyImmediate(*l[1]);
             // A derived component also satisfies a lookup for its base type.
             o.AddComponent<WideLens>(7);
         },
         7},
    };
    for (const Case& c : cases) {
        TestRuntime t;
        Engine::GameObject& object = t.CreateObject("Object");
        // The change may destroy these lenses, so the pointers are not used again after it.
        std::vector<Lens*> lenses{&object.AddComponent<Lens>(1), &object.AddComponent<Lens>(2)};
        Engine::CachedComponent<Lens> cache;
        // This first lookup fills the cache. Without it the later ones would be fresh searches and
        // could not reveal a stale entry.
        ASSERT_EQ(IdOf(cache.Get(object)), 1) << c.name;
        c.change(t, object, lenses);
        EXPECT_EQ(IdOf(cache.Get(object)), IdOf(object.GetComponent<Lens>())) << c.name;
        EXPECT_EQ(IdOf(cache.Get(object)), c.expected) << c.name;
        // The frame carries out requested destroys, which must not alter an answer that already
        // left those lenses out.
        t.Step();
        EXPECT_EQ(IdOf(cache.Get(object)), c.expected) << c.name << ", after the frame";
    }
}

TEST(CachedComponentTest, FindsALensAddedAfterASearchThatFoundNone) {
    TestRuntime t;
    Engine::GameObject& object = t.CreateObject("Object");
    Engine::CachedComponent<Lens> cache;
    EXPECT_EQ(cache.Get(object), nullptr);
    t.Step();
    // An empty result is asked for twice, with a frame between, before the lens is added; it must
    // not be kept as the final answer.
    EXPECT_EQ(cache.Get(object), nullptr);
    Lens& added = object.AddComponent<Lens>(3);
    EXPECT_EQ(cache.Get(object), &added);
}

TEST(CachedComponentTest, SkipsAComponentInsideItsOwnDelayedDestroyHooks) {
    HookJournal journal;
    TestRuntime t;
    Engine::GameObject& object = t.CreateObject("Object");
    auto& first = object.AddComponent<HookRecorder>(journal, "first");
    auto& second = object.AddComponent<HookRecorder>(journal, "second");
    Engine::CachedComponent<HookRecorder> cache;
    ASSERT_EQ(cache.Get(object), &first);
    std::vector<const HookRecorder*> seen;
    // The hooks query the cache while the first recorder is being taken down, when the cache was
    // last filled with that very recorder.
    first.onDisable = [&](HookRecorder&) { seen.push_back(cache.Get(object)); };
    first.onDestroy = [&](HookRecorder&) { seen.push_back(cache.Get(object)); };
    t.runtime().Destroy(first, 0.05f);
    // One step of 0.1 s passes the 0.05 s delay, so both hooks have run when it returns.
    t.StepSeconds(0.1f);
    EXPECT_EQ(seen, (std::vector<const HookRecorder*>{&second, &second}));
    EXPECT_EQ(cache.Get(object), &second);
}

}  // namespace
}  // namespace Tamberlo::Testing
