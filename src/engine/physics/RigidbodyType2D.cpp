/*
 * Names a body type through a switch; a number cast to the enum outside its three values falls
 * through to "Unknown".
 */
#include "engine/physics/RigidbodyType2D.h"

namespace Tamberlo::Engine {

const char* ToString(RigidbodyType2D type) {
    switch (type) {
        case RigidbodyType2D::Dynamic: return "Dynamic";
        case RigidbodyType2D::Kinematic: return "Kinematic";
        case RigidbodyType2D::Static: return "Static";
    }
    return "Unknown";
}

}  // namespace Tamberlo::Engine
