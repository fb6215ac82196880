#pragma once

#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace Tamberlo {

/// An extra object placed on a route tile, under the tile's "Custom" node.
struct CustomObjectData {
    std::string prefabName;  ///< name of a template in the spawn data's common templates
    glm::vec3 customLocalPosition{0.0f, 0.0f, 0.0f};  ///< local position, world units
    glm::vec3 customLocalScale{1.0f, 1.0f, 1.0f};     ///< local scale
    glm::quat customLocalRotation{1.0f, 0.0f, 0.0f,
                                  0.0f};  ///< local rotation (glm order w, x, y, z; identity by default)
};

}  // namespace Tamberlo
