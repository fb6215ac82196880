#pragma once

#include <array>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

namespace Tamberlo::Engine {
class AssetRegistry;
class Sprite;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

class SpriteLibrary;

/// The pictures of the menu: the game's sprites it uses, and the few it composes from them (the
/// episode pictures and emblems, the stage, the confetti, a shadow, round badges). Composed sprites
/// are made once per registry and kept there under "Menu/...". Any sprite may be null when the art is
/// missing; the menu then draws plain colour.
struct MenuArt {
    /// Nine-slice border of the panel sprite, SVG pixels (left, bottom, right, top).
    static constexpr glm::vec4 kPanelBorder{48.0f, 48.0f, 48.0f, 48.0f};
    /// Nine-slice border of the button sprite.
    static constexpr glm::vec4 kButtonBorder{48.0f, 40.0f, 48.0f, 40.0f};
    /// Nine-slice border of the coin badge sprite.
    static constexpr glm::vec4 kCoinBadgeBorder{76.0f, 30.0f, 36.0f, 30.0f};

    const Engine::Sprite* panel = nullptr;       ///< cream rounded panel (nine-slice)
    const Engine::Sprite* button = nullptr;      ///< green rounded button (nine-slice)
    const Engine::Sprite* buttonBlue = nullptr;  ///< the same button in the blue of the round buttons
    const Engine::Sprite* buttonRed = nullptr;   ///< the same button in the red of the close button
    const Engine::Sprite* coinBadge = nullptr;   ///< coin total badge (nine-slice)
    const Engine::Sprite* coin = nullptr;        ///< one coin
    const Engine::Sprite* padlock = nullptr;     ///< lock icon
    const Engine::Sprite* star = nullptr;        ///< earned star
    const Engine::Sprite* starGrey = nullptr;    ///< star not earned
    const Engine::Sprite* cupBronze = nullptr;   ///< bronze cup
    const Engine::Sprite* cupSilver = nullptr;   ///< silver cup
    const Engine::Sprite* cupGold = nullptr;     ///< gold cup
    const Engine::Sprite* settings = nullptr;    ///< round settings button
    const Engine::Sprite* back = nullptr;        ///< round back button
    const Engine::Sprite* play = nullptr;        ///< round play button
    const Engine::Sprite* shop = nullptr;        ///< round shop button
    const Engine::Sprite* close = nullptr;       ///< round close button
    const Engine::Sprite* soundOn = nullptr;     ///< sound switched on
    const Engine::Sprite* soundOff = nullptr;    ///< sound switched off
    const Engine::Sprite* musicOn = nullptr;     ///< music switched on
    const Engine::Sprite* musicOff = nullptr;    ///< music switched off
    const Engine::Sprite* tick = nullptr;        ///< round tick
    const Engine::Sprite* delivery = nullptr;    ///< delivery task badge
    const Engine::Sprite* pig = nullptr;         ///< the delivery load
    const Engine::Sprite* logo = nullptr;        ///< the game's name
    const Engine::Sprite* vehiclesIcon = nullptr;  ///< a vehicle picture for the vehicles button
    std::array<const Engine::Sprite*, 4> episodeCards{};     ///< card frames of E01..E04
    std::array<const Engine::Sprite*, 4> episodePictures{};  ///< pictures shown in an unlocked card's window
    std::array<const Engine::Sprite*, 4> lockedPictures{};   ///< the same, greyed, for a locked card
    std::array<const Engine::Sprite*, 4> emblems{};          ///< round episode emblems (badges and level cups)
    std::array<glm::vec4, 4> episodeColors{};                ///< the card colour of each episode
    const Engine::Sprite* sky = nullptr;         ///< backdrop sky of the menu world
    std::array<const Engine::Sprite*, 3> backdropLayers{};  ///< far, middle and near backdrop layers
    const Engine::Sprite* sun = nullptr;         ///< backdrop sun
    const Engine::Sprite* stage = nullptr;       ///< the floor the carousel vehicles stand on
    const Engine::Sprite* shadow = nullptr;      ///< soft shadow under the centred vehicle
    const Engine::Sprite* confetti = nullptr;    ///< one confetti piece (white, tinted per piece)
    const Engine::Sprite* roundBadge = nullptr;  ///< white disc with a dark rim (tinted)
    const Engine::Sprite* pointOn = nullptr;     ///< a filled rating point
    const Engine::Sprite* pointOff = nullptr;    ///< an empty rating slot

    /// Collects the sprites from the registry's SpriteLibrary (installed from the default manifest when
    /// missing) and composes the menu's own ones.
    static MenuArt Load(Engine::AssetRegistry& registry);
    /// An episode picture composed from an episode's sky, sun and layers (320 x 360 SVG pixels), greyed
    /// and darkened when locked; empty when the library lacks the episode's art.
    static std::string EpisodePictureSvg(const SpriteLibrary& library, int episodeNumber, bool locked);
    /// A round emblem of an episode (128 x 128 SVG pixels); empty when the art is missing.
    static std::string EmblemSvg(const SpriteLibrary& library, int episodeNumber);
    /// The document with each colour of the button art ("#5fbf4a" face, "#2f7a26" rim) replaced.
    static std::string RecolouredButtonSvg(std::string_view svg, std::string_view face, std::string_view rim);
    /// The inner markup of an SVG document with every id (and reference to one) prefixed, so that
    /// several documents can be nested in one; the document's viewBox is written to viewBox.
    static std::string NestableBody(std::string_view svg, std::string_view idPrefix, std::string& viewBox);
};

}  // namespace Tamberlo
