#include "content/sound/SoundBank.h"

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
        {SoundBank::kMenuTheme, &ThemeScores::MenuTheme},
        {SoundBank::kGameTheme, &ThemeScores::GameTheme},
    };
    return entries;
}

constexpr std::size_t kEffectCount = 12;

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
            return Engine::Synth::ToClip(std::string(name), e.recipe());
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
    // alone take most of a second one after the other) and added in the fixed order afterwards.
    std::vector<std::future<std::unique_ptr<Engine::AudioClip>>> clips;
    clips.reserve(missing.size());
    for (const Entry* e : missing)
        clips.push_back(std::async(std::launch::async, [e] { return Synthesize(e->name); }));
    for (std::size_t i = 0; i < missing.size(); ++i)
        registry.Add<Engine::AudioClip>(AssetName(missing[i]->name), clips[i].get());
    return static_cast<int>(missing.size());
}

Engine::AudioClip* SoundBank::Find(const Engine::AssetRegistry& registry, std::string_view name) {
    return registry.Get<Engine::AudioClip>(AssetName(name));
}

}  // namespace Tamberlo
