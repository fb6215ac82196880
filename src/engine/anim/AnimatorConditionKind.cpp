/*
 * Maps a condition kind to static text; a value matching neither enumerator, such as a cast 7,
 * gives "Unknown".
 */
#include "engine/anim/AnimatorConditionKind.h"

namespace Tamberlo::Engine {

const char* ToString(AnimatorConditionKind kind) {
    switch (kind) {
        case AnimatorConditionKind::BoolEquals:
            return "BoolEquals";
        case AnimatorConditionKind::TriggerSet:
            return "TriggerSet";
    }
    return "Unknown";
}

}  // namespace Tamberlo::Engine
