/*
 * Detaches an observer from the transform it still watches when it is destroyed.
 */
#include "engine/core/PoseObserver.h"

#include "engine/core/Transform.h"

namespace Tamberlo::Engine {

PoseObserver::~PoseObserver() {
    if (watched_)
        watched_->RemovePoseObserver(*this);
}

}  // namespace Tamberlo::Engine
