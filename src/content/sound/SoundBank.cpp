#include "content/sound/SoundBank.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <atomic>
#include <exception>
#include <future>
#include <stdexcept>
#include <utility>

#include "content/sound/SoundEffects.h"
#include "content/sound/ThemeScores.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/Synth.h"
#include "engine/core/AssetRegistry.h"

namespace Tamberlo {

namespace {

using Recipe = std::vector<float> (*)();

struct Entry {
    std::string_view name;
    Recipe recipe;
    bool slow = false;  ///< takes far longer than the rest, so it is started first
};

const std::vector<Entry>& Entries() {
    static const std::vector<Entry> entries = {
        {SoundBank::kNitro, &SoundEffects::Nitro},
        {SoundBank::kTrophy, &SoundEffects::Trophy},
        {SoundBank::kFireworks, &SoundEffects::Fireworks},
        {SoundBank::kRocketLaunch, &SoundEffects::RocketLaunch},
        {SoundBank::kPig, &SoundEffects::Pig},
        {SoundBank::kTaskCompleted, &SoundEffects::TaskCompleted},
        {SoundBank::kPurse, &SoundEffects::Purse},
        {SoundBank::kPoliceSiren, &SoundEffects::PoliceSiren},
        {SoundBank::kVehicleExplosion, &SoundEffects::VehicleExplosion},
        {SoundBank::kWow, &SoundEffects::Wow},
        {SoundBank::kLevelWin, &SoundEffects::LevelWin},
        {SoundBank::kLevelLost, &SoundEffects::LevelLost},
        {SoundBank::kCoin, &SoundEffects::Coin},
        {SoundBank::kDamage, &SoundEffects::Damage},
        {SoundBank::kEngineLoop, &SoundEffects::EngineLoop},
        {SoundBank::kMenuTheme, &ThemeScores::MenuTheme, true},
        {SoundBank::kGameTheme, &ThemeScores::GameTheme, true},
    };
    return entries;
}

constexpr std::size_t kEffectCount = 12;

// Clips made at once. Every clip in the making holds its float buffers (a theme also holds its notes),
// so this bounds the start-up peak; it is enough for the two themes, which set the time, to run side by
// side while the short effects share what is left.
constexpr std::size_t kSynthesisWorkers = 4;

}  // namespace

const std::vector<std::string_view>& SoundBank::EffectNames() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> out;
        for (std::size_t i = 0; i < kEffectCount; ++i) out.push_back(Entries()[i].name);
        return out;
    }();
    return names;
}

const std::vector<std::string_view>& SoundBank::AllNames() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> out;
        for (const Entry& e : Entries()) out.push_back(e.name);
        return out;
    }();
    return names;
}

std::string SoundBank::AssetName(std::string_view name) {
    return "Sounds/" + std::string(name);
}

std::unique_ptr<Engine::AudioClip> SoundBank::Synthesize(std::string_view name) {
    for (const Entry& e : Entries())
        if (e.name == name)
            return Engine::AudioClip::FromPcm16(std::string(name), Engine::Synth::kSampleRate, 1,
                                                Engine::AudioClip::ToPcm16(e.recipe()));
    return nullptr;
}

int SoundBank::Register(Engine::AssetRegistry& registry) {
    std::vector<const Entry*> missing;
    for (const Entry& e : Entries()) {
        const std::string key = AssetName(e.name);
        if (registry.Get<Engine::AudioClip>(key))
            continue;
        // Replacing another asset would free it under whoever still points at it.
        if (registry.Get<Engine::Asset>(key))
            throw std::logic_error("The asset '" + key +
                                   "' is not an audio clip; the sound cannot be registered");
        missing.push_back(&e);
    }
    // Each recipe is a pure function of its own seed, so the clips are made side by side (the themes
    // alone take most of a second one after the other) by a few workers taking the next clip in turn,
    // and added in the fixed order afterwards.
    std::vector<std::size_t> order(missing.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_partition(order.begin(), order.end(), [&missing](std::size_t i) { return missing[i]->slow; });
    std::vector<std::unique_ptr<Engine::AudioClip>> clips(missing.size());
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t k; (k = next.fetch_add(1)) < order.size();) {
            const std::size_t i = order[k];
            clips[i] = Synthesize(missing[i]->name);
        }
    };
    std::vector<std::future<void>> workers;
    for (std::size_t w = 0; w < std::min(kSynthesisWorkers, missing.size()); ++w)
        workers.push_back(std::async(std::launch::async, work));
    // Every worker is waited for before the first failure is passed on, so none outlives the clips
    // it writes into.
    std::exception_ptr failure;
    for (auto& worker : workers) {
        try {
            worker.get();
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
    }
    if (failure)
        std::rethrow_exception(failure);
    for (std::size_t i = 0; i < missing.size(); ++i)
        registry.Add<Engine::AudioClip>(AssetName(missing[i]->name), std::move(clips[i]));
#if defined(__GLIBC__)
    // The workers' float buffers are freed into their threads' heaps, which keep the pages resident
    // for the rest of the run; handing them back keeps the synthesis scratch out of the peak footprint.
    malloc_trim(0);
#endif
    return static_cast<int>(missing.size());
}

Engine::AudioClip* SoundBank::Find(const Engine::AssetRegistry& registry, std::string_view name) {
    return registry.Get<Engine::AudioClip>(AssetName(name));
}

}  // namespace Tamberlo
