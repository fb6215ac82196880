#pragma once

#include <string>
#include <string_view>

#include <glm/vec2.hpp>

namespace Tamberlo::Engine {
class GameObject;
class Sprite;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

class SpriteLibrary;
struct EpisodePalette;

/// Builds the world-space pieces the promo's scenarios are made of, in metres for a camera that shows
/// kViewHeight metres: sprites, a scrolling episode landscape and drawn vehicles that seem to drive.
class PromoStage {
public:
    /// Metres from the bottom to the top of the view.
    static constexpr float kViewHeight = 7.2f;
    /// Height of the road the vehicles drive on, metres.
    static constexpr float kGroundY = -2.1f;
    /// Where the promo's vehicles stand, metres.
    static constexpr float kVehicleX = -1.6f;
    /// Speed at which the road passes the vehicles, metres per second.
    static constexpr float kGroundSpeed = 6.5f;

    PromoStage() = delete;

    /// An empty child of parent at a local position.
    static Engine::GameObject& Child(Engine::GameObject& parent, const std::string& name, glm::vec2 position);
    /// A child drawing sprite with its pivot at position; a null sprite draws nothing.
    static Engine::GameObject& Art(Engine::GameObject& parent, const std::string& name, const Engine::Sprite* sprite,
                                   glm::vec2 position, int order, float scale = 1.0f);
    /// A child drawing sprite with the middle of its bottom edge at foot, whatever its pivot.
    static Engine::GameObject& Standing(Engine::GameObject& parent, const std::string& name,
                                        const Engine::Sprite* sprite, glm::vec2 foot, int order, float scale = 1.0f);
    /// The episode's sky, sun and scenery tiles, each tile row scrolling at its own share of speed
    /// (metres per second of the road), the road, and the foreground row in front of it.
    static void Landscape(Engine::GameObject& parent, const SpriteLibrary& art, const EpisodePalette& episode,
                          float speed);
    /// The episode's route decorations standing along the road, scrolling with it.
    static Engine::GameObject& Roadside(Engine::GameObject& parent, const SpriteLibrary& art,
                                        const EpisodePalette& episode, float speed);
    /// A vehicle of the manifest (body, wheels, driver) with its wheels on the road at x, turning at
    /// speed; null when the manifest has no such vehicle.
    static Engine::GameObject* Vehicle(Engine::GameObject& parent, const SpriteLibrary& art, std::string_view id,
                                       float x, int order, float speed);
};

}  // namespace Tamberlo
