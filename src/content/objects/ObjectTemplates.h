#pragma once

namespace Tamberlo::Engine {
class Runtime;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

struct GameChannels;

/// Builds the templates of the level objects (coins, nitro, cups, the finish line, fail zones and the
/// flip coin reward) and registers them in the runtime's resources. Level and spawn data refer to
/// them by template name; the resource path is "Objects/<name>".
class ObjectTemplates {
public:
    /// Resource path of the coin.
    static constexpr const char* kCoinPath = "Objects/Coin";
    /// Resource path of the nitro item.
    static constexpr const char* kNitroPath = "Objects/Nitro";
    /// Resource path of the bronze cup.
    static constexpr const char* kCupBronzePath = "Objects/CupBronze";
    /// Resource path of the silver cup.
    static constexpr const char* kCupSilverPath = "Objects/CupSilver";
    /// Resource path of the gold cup.
    static constexpr const char* kCupGoldPath = "Objects/CupGold";
    /// Resource path of the finish line.
    static constexpr const char* kFinishPath = "Objects/Finish";
    /// Resource path of the zone that fails the level (water, a pit).
    static constexpr const char* kFailZonePath = "Objects/FailZone";
    /// Resource path of the flip coin reward.
    static constexpr const char* kFlipCoinRewardPath = "Objects/FlipCoinReward";
    /// Resource path of the sparkle a collected coin shows.
    static constexpr const char* kCoinSparklePath = "Objects/CoinSparkle";

    /// Tag of the coin's touched part.
    static constexpr const char* kCoinTag = "Coin";
    /// Name of the physical child of a collectable (body, collider, touch detector).
    static constexpr const char* kBodyName = "Body";
    /// Name of the art child of a collectable's body.
    static constexpr const char* kArtName = "Art";
    /// Name of the state a collected item's animator enters.
    static constexpr const char* kCollectedState = "Collected";
    /// Number of firework effects on the finish line.
    static constexpr int kFireworkCount = 5;
    /// Radius of a coin's trigger, metres.
    static constexpr float kCoinRadius = 0.35f;

    /// Registers every object template with the shared channels wired in. Registering again replaces
    /// the templates in place, so pointers taken earlier stay valid.
    static void Register(Engine::Runtime& runtime, const GameChannels& channels);
};

}  // namespace Tamberlo
