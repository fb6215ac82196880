#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/anim/AnimatedProperty.h"
#include "engine/anim/AnimationEvent.h"
#include "engine/anim/AnimationTrack.h"

namespace Tamberlo::Engine {

class Animator;

/// A keyframed animation of an object and its named descendants: tracks of local position, local
/// scale, rotation about Z, colour and active flag, plus events at given times. Shared, read-only,
/// between every animator that plays it.
class AnimationClip {
public:
    /// A clip of durationSeconds (negative or non-finite is taken as 0); loop makes it repeat.
    AnimationClip(std::string name, float durationSeconds, bool loop = false);

    /// Name used in logs.
    const std::string& name() const { return name_; }
    /// Length of one pass, in seconds.
    float duration() const { return duration_; }
    /// True when playback wraps to the start at the end instead of holding the last pose.
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }

    /// The track of property on the object at path, created empty when missing. The reference stays
    /// valid for the clip's life.
    AnimationTrack& Track(std::string_view path, AnimatedProperty property);
    /// Every track in the order of creation.
    const std::deque<AnimationTrack>& tracks() const { return tracks_; }

    /// Adds a local position key (world units) on the object at path.
    AnimationClip& AddLocalPositionKey(std::string_view path, float timeSeconds, glm::vec3 position,
                                       bool step = false);
    /// Adds a local scale key on the object at path.
    AnimationClip& AddLocalScaleKey(std::string_view path, float timeSeconds, glm::vec3 scale,
                                    bool step = false);
    /// Adds a key of the rotation about Z, in degrees, on the object at path.
    AnimationClip& AddRotationZKey(std::string_view path, float timeSeconds, float degrees,
                                   bool step = false);
    /// Adds an RGBA colour key (components 0..1) on the object at path.
    AnimationClip& AddColorKey(std::string_view path, float timeSeconds, glm::vec4 color, bool step = false);
    /// Adds an active-flag key on the object at path; the flag holds until the next key.
    AnimationClip& AddActiveKey(std::string_view path, float timeSeconds, bool active);

    /// Adds an event at timeSeconds (clamped to 0..duration).
    AnimationClip& AddEvent(float timeSeconds, std::string name, std::function<void(Animator&)> callback);
    /// Every event in time order (events at the same time keep the order they were added in).
    const std::vector<AnimationEvent>& events() const { return events_; }

private:
    std::string name_;
    float duration_;
    bool loop_;
    std::deque<AnimationTrack> tracks_;
    std::vector<AnimationEvent> events_;
};

}  // namespace Tamberlo::Engine
