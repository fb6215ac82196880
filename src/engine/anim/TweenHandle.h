#pragma once

#include <functional>
#include <memory>

#include "engine/anim/Ease.h"

namespace Tamberlo::Engine {

struct TweenState;

/// A caller's grip on a running tween. Every call on a handle whose tween has ended (completed,
/// killed, or its target destroyed) does nothing.
class TweenHandle {
public:
    /// An empty handle.
    TweenHandle() = default;
    /// A handle on a tween held by a TweenSystem.
    explicit TweenHandle(std::weak_ptr<TweenState> tween) : tween_(std::move(tween)) {}

    /// Sets the callback run once, after the final value is applied (replaces an earlier one).
    TweenHandle& OnComplete(std::function<void()> callback);
    /// Sets the ease (the default is OutQuad).
    TweenHandle& SetEase(Ease ease);
    /// With true, the tween advances with real time and runs while the time scale is 0.
    TweenHandle& SetUnscaled(bool unscaled);
    /// Stops the tween where it is; OnComplete does not run.
    void Kill();
    /// True while the tween has not ended.
    bool IsActive() const;

private:
    std::weak_ptr<TweenState> tween_;
};

}  // namespace Tamberlo::Engine
