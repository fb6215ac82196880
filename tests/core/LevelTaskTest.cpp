/*
 * Checks how a level task judges its progress, how its tally is kept and what a task list answers
 * about its contents. A helper fills a LevelTask, a table of such tasks runs through the
 * completion and star queries, and a LevelTasks list is grown in steps with its queries repeated
 * as it grows.
 */
#include "core/LevelTask.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/LevelTasks.h"

namespace Tamberlo {
namespace {

// Ordered comparisons with NaN are false, so NaN progress must come out as not completed and a NaN
// threshold as a star not earned.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The thresholds default to 0 for kinds whose stars do not depend on them.
LevelTask Task(LevelTaskType type, float current, float target, float one = 0, float two = 0,
               float three = 0) {
    LevelTask task;
    task.taskType = type;
    task.currentValue = current;
    task.minimalValueToAchieve = target;
    task.starOneThreshold = one;
    task.starTwoThreshold = two;
    task.starThreeThreshold = three;
    return task;
}

TEST(LevelTaskTest, StarsAndCompletionFollowTheKindOfTask) {
    using T = LevelTaskType;
    struct Case {
        const char* name;
        LevelTask task;
        bool completed;
        int stars;
    };
    // Completion and stars are separate answers for counting tasks: 7 of 10 with thresholds 5, 10
    // and 15 is not completed yet earns 1 star, while 4 of 4 is completed with none. Time runs the
    // other way, so 60 against 60 passes and 60.01 fails. Kind 42 completes with 100 against 0 but
    // gets no stars, although 100 is above its thresholds.
    const Case cases[] = {
        {"counting below target still earns threshold stars", Task(T::TASK_COLLECT_COINS, 7, 10, 5, 10, 15),
         false, 1},
        {"counting under every threshold", Task(T::TASK_DESTROY, 4, 4, 5, 10, 15), true, 0},
        {"counting at the second threshold", Task(T::TASK_EVO_BACKFLIP, 10, 10, 5, 10, 15), true, 2},
        {"counting at the third threshold", Task(T::TASK_EVO_FRONTFLIP, 15, 10, 5, 10, 15), true, 3},
        {"passed coin task between thresholds", Task(T::TASK_COLLECT_COINS, 12, 10, 5, 10, 15), true, 2},
        {"cup collected", Task(T::TASK_COLLECT_EPISODE_ITEM, 1, 1, 1, 1, 1), true, 3},
        {"cup missed", Task(T::TASK_COLLECT_EPISODE_ITEM, 0, 1, 1, 1, 1), false, 0},
        {"time exactly at the limit", Task(T::TASK_TIME_LIMIT, 60.0f, 60.0f), true, 3},
        {"time just over the limit", Task(T::TASK_TIME_LIMIT, 60.01f, 60.0f), false, 0},
        {"time limit ignores thresholds", Task(T::TASK_TIME_LIMIT, 10, 60, 100, 200, 300), true, 3},
        {"empty task", Task(T::TASK_EMPTY, 0, 0), true, 3},
        {"delivery not yet delivered", Task(T::TASK_SECURE_DELIVERY, 0, 1), false, 0},
        {"delivery delivered", Task(T::TASK_SECURE_DELIVERY, 1, 1), true, 3},
        {"police chase escaped", Task(T::TASK_POLICE_CHASE, 1, 1), true, 3},
        {"NaN progress on a counting task", Task(T::TASK_COLLECT_COINS, kNaN, 1, 1, 2, 3), false, 0},
        {"NaN progress on a time limit", Task(T::TASK_TIME_LIMIT, kNaN, 60), false, 0},
        {"NaN threshold is never reached", Task(T::TASK_DESTROY, 5, 1, 1, 2, kNaN), true, 2},
        {"unknown kind", Task(static_cast<T>(42), 100, 0, 0, 0, 0), true, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.task.IsTaskCompleted(), c.completed) << c.name;
        EXPECT_EQ(c.task.GetStars(), c.stars) << c.name;
    }
}

TEST(LevelTaskTest, TallyStartsAtZeroAndAdds) {
    LevelTask task = Task(LevelTaskType::TASK_COLLECT_COINS, 9, 3, 1, 2, 3);
    // The task was built with 9, so a reset that did nothing would show in the next check.
    task.InitTask();
    EXPECT_EQ(task.currentValue, 0.0f);
    task.AddTaskValue(2);
    task.AddTaskValue(-1);
    task.AddTaskValue(5);
    // 2 - 1 + 5 gives 6: a negative amount lowers the tally, and the target of 3 does not cap it.
    EXPECT_EQ(task.currentValue, 6.0f);
}

TEST(LevelTasksTest, QueriesLookAtEveryTaskAndTheFirstCup) {
    LevelTasks tasks;
    EXPECT_FALSE(tasks.HasCollectEpisodeItemTask());
    EXPECT_EQ(tasks.GetEpisodeItemType(), EpisodeItemType::NONE);

    tasks.levelTasks.push_back(Task(LevelTaskType::TASK_COLLECT_COINS, 0, 10));
    tasks.levelTasks.push_back(Task(LevelTaskType::TASK_TIME_LIMIT, 0, 60));
    EXPECT_FALSE(tasks.HasCollectEpisodeItemTask());
    EXPECT_EQ(tasks.GetEpisodeItemType(), EpisodeItemType::NONE);
    EXPECT_FALSE(tasks.HasSecureDeliveryTask());
    EXPECT_FALSE(tasks.HasPoliceChaseTask());

    LevelTask silver = Task(LevelTaskType::TASK_COLLECT_EPISODE_ITEM, 0, 1);
    silver.collectItemType = EpisodeItemType::CUP_SILVER;
    LevelTask gold = silver;
    gold.collectItemType = EpisodeItemType::CUP_GOLD;
    // Silver goes in before gold, so the CUP_SILVER expected below shows that the first cup in the
    // list wins.
    tasks.levelTasks.push_back(silver);
    tasks.levelTasks.push_back(gold);
    tasks.levelTasks.push_back(Task(LevelTaskType::TASK_POLICE_CHASE, 0, 1));
    tasks.levelTasks.push_back(Task(LevelTaskType::TASK_SECURE_DELIVERY, 0, 1));
    EXPECT_TRUE(tasks.HasCollectEpisodeItemTask());
    EXPECT_EQ(tasks.GetEpisodeItemType(), EpisodeItemType::CUP_SILVER);
    EXPECT_TRUE(tasks.HasSecureDeliveryTask());
    EXPECT_TRUE(tasks.HasPoliceChaseTask());
}

}  // namespace
}  // namespace Tamberlo
