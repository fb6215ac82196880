#include "engine/core/Component.h"

#include "engine/core/GameObject.h"

namespace Tamberlo::Engine {

Transform& Component::transform() const {
    return gameObject_->transform();
}

Runtime& Component::runtime() const {
    return gameObject_->runtime();
}

}  // namespace Tamberlo::Engine
