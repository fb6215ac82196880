#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/CollectableType.h"
#include "core/EvolutionType.h"
#include "core/GameEndedStatus.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/ui/GuiStyle.h"

namespace Tamberlo {
struct GameChannels;
class DestroyActionChannel;
class EvolutionChannel;
class GameEndedChannel;
class ItemCollectChannel;
}  // namespace Tamberlo

namespace Tamberlo::Editor {

/// A development overlay of the game scene: counts what the player collects, destroys and performs
/// during a level and what the level holds, and writes both in red in the top-left corner. It only
/// listens to the channels; nothing in the game changes because of it. It counts from its creation
/// whether shown or not, so showing it mid-level gives the whole level's figures.
class ShowLevelParams : public Engine::Behaviour {
public:
    /// Name of the object Install creates.
    static constexpr std::string_view kObjectName = "ShowLevelParams";
    /// Delay of the level count after creation, seconds of game time.
    static constexpr float kCountDelaySeconds = 0.3f;
    /// Number of lines drawn.
    static constexpr std::size_t kLineCount = 9;
    /// Top edge of each line, screen pixels from the top.
    static constexpr std::array<float, kLineCount> kLineY = {10.0f, 40.0f, 70.0f, 100.0f, 130.0f,
                                                            160.0f, 200.0f, 230.0f, 260.0f};
    /// Left edge of every line, screen pixels.
    static constexpr float kLineX = 10.0f;
    /// Size of each line's rect, screen pixels.
    static constexpr float kLineWidth = 100.0f;
    /// Height of each line's rect, screen pixels.
    static constexpr float kLineHeight = 20.0f;

    bool countTime = true;                ///< the clock runs
    float _timeElapsed = 0.0f;            ///< seconds of play
    float _collectedCoins = 0.0f;         ///< coins picked up
    float _collectedTrophyItems = 0.0f;   ///< cups picked up
    float _destroyedItems = 0.0f;         ///< objects broken
    float _backflips = 0.0f;              ///< back flips made
    float _frontflips = 0.0f;             ///< front flips made
    float _allCoins = 0.0f;               ///< coins in the level at the count
    float _allThropies = 0.0f;            ///< cups in the level at the count
    float _allDamageables = 0.0f;         ///< breakable objects in the level at the count
    ItemCollectChannel* _itemCollectChannel = nullptr;      ///< coins, cups and nitro
    DestroyActionChannel* _destroyActionChannel = nullptr;  ///< broken objects
    EvolutionChannel* _evolutionChannel = nullptr;          ///< flips
    GameEndedChannel* _gameEndedChannel = nullptr;          ///< the end of the level stops the clock
    Engine::GuiStyle _textStyle;          ///< 28 px red, built at creation
    float seconds = 0.0f;                 ///< whole seconds of _timeElapsed within the minute, 0 to 59
    bool shown = false;                   ///< the lines are drawn; counting goes on either way

    /// Adds the overlay on its own object to scene (normally "GameScene"), listening to channels.
    static ShowLevelParams& Install(Engine::Scene& scene, const GameChannels& channels, bool shown = false);
    /// Shows or hides every live overlay of the runtime.
    static void ShowIn(Engine::Runtime& runtime, bool shown);
    /// Flips the shown flag of every live overlay; returns the flag of the first (false when none).
    static bool Toggle(Engine::Runtime& runtime);
    /// Live behaviours of type T in scene (enabled, on active objects).
    template <class T>
    static int CountLive(const Engine::Scene& scene);

    /// Counts the level's content: coins, cups and breakable objects present and active now.
    void CountItems();
    /// Frames of the scene that pass before the count's delay starts: the level is laid out by then.
    static constexpr int kFramesBeforeCounting = 3;
    /// Sets the counters of what the player did, and the clock, to 0 and starts the clock.
    void Reset();
    /// The nine lines in drawing order ("TIME: 15", "COINS: 3 / 40", …).
    std::array<std::string, kLineCount> Lines() const;

    /// Item-collected handler: coins and cups count, nitro does not.
    void ItemCollected(int amount, CollectableType collectableType);
    /// Item-destroyed handler.
    void ItemDestroyed(int amount);
    /// Flip handler.
    void EvolutionMade(int amount, EvolutionType evolutionType);
    /// Level-ended handler: stops the clock.
    void GameEnded(GameEndedStatus status);

    /// Resets, builds the style and schedules the level count.
    void OnCreate() override;

    /// Listens to the channels that are set.
    void OnEnable() override;
    /// Stops listening.
    void OnDisable() override;
    /// Advances the clock by the frame's scaled time while it runs.
    void OnUpdate() override;
    /// Draws the lines while shown.
    void OnGui(Engine::ImmediateGui& gui) override;

private:
    Engine::Routine CountWhenLaidOut();
};

template <class T>
int ShowLevelParams::CountLive(const Engine::Scene& scene) {
    int count = 0;
    for (Engine::Behaviour* behaviour : scene.runtime().behaviours())
        if (behaviour && behaviour->live() && &behaviour->gameObject().scene() == &scene &&
            dynamic_cast<T*>(behaviour) != nullptr)
            ++count;
    return count;
}

}  // namespace Tamberlo::Editor
