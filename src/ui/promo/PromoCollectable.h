#pragma once

#include "engine/core/Behaviour.h"

namespace Tamberlo {

/// A prop the promo's vehicle picks up: once the scrolling carries it to the vehicle it floats up,
/// swells and fades, then switches itself off.
class PromoCollectable : public Engine::Behaviour {
public:
    float collectX = 0.0f;     ///< world x at which the vehicle takes it, metres
    float riseHeight = 1.2f;   ///< metres it floats up while fading
    float duration = 0.35f;    ///< seconds of game time from the pickup to gone

    /// Watches for the vehicle, then plays the pickup.
    void OnUpdate() override;
    /// True once the vehicle has taken it.
    bool collected() const { return collected_; }

private:
    bool collected_ = false;
    float elapsed_ = 0.0f;
    float baseY_ = 0.0f;
};

}  // namespace Tamberlo
