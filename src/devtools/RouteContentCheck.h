#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace Tamberlo {

/// Checks the level routes against what they are built from: the spawn data, the tile files, the
/// common templates, the vehicles and the sprite manifest, loaded through the game's own loaders.
///
/// Per level: every tile name is a route tile of the episode's spawn record, every set a level shows
/// or hides exists on its tile, every custom object names a common template; the authored heights
/// of the chain meet (each entry's startYPosition is the endYPosition before it) and each entry rises
/// as much as its tile does (where the chain starts is the author's choice); a cup task only where
/// the route holds that cup (and no cup without its task); a destroy target no larger than the
/// breakables placed (templates holding a DamageableObjectController, on the tiles' shown parts and as
/// custom objects); a coin target no larger than the coins placed (coin rows, and the smallest
/// arrangement of each coin pattern); a flip target no larger than kFlipsPerJump times the jumps of the
/// route; the star thresholds of those tasks no larger than the same counts; a time limit no shorter than
/// the fastest vehicle needs, at its wheels' top speed, for the tiles between the start and the finish
/// tile; a secure-delivery task only when a transportable vehicle and a load exist; a tile with run-out
/// ground only as the last of the chain (elsewhere its flat ground would cut through the tiles after it).
///
/// A jump is a solid ground profile shown on a tile (the tile's ground, or a ground element of it or of
/// one of its shown sets) with a lip: a point where the ground turns downward by kLipDegrees or more
/// and falls away after it, as at the top of a kicker or the edge of a drop. Each profile counts once.
///
/// Per tile file: every sprite a shape names is in the sprite manifest. Per vehicle: the speed lies
/// within the range the speed rating is made for, and each shop vehicle has an art layout.
class RouteContentCheck {
public:
    /// Most flips a single jump is taken to allow.
    static constexpr int kFlipsPerJump = 2;
    /// Least downward turn of the ground, in degrees, that makes a lip.
    static constexpr float kLipDegrees = 30.0f;
    /// Slowest forward wheel speed a vehicle may have, degrees per second.
    static constexpr float kMinFrontSpeed = 1000.0f;
    /// Fastest forward wheel speed a vehicle may have, degrees per second.
    static constexpr float kMaxFrontSpeed = 3000.0f;
    /// Highest price a vehicle may have, in coins.
    static constexpr int kMaxPrice = 1000000;

    /// Appends every problem found under assetDir, each "file:line:column: message" where a place
    /// exists; the loaders' own problems with the sprite, vehicle, spawn and tile files come first.
    static void Run(const std::filesystem::path& assetDir, std::vector<std::string>& problems);
};

}  // namespace Tamberlo
