/*
 * Checks how a level's result answers whether it was lost to the time limit or to the police
 * chase, by feeding it lists of task records. It also fixes the status numbers, names and starting
 * values.
 */
#include "core/GameEndResult.h"

#include <gtest/gtest.h>

namespace Tamberlo {
namespace {

// Builds a record from the two fields the tests vary; the others keep their defaults.
LevelTaskResult Record(LevelTaskType type, bool passed) {
    LevelTaskResult record;
    record.taskType = type;
    record.passed = passed;
    return record;
}

TEST(GameEndResultTest, FailureQueriesLookAtTheLastRecordOfTheirKind) {
    using T = LevelTaskType;
    struct Case {
        const char* name;
        std::vector<LevelTaskResult> records;
        bool timeOut;
        bool busted;
    };
    // Each query skips records of other kinds, and the last of its own kind decides. In the final
    // case the time limit fails and then passes, so it is no time-out; the chase passes and then
    // fails, so it is busted.
    const Case cases[] = {
        {"no records", {}, false, false},
        {"other kinds only",
         {Record(T::TASK_COLLECT_COINS, false), Record(T::TASK_EMPTY, false)},
         false,
         false},
        {"time limit failed",
         {Record(T::TASK_COLLECT_COINS, true), Record(T::TASK_TIME_LIMIT, false)},
         true,
         false},
        {"time limit passed",
         {Record(T::TASK_TIME_LIMIT, true), Record(T::TASK_COLLECT_COINS, false)},
         false,
         false},
        {"police chase failed", {Record(T::TASK_POLICE_CHASE, false)}, false, true},
        {"last of a kind decides",
         {Record(T::TASK_TIME_LIMIT, false), Record(T::TASK_TIME_LIMIT, true),
          Record(T::TASK_POLICE_CHASE, true), Record(T::TASK_POLICE_CHASE, false)},
         false,
         true},
    };
    for (const Case& c : cases) {
        GameEndResult result;
        result.levelTaskResults = c.records;
        EXPECT_EQ(result.IsTimeOutFailed(), c.timeOut) << c.name;
        EXPECT_EQ(result.IsBustedFailed(), c.busted) << c.name;
    }
}

TEST(GameEndResultTest, StatusValuesAndNames) {
    EXPECT_EQ(static_cast<int>(GameEndResult::Status::WIN), 0);
    EXPECT_EQ(static_cast<int>(GameEndResult::Status::LOSE), 1);
    EXPECT_EQ(ToString(GameEndResult::Status::LOSE), "LOSE");
    // A value without a name prints as its number.
    EXPECT_EQ(ToString(static_cast<GameEndResult::Status>(5)), "5");
    const GameEndResult fresh;
    // A new result already says WIN with no stars, so code that reports a loss has to set the
    // status.
    EXPECT_EQ(fresh.status, GameEndResult::Status::WIN);
    EXPECT_EQ(fresh.stars, 0);
    EXPECT_TRUE(fresh.levelTaskResults.empty());
}

}  // namespace
}  // namespace Tamberlo
