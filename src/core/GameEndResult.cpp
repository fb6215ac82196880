/*
 * Tells why a level was lost by reading the latest judged record of a given task type.
 */
#include "core/GameEndResult.h"

namespace Tamberlo {

// Walks backwards so the newest record of a type decides: passed followed by failed gives true,
// failed followed by passed gives false.
bool GameEndResult::LastOfTypeFailed(LevelTaskType type) const {
    for (auto it = levelTaskResults.rbegin(); it != levelTaskResults.rend(); ++it) {
        if (it->taskType == type)
            return !it->passed;
    }
    return false;
}

bool GameEndResult::IsTimeOutFailed() const {
    return LastOfTypeFailed(LevelTaskType::TASK_TIME_LIMIT);
}

bool GameEndResult::IsBustedFailed() const {
    return LastOfTypeFailed(LevelTaskType::TASK_POLICE_CHASE);
}

std::string ToString(GameEndResult::Status value) {
    switch (value) {
        case GameEndResult::Status::WIN:
            return "WIN";
        case GameEndResult::Status::LOSE:
            return "LOSE";
    }
    return std::to_string(static_cast<std::int32_t>(value));
}

}  // namespace Tamberlo
