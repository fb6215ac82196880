#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/anim/AnimatedProperty.h"
#include "engine/anim/AnimationKey.h"

namespace Tamberlo::Engine {

/// The keys of one property on one object of an animated hierarchy.
class AnimationTrack {
public:
    /// A track on the object at path (relative to the animator's object; empty is that object itself).
    AnimationTrack(std::string path, AnimatedProperty property);

    /// Slash-separated path of child names from the animator's object ("" for the object itself).
    const std::string& path() const { return path_; }
    /// The property the track drives.
    AnimatedProperty property() const { return property_; }
    /// The keys in time order.
    const std::vector<AnimationKey>& keys() const { return keys_; }

    /// Adds a key at timeSeconds (negative or non-finite times are taken as 0), keeping time order;
    /// a key at the time of an existing key replaces it.
    AnimationTrack& AddKey(float timeSeconds, glm::vec4 value, bool step = false);

    /// The value at timeSeconds: the first key's value before it, the last key's after it, linear
    /// between two keys unless the earlier one is a step key. An empty track gives (0, 0, 0, 0), a
    /// NaN time the first key's value.
    glm::vec4 Evaluate(float timeSeconds) const;
    /// The same value as Evaluate(timeSeconds), trying first the span that starts at key segment
    /// (any number is safe) and leaving there the index of the key that starts the span used, so a
    /// caller sampling times close together skips the search.
    glm::vec4 Evaluate(float timeSeconds, std::size_t& segment) const;

private:
    std::string path_;
    AnimatedProperty property_;
    std::vector<AnimationKey> keys_;
};

}  // namespace Tamberlo::Engine
