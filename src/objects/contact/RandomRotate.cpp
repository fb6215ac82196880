/*
 * Draws one angle at the start and leaves the turning to SimpleRotate::TurnClockwise.
 */
#include "objects/contact/RandomRotate.h"

#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "objects/contact/SimpleRotate.h"

namespace Tamberlo {

void RandomRotate::OnStart() { SimpleRotate::TurnClockwise(transform(), runtime().random().Range(0.0f, 360.0f)); }

}  // namespace Tamberlo
