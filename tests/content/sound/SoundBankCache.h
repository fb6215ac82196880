#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "content/sound/SoundBank.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/AssetRegistry.h"

namespace Tamberlo::Testing {

/// Every clip of the sound bank, synthesised once per test run (synthesis is the slow part of these
/// tests), with copies for registries that need their own.
class SoundBankCache {
public:
    /// The bank's clip of a name; null when the bank does not make it.
    static const Engine::AudioClip* Get(std::string_view name) {
        auto& clips = Clips();
        auto it = clips.find(name);
        if (it == clips.end()) {
            auto clip = SoundBank::Synthesize(name);
            if (!clip)
                return nullptr;
            it = clips.emplace(std::string(name), std::move(clip)).first;
        }
        return it->second.get();
    }

    /// Puts a copy of every clip into registry, as SoundBank::Register would.
    static void FillRegistry(Engine::AssetRegistry& registry) {
        for (std::string_view name : SoundBank::AllNames()) {
            const Engine::AudioClip& clip = *Get(name);
            registry.Add(SoundBank::AssetName(name),
                         Engine::AudioClip::FromPcm16(clip.name(), clip.sampleRate(), clip.channels(),
                                                      clip.pcm16Samples()));
        }
    }

private:
    static std::map<std::string, std::unique_ptr<Engine::AudioClip>, std::less<>>& Clips() {
        static std::map<std::string, std::unique_ptr<Engine::AudioClip>, std::less<>> clips;
        return clips;
    }
};

}  // namespace Tamberlo::Testing
