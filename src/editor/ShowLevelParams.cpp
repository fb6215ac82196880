/*
 * Gathers level statistics from game events and draws them as nine lines of text. Install wires
 * the channels into the component, whose enable and disable hooks add and remove the handlers that
 * raise the counters. A routine started on creation waits until the level is laid out, then walks
 * the live behaviours to find the totals the counters are shown against. OnUpdate runs the clock
 * until the game-ended handler stops it, and OnGui turns the current figures into text at each
 * draw, formatting nothing while hidden.
 */
#include "editor/ShowLevelParams.h"

#include "engine/core/Wait.h"

#include <cmath>

#include "core/DestroyActionChannel.h"
#include "core/EvolutionChannel.h"
#include "core/GameChannels.h"
#include "core/GameEndedChannel.h"
#include "core/ItemCollectChannel.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/i18n/Localization.h"
#include "engine/ui/ImmediateGui.h"
#include "objects/CollectableController.h"
#include "objects/damage/DamageableObjectController.h"

namespace Tamberlo::Editor {

namespace {

std::string Number(float value) {
    return Engine::Localization::ShortestDecimal(value);
}

}  // namespace

ShowLevelParams& ShowLevelParams::Install(Engine::Scene& scene, const GameChannels& channels, bool shown) {
    Engine::GameObject& object = scene.CreateGameObject(std::string(kObjectName));
    // Inactive while wired, so that its first OnEnable already finds the channels.
    object.SetActive(false);
    auto& overlay = object.AddComponent<ShowLevelParams>();
    overlay._itemCollectChannel = channels.itemCollect;
    overlay._destroyActionChannel = channels.destroyAction;
    overlay._evolutionChannel = channels.evolution;
    overlay._gameEndedChannel = channels.gameEnded;
    overlay.shown = shown;
    object.SetActive(true);
    return overlay;
}

void ShowLevelParams::ShowIn(Engine::Runtime& runtime, bool shown) {
    // Overlays that are not live, for example on an inactive object, keep their old flag.
    for (Engine::Behaviour* behaviour : runtime.behaviours())
        if (behaviour && behaviour->live())
            if (auto* overlay = dynamic_cast<ShowLevelParams*>(behaviour))
                overlay->shown = shown;
}

bool ShowLevelParams::Toggle(Engine::Runtime& runtime) {
    ShowLevelParams* first = runtime.FindObjectOfType<ShowLevelParams>();
    if (first == nullptr)
        return false;
    // The first overlay found decides for all of them, so overlays that disagreed agree
    // afterwards: with the first shown and a second hidden, both end up hidden.
    const bool shown = !first->shown;
    ShowIn(runtime, shown);
    return shown;
}

void ShowLevelParams::OnCreate() {
    Reset();
    _textStyle = Engine::GuiStyle{};
    _textStyle.fontSize = 28;
    _textStyle.textColor = {1.0f, 0.0f, 0.0f, 1.0f};
    // Each line is one line: at 28 px most of them are wider than their 100 px rect.
    _textStyle.wrap = false;
    StartRoutine(CountWhenLaidOut());
}

Engine::Routine ShowLevelParams::CountWhenLaidOut() {
    // The level is laid out in the scene's first frames. A long first frame (art rasterised while the
    // scene loads) would otherwise use up the delay before there is anything to count.
    for (int frame = 0; frame < kFramesBeforeCounting; ++frame) co_await Engine::Wait::NextFrame();
    // The two waits follow one another: three frames first, however long they last, then 0.3
    // seconds, so the totals read 0 until both have passed.
    co_await Engine::Wait::Seconds(kCountDelaySeconds);
    CountItems();
}

void ShowLevelParams::Reset() {
    _timeElapsed = 0.0f;
    seconds = 0.0f;
    _collectedCoins = 0.0f;
    _collectedTrophyItems = 0.0f;
    _destroyedItems = 0.0f;
    _backflips = 0.0f;
    _frontflips = 0.0f;
    countTime = true;
}

void ShowLevelParams::CountItems() {
    const Engine::Scene& scene = gameObject().scene();
    int collectables = 0;
    for (Engine::Behaviour* behaviour : runtime().behaviours()) {
        // The list belongs to the runtime, not to one scene, so the scene is compared by address
        // to leave out objects of other scenes.
        if (!behaviour || !behaviour->live() || &behaviour->gameObject().scene() != &scene)
            continue;
        const auto* item = dynamic_cast<const CollectableController*>(behaviour);
        if (item == nullptr)
            continue;
        // Counts collectables of every type, so the logged number can exceed coins plus trophies:
        // 40 coins, 3 episode items and 2 of another type log 45.
        ++collectables;
        if (item->_type == CollectableType::EPISODE_ITEM)
            _allThropies += 1.0f;
        else if (item->_type == CollectableType::COIN)
            _allCoins += 1.0f;
    }
    Engine::Log::Info("[CountItems] " + std::to_string(collectables));
    _allDamageables = static_cast<float>(CountLive<DamageableObjectController>(scene));
}

std::array<std::string, ShowLevelParams::kLineCount> ShowLevelParams::Lines() const {
    // The order has to match kLineY, since OnGui pairs text and height by index; the entry at
    // index 6 starts a second block, 40 px below its neighbour instead of 30.
    return {
        "TIME: " + Number(seconds),
        "COINS: " + Number(_collectedCoins) + " / " + Number(_allCoins),
        "TROPHY: " + Number(_collectedTrophyItems) + " / " + Number(_allThropies),
        "DESTROY: " + Number(_destroyedItems) + " / " + Number(_allDamageables),
        "BACKFLIP: " + Number(_backflips),
        "FRONTFLIP: " + Number(_frontflips),
        "ALL_COINS: " + Number(_allCoins),
        "ALL_TROPHIES: " + Number(_allThropies),
        "ALL_DMG: " + Number(_allDamageables),
    };
}

void ShowLevelParams::ItemCollected(int amount, CollectableType collectableType) {
    if (collectableType == CollectableType::COIN)
        _collectedCoins += static_cast<float>(amount);
    else if (collectableType == CollectableType::EPISODE_ITEM)
        _collectedTrophyItems += static_cast<float>(amount);
}

void ShowLevelParams::ItemDestroyed(int amount) {
    _destroyedItems += static_cast<float>(amount);
}

void ShowLevelParams::EvolutionMade(int amount, EvolutionType evolutionType) {
    if (evolutionType == EvolutionType::EVO_FRONTFLIP)
        _frontflips += static_cast<float>(amount);
    else if (evolutionType == EvolutionType::EVO_BACKFLIP)
        _backflips += static_cast<float>(amount);
}

void ShowLevelParams::GameEnded(GameEndedStatus) {
    countTime = false;
}

void ShowLevelParams::OnEnable() {
    // The handlers are registered with this object's address, so each Add here needs its Remove in
    // OnDisable. Events raised while the overlay is disabled are missed, and a channel left null
    // is skipped.
    if (_itemCollectChannel)
        _itemCollectChannel->ItemCollected.Add(this, &ShowLevelParams::ItemCollected);
    if (_destroyActionChannel)
        _destroyActionChannel->ItemDestroyed.Add(this, &ShowLevelParams::ItemDestroyed);
    if (_evolutionChannel)
        _evolutionChannel->EvolutionMade.Add(this, &ShowLevelParams::EvolutionMade);
    if (_gameEndedChannel)
        _gameEndedChannel->GameEnded.Add(this, &ShowLevelParams::GameEnded);
}

void ShowLevelParams::OnDisable() {
    // The channel pointers must be the ones OnEnable used: a pointer swapped in between would
    // leave the old channel holding this object.
    if (_itemCollectChannel)
        _itemCollectChannel->ItemCollected.Remove(this, &ShowLevelParams::ItemCollected);
    if (_destroyActionChannel)
        _destroyActionChannel->ItemDestroyed.Remove(this, &ShowLevelParams::ItemDestroyed);
    if (_evolutionChannel)
        _evolutionChannel->EvolutionMade.Remove(this, &ShowLevelParams::EvolutionMade);
    if (_gameEndedChannel)
        _gameEndedChannel->GameEnded.Remove(this, &ShowLevelParams::GameEnded);
}

void ShowLevelParams::OnUpdate() {
    if (!countTime)
        return;
    _timeElapsed += time().deltaTime();
    // The value wraps each minute: 75.8 seconds of play floor to 75 and show as 15. The unwrapped
    // time stays in _timeElapsed.
    seconds = std::fmod(std::floor(_timeElapsed), 60.0f);
}

void ShowLevelParams::OnGui(Engine::ImmediateGui& gui) {
    if (!shown)
        return;
    const auto lines = Lines();
    for (std::size_t i = 0; i < kLineCount; ++i)
        gui.Label({kLineX, kLineY[i], kLineWidth, kLineHeight}, lines[i], _textStyle);
}

}  // namespace Tamberlo::Editor
