#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Tamberlo::Engine {
class AssetRegistry;
class AudioClip;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

/// Every sound of the game, synthesised at start-up (the same samples on every run) and kept in the
/// asset registry under AssetName(name) for the whole run.
class SoundBank {
public:
    SoundBank() = delete;

    /// Collected nitro item.
    static constexpr std::string_view kNitro = "Nitro";
    /// Collected trophy cup.
    static constexpr std::string_view kTrophy = "Trophy";
    /// Cups, won levels and menu celebrations.
    static constexpr std::string_view kFireworks = "Fireworks";
    /// A rocket taking off.
    static constexpr std::string_view kRocketLaunch = "RocketLaunch";
    /// The carried pig.
    static constexpr std::string_view kPig = "Pig";
    /// A task fulfilled.
    static constexpr std::string_view kTaskCompleted = "TaskCompleted";
    /// Coins bought or spent.
    static constexpr std::string_view kPurse = "Purse";
    /// The police vehicle.
    static constexpr std::string_view kPoliceSiren = "PoliceSiren";
    /// The player's vehicle destroyed.
    static constexpr std::string_view kVehicleExplosion = "VehicleExplosion";
    /// Flips and purchases.
    static constexpr std::string_view kWow = "Wow";
    /// Menu celebrations (pauses the music).
    static constexpr std::string_view kLevelWin = "LevelWin";
    /// A lost level (pauses the music).
    static constexpr std::string_view kLevelLost = "LevelLost";
    /// The coin sound.
    static constexpr std::string_view kCoin = "Coin";
    /// The crash of breakable objects.
    static constexpr std::string_view kDamage = "Damage";
    /// The vehicle's engine: a short loop whose pitch the vehicle drives.
    static constexpr std::string_view kEngineLoop = "EngineLoop";
    /// The theme of the promo and the menu.
    static constexpr std::string_view kMenuTheme = "MenuTheme";
    /// The theme of the game scene.
    static constexpr std::string_view kGameTheme = "GameTheme";

    /// The sounds the game plays by name through the sound manager, in registration order.
    static const std::vector<std::string_view>& EffectNames();
    /// Every name the bank makes: the named effects, then coin, damage, engine and the two themes.
    static const std::vector<std::string_view>& AllNames();
    /// The registry name of a sound's clip ("Sounds/Wow").
    static std::string AssetName(std::string_view name);

    /// Synthesises the clip of one name (named after it), stored as 16-bit samples; null for a name
    /// the bank does not make.
    static std::unique_ptr<Engine::AudioClip> Synthesize(std::string_view name);
    /// Synthesises every clip the registry does not hold yet, a few at a time, and adds them in the
    /// bank's order; returns how many were added.
    /// Throws std::logic_error when a sound's registry name is taken by an asset that is not a clip.
    static int Register(Engine::AssetRegistry& registry);
    /// The registered clip of a name, null when it is not in the registry.
    static Engine::AudioClip* Find(const Engine::AssetRegistry& registry, std::string_view name);
};

}  // namespace Tamberlo
