/*
 * Drives ObjectPool through engine frames and checks how instances move between the idle stack and
 * the callers. A test configures a pool through the fixture and runs one frame to let it fill
 * before taking anything out. An instance leaves pool.instances when GetObject hands it out and
 * comes back, switched off, through ReturnObject, Reset or its own AutoKillPooled component.
 */
#include "level/ObjectPool.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Runtime.h"
#include "level/AutoKillPooled.h"
#include "level/PooledObject.h"

namespace Tamberlo {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct PoolFixture : ::testing::Test {
    Engine::Runtime runtime;
    Engine::Prefab plain{"Player", [](Engine::GameObject&) {}};
    Engine::Prefab autoKilled{"Voice", [](Engine::GameObject& root) { root.AddComponent<AutoKillPooled>(); }};

    ObjectPool& MakePool(const Engine::Prefab& prefab, int initialSize) {
        auto& go = runtime.CreateGameObject("Pool");
        auto& pool = go.AddComponent<ObjectPool>();
        // Both fields are set after the component is added but before the first frame, which is
        // when the pool fills itself from them.
        pool.prefab = &prefab;
        pool.initialSize = initialSize;
        return pool;
    }
};

TEST_F(PoolFixture, FirstFrameFillsTheStackAndBurstsGrowIt) {
    ObjectPool& pool = MakePool(plain, 3);
    runtime.Frame(kFrame);
    ASSERT_EQ(pool.instances.size(), 3u);
    for (auto* obj : pool.instances) {
        EXPECT_FALSE(obj->activeSelf());
        EXPECT_EQ(obj->transform().parent(), &pool.transform());
        ASSERT_NE(obj->GetComponent<PooledObject>(), nullptr);
        EXPECT_EQ(obj->GetComponent<PooledObject>()->pool, &pool);
    }
    // Four requests meet three idle instances, so the fourth finds the stack empty and a new
    // object is made. It is parented to the pool like the others, hence four children.
    Engine::GameObject* taken[4];
    for (auto*& obj : taken) obj = pool.GetObject();
    EXPECT_TRUE(pool.instances.empty());
    EXPECT_EQ(pool.transform().childCount(), 4);
    for (auto* obj : taken) EXPECT_TRUE(obj->activeInHierarchy());
    EXPECT_EQ(taken[3]->name(), "Player(Clone)");
}

TEST_F(PoolFixture, ReturnedInstanceIsHandedOutAgainLastInFirstOut) {
    // With an initial size of 0 both objects are made on demand. Returning a and then b leaves b
    // on top, so b comes out first.
    ObjectPool& pool = MakePool(plain, 0);
    runtime.Frame(kFrame);
    Engine::GameObject* a = pool.GetObject();
    Engine::GameObject* b = pool.GetObject();
    pool.ReturnObject(a);
    pool.ReturnObject(b);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(pool.GetObject(), b);
    EXPECT_EQ(pool.GetObject(), a);
}

TEST_F(PoolFixture, ResetReturnsEveryInstanceInUse) {
    ObjectPool& pool = MakePool(plain, 1);
    runtime.Frame(kFrame);
    Engine::GameObject* a = pool.GetObject();
    Engine::GameObject* b = pool.GetObject();
    // One of the two came from the initial fill and the other was made on demand; Reset has to
    // collect both.
    pool.Reset();
    EXPECT_EQ(pool.instances.size(), 2u);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
}

TEST_F(PoolFixture, AutoKillReturnsAfterItsGameTime) {
    ObjectPool& pool = MakePool(autoKilled, 1);
    runtime.Frame(kFrame);
    Engine::GameObject* voice = pool.GetObject();
    const double handedOutAt = runtime.time().time();
    int frames = 0;
    // The cap of 600 frames is ten seconds of game time, so a voice that never returns fails the
    // assertion below instead of hanging the test.
    while (voice->activeSelf() && frames < 600) {
        runtime.Frame(kFrame);
        ++frames;
    }
    ASSERT_FALSE(voice->activeSelf());
    const double returnedAt = runtime.time().time();
    // The return can only fall on a frame, so it may come up to one frame after the two seconds;
    // 1e-4 absorbs rounding.
    EXPECT_GE(returnedAt - handedOutAt, 2.0 - 1e-4);
    EXPECT_LT(returnedAt - handedOutAt, 2.0 + kFrame + 1e-4);
    ASSERT_EQ(pool.instances.size(), 1u);
    EXPECT_EQ(pool.instances.back(), voice);

    // Handed out again, it counts from zero: frozen time keeps it out.
    EXPECT_EQ(pool.GetObject(), voice);
    runtime.time().SetTimeScale(0.0f);
    // These 300 frames would be five seconds at normal speed, well beyond the two-second life, but
    // at time scale 0 no game time passes.
    for (int i = 0; i < 300; ++i) runtime.Frame(kFrame);
    EXPECT_TRUE(voice->activeSelf());
}

}  // namespace
}  // namespace Tamberlo
