#include "engine/anim/TweenSystem.h"

#include <algorithm>
#include <utility>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace Tamberlo::Engine {

TweenSystem& TweenSystem::Of(Runtime& runtime) {
    if (auto* existing = runtime.GetSystem<TweenSystem>())
        return *existing;
    return runtime.AddSystem<TweenSystem>();
}

TweenHandle TweenSystem::Add(std::shared_ptr<TweenState> tween) {
    TweenHandle handle{std::weak_ptr<TweenState>(tween)};
    if (tween)
        tweens_.push_back(std::move(tween));
    return handle;
}

int TweenSystem::activeCount() const {
    return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(),
                                          [](const std::shared_ptr<TweenState>& t) { return !t->finished; }));
}

void TweenSystem::OnFrameUpdateEnd(Runtime& runtime) {
    const float scaled = runtime.time().deltaTime();
    const float unscaled = runtime.time().unscaledDeltaTime();
    // Callbacks may add tweens (growing the list), so walk by index. Nothing leaves the list before
    // the erase below, so each tween outlives its own Advance without another owner.
    const std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count; ++i) {
        TweenState* tween = tweens_[i].get();
        tween->Advance(scaled, unscaled);
    }
    std::erase_if(tweens_, [](const std::shared_ptr<TweenState>& t) { return t->finished; });
}

}  // namespace Tamberlo::Engine
