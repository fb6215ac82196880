/*
 * Assembles a clip through chained calls: each key method gets or creates the track of its path
 * and property, packs its value into four components and leaves the ordering to the track. Events
 * are kept sorted here, in the clip itself.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Tamberlo::Engine {

// NaN would fail the comparison alone, but infinity would pass it, hence the finite test. Playback
// divides by the duration and relies on it being 0 or a positive number.
AnimationClip::AnimationClip(std::string name, float durationSeconds, bool loop)
    : name_(std::move(name)),
      duration_(std::isfinite(durationSeconds) && durationSeconds > 0.0f ? durationSeconds : 0.0f),
      loop_(loop) {}

AnimationTrack& AnimationClip::Track(std::string_view path, AnimatedProperty property) {
    for (AnimationTrack& track : tracks_)
        if (track.path() == path && track.property() == property)
            return track;
    // A deque keeps references to its elements valid when it grows at the end, which the returned
    // reference depends on.
    return tracks_.emplace_back(std::string(path), property);
}

AnimationClip& AnimationClip::AddLocalPositionKey(std::string_view path, float timeSeconds,
                                                  glm::vec3 position, bool step) {
    Track(path, AnimatedProperty::LocalPosition).AddKey(timeSeconds, glm::vec4(position, 0.0f), step);
    return *this;
}

AnimationClip& AnimationClip::AddLocalScaleKey(std::string_view path, float timeSeconds, glm::vec3 scale,
                                               bool step) {
    Track(path, AnimatedProperty::LocalScale).AddKey(timeSeconds, glm::vec4(scale, 0.0f), step);
    return *this;
}

AnimationClip& AnimationClip::AddRotationZKey(std::string_view path, float timeSeconds, float degrees,
                                              bool step) {
    Track(path, AnimatedProperty::RotationZ).AddKey(timeSeconds, glm::vec4(degrees, 0.0f, 0.0f, 0.0f), step);
    return *this;
}

AnimationClip& AnimationClip::AddColorKey(std::string_view path, float timeSeconds, glm::vec4 color,
                                          bool step) {
    Track(path, AnimatedProperty::Color).AddKey(timeSeconds, color, step);
    return *this;
}

AnimationClip& AnimationClip::AddActiveKey(std::string_view path, float timeSeconds, bool active) {
    Track(path, AnimatedProperty::Active).AddKey(timeSeconds, glm::vec4(active ? 1.0f : 0.0f), true);
    return *this;
}

AnimationClip& AnimationClip::AddEvent(float timeSeconds, std::string name,
                                       std::function<void(Animator&)> callback) {
    const float time = std::isfinite(timeSeconds) ? std::clamp(timeSeconds, 0.0f, duration_) : 0.0f;
    // upper_bound places a new event behind those of equal time: with events at 0.5 and 1.0,
    // another at 0.5 goes in between them.
    auto at = std::upper_bound(events_.begin(), events_.end(), time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    events_.insert(at, AnimationEvent{time, std::move(name), std::move(callback)});
    return *this;
}

}  // namespace Tamberlo::Engine
