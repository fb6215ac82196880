#include "engine/anim/AnimationTrack.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Tamberlo::Engine {

AnimationTrack::AnimationTrack(std::string path, AnimatedProperty property)
    : path_(std::move(path)), property_(property) {}

AnimationTrack& AnimationTrack::AddKey(float timeSeconds, glm::vec4 value, bool step) {
    const float time = std::isfinite(timeSeconds) && timeSeconds > 0.0f ? timeSeconds : 0.0f;
    auto at = std::lower_bound(keys_.begin(), keys_.end(), time,
                               [](const AnimationKey& key, float t) { return key.time < t; });
    if (at != keys_.end() && at->time == time) {
        *at = AnimationKey{time, value, step};
    } else {
        keys_.insert(at, AnimationKey{time, value, step});
    }
    return *this;
}

glm::vec4 AnimationTrack::Evaluate(float timeSeconds) const {
    std::size_t segment = 0;
    return Evaluate(timeSeconds, segment);
}

glm::vec4 AnimationTrack::Evaluate(float timeSeconds, std::size_t& segment) const {
    if (keys_.empty())
        return glm::vec4(0.0f);
    // Not after the first key, or not a time at all.
    if (!(timeSeconds > keys_.front().time))
        return keys_.front().value;
    if (timeSeconds >= keys_.back().time)
        return keys_.back().value;
    // The span that holds the time is the one the search below would find: the last key at or
    // before it and the first key after it.
    std::size_t first = segment;
    if (!(first < keys_.size() - 1 && keys_[first].time <= timeSeconds && timeSeconds < keys_[first + 1].time)) {
        auto next = std::upper_bound(keys_.begin(), keys_.end(), timeSeconds,
                                     [](float t, const AnimationKey& key) { return t < key.time; });
        first = static_cast<std::size_t>(next - keys_.begin()) - 1;
        segment = first;
    }
    const AnimationKey& a = keys_[first];
    const AnimationKey& b = keys_[first + 1];
    if (a.step)
        return a.value;
    const float t = (timeSeconds - a.time) / (b.time - a.time);
    // Written as a weighted sum so that both ends reproduce the key values exactly.
    return a.value * (1.0f - t) + b.value * t;
}

}  // namespace Tamberlo::Engine
