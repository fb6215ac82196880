#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace Tamberlo::Engine {
class AssetRegistry;
class Sprite;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

/// The interface art of the popups and the game screen: the game's art library (SpriteLibrary)
/// where it has the picture, else small SVG pictures of this set (rounded panels, button faces,
/// icons, stars, cups, episode emblems, failure pictures) made once per asset registry on first use
/// and kept there under "UiSprites/<name>".
class UiSprites {
public:
    /// Nine-slice border of "panel" and "button", sprite pixels on every side.
    static constexpr float kRoundedBorder = 36.0f;

    /// The sprite of a name, created in the registry on first use; null (and an error) for a name
    /// that is not one of Names().
    static const Engine::Sprite* Get(Engine::AssetRegistry& assets, std::string_view name);
    /// True when the picture of an icon is a whole button of the art library (face and glyph), to be
    /// drawn without a face of its own.
    static bool IsWholeButton(const Engine::AssetRegistry& assets, std::string_view name);
    /// Finds sprites of the game's art library by their own names, for builders that take such a
    /// lookup; it finds nothing while the registry holds no library.
    static std::function<const Engine::Sprite*(std::string_view)> LibraryLookup(const Engine::AssetRegistry& assets);
    /// The slice border of a sliced sprite (x left, y bottom, z right, w top), sprite pixels.
    static glm::vec4 SliceBorder();
    /// Every sprite name this art set has.
    static std::vector<std::string_view> Names();
};

}  // namespace Tamberlo
