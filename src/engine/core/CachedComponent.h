#pragma once

#include <cstdint>

#include "engine/core/GameObject.h"

namespace Tamberlo::Engine {

/// GetComponent<T>() of one object, kept between calls for a behaviour that needs it every frame.
/// The object is searched again only when its componentsVersion() has moved.
template <class T>
class CachedComponent {
public:
    /// The first component of type T on object that is not being destroyed, null when none. Always
    /// called with the same object.
    T* Get(const GameObject& object) {
        const std::uint64_t version = object.componentsVersion();
        if (version != version_) {
            found_ = object.GetComponent<T>();
            version_ = version;
        }
        return found_;
    }

private:
    T* found_ = nullptr;
    std::uint64_t version_ = 0;  ///< the object's componentsVersion() at the last search (0: never)
};

}  // namespace Tamberlo::Engine
