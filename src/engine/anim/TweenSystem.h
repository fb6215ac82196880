#pragma once

#include <memory>
#include <vector>

#include "engine/anim/TweenHandle.h"
#include "engine/anim/TweenState.h"
#include "engine/core/System.h"

namespace Tamberlo::Engine {

class Runtime;

/// Runs the tweens of one runtime in frame step 4, after OnLateUpdate. A tween added during a frame
/// advances in that frame's pass when it was added before the pass began, otherwise from the next.
class TweenSystem : public System {
public:
    /// The runtime's tween system, added on first use.
    static TweenSystem& Of(Runtime& runtime);

    /// Takes a tween to run and returns a handle on it.
    TweenHandle Add(std::shared_ptr<TweenState> tween);
    /// Number of tweens that have not ended.
    int activeCount() const;

    /// Advances every tween by the frame's scaled or unscaled time and drops the ended ones.
    void OnFrameUpdateEnd(Runtime& runtime) override;

private:
    std::vector<std::shared_ptr<TweenState>> tweens_;
};

}  // namespace Tamberlo::Engine
