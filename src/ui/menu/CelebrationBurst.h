#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"

namespace Tamberlo::Engine {
class Image;
class Sprite;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

/// One burst of celebration confetti drawn over the whole interface: the object carries its own root
/// canvas in front of every screen and popup, and the burst starts where the object's world position
/// appears through the main camera. The pieces fly out, fall and fade, then the object removes itself.
class CelebrationBurst : public Engine::Behaviour {
public:
    /// Canvas units per world unit when no main camera maps the position.
    static constexpr float kFallbackUnitsPerMetre = 100.0f;

    int pieceCount = 26;                 ///< confetti pieces of the burst
    float lifetime = 1.6f;               ///< seconds of game time until the burst is gone
    float minSpeed = 420.0f;             ///< slowest launch, canvas units per second
    float maxSpeed = 980.0f;             ///< fastest launch, canvas units per second
    float spreadDegrees = 80.0f;         ///< launch directions lie within this angle either side of up
    float gravity = 1500.0f;             ///< downward pull, canvas units per second squared
    glm::vec2 pieceSize{26.0f, 16.0f};   ///< size of one piece, canvas units
    std::vector<glm::vec4> colors;       ///< colours drawn at random for the pieces (white when empty)
    const Engine::Sprite* pieceSprite = nullptr;  ///< art of a piece; plain colour when unset

    /// Launches the pieces from where the object appears on screen.
    void OnStart() override;
    /// Moves, turns and fades the pieces; removes the burst at the end of its life.
    void OnUpdate() override;

    /// Pieces still flying.
    int liveCount() const { return static_cast<int>(pieces_.size()); }
    /// Where the burst started, canvas units.
    glm::vec2 origin() const { return origin_; }

private:
    struct Piece {
        Engine::Image* image = nullptr;
        glm::vec2 position{0.0f};
        glm::vec2 velocity{0.0f};
        float spin = 0.0f;   ///< degrees per second
        float angle = 0.0f;  ///< degrees
        glm::vec4 color{1.0f};
    };
    glm::vec2 ScreenOrigin() const;

    std::vector<Piece> pieces_;
    glm::vec2 origin_{0.0f};
    float age_ = 0.0f;
};

}  // namespace Tamberlo
