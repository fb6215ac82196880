#pragma once

#include "engine/core/Behaviour.h"

namespace Tamberlo {

/// A marker that authored objects may carry; it has no effect of its own.
class EnableOnConditionController : public Engine::Behaviour {};

}  // namespace Tamberlo
