/*
 * Checks the synthesised sounds as data: their names, format, level, length, ends and
 * repeatability, and how they enter an asset registry. Clips mostly come from SoundBankCache,
 * which makes each one on first use and keeps it for the whole run, so tests must treat them as
 * read-only and shared. The registry tests work on copies, and the last test writes the clips out
 * as files on request.
 */
#include "content/sound/SoundBank.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>

#include "content/sound/SoundBankCache.h"
#include "content/sound/WavWriter.h"
#include "core/VoidEventChannel.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/AssetRegistry.h"

namespace Tamberlo {
namespace {

using ::testing::ElementsAre;
using Testing::SoundBankCache;

// Loops are exempt from starting and ending at rest, because they have to join up with themselves
// instead.
bool IsLoop(std::string_view name) {
    return name == SoundBank::kEngineLoop || name == SoundBank::kMenuTheme || name == SoundBank::kGameTheme;
}

// The engine loop is left out on purpose: it repeats, but its length is judged as that of a short
// effect.
bool IsTheme(std::string_view name) {
    return name == SoundBank::kMenuTheme || name == SoundBank::kGameTheme;
}

TEST(SoundBankTest, MakesEveryNameTheGamePlaysAndItsOwnClips) {
    EXPECT_THAT(SoundBank::EffectNames(),
                ElementsAre("Nitro", "Trophy", "Fireworks", "RocketLaunch", "Pig", "TaskCompleted", "Purse",
                            "PoliceSiren", "VehicleExplosion", "Wow", "LevelWin", "LevelLost"));
    const auto& all = SoundBank::AllNames();
    // A set drops duplicates, so equal sizes mean that no name occurs twice.
    EXPECT_EQ(std::set<std::string_view>(all.begin(), all.end()).size(), all.size()) << "names are unique";
    for (std::string_view name : SoundBank::EffectNames())
        EXPECT_NE(std::find(all.begin(), all.end(), name), all.end()) << name;
    // These are played by other means than the effect table, so they belong to the full list but
    // not to EffectNames.
    for (std::string_view name : {"Coin", "Damage", "EngineLoop", "MenuTheme", "GameTheme"})
        EXPECT_NE(std::find(all.begin(), all.end(), name), all.end()) << name;
    // One letter more than the real "Coin": names must match exactly, and an unknown one gives
    // null, not a substitute.
    EXPECT_EQ(SoundBank::Synthesize("Coins"), nullptr);
    EXPECT_EQ(SoundBank::Synthesize(""), nullptr);
}

TEST(SoundBankTest, EveryClipIsCleanMonoSoundOfItsKindsLength) {
    for (std::string_view name : SoundBank::AllNames()) {
        SCOPED_TRACE(std::string(name));
        const Engine::AudioClip* clip = SoundBankCache::Get(name);
        // Stops the test at once, as everything below reads through the pointer.
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->name(), name);
        EXPECT_EQ(clip->channels(), 1);
        EXPECT_EQ(clip->sampleRate(), Engine::AudioClip::kDefaultSampleRate);
        EXPECT_EQ(clip->format(), Engine::SampleFormat::Pcm16) << "kept at half the memory of floats";
        const std::vector<float> s = clip->DecodedSamples();
        ASSERT_FALSE(s.empty());

        double sum = 0.0;
        float peak = 0.0f;
        bool finite = true;
        for (float x : s) {
            finite = finite && std::isfinite(x);
            peak = std::max(peak, std::fabs(x));
            sum += x;
        }
        EXPECT_TRUE(finite);
        // A clip normalised to 0.8 may round up by up to half a 16-bit step when it is stored.
        EXPECT_LE(peak, 0.8f + 0.5f / Engine::AudioClip::kPcm16FullScale) << "headroom below full scale";
        EXPECT_GE(peak, 0.3f) << "loud enough to be heard";
        // The mean of all samples; a constant offset would waste headroom and click where the clip
        // starts and stops.
        EXPECT_LT(std::fabs(sum / static_cast<double>(s.size())), 0.005) << "no offset from zero";

        const float length = clip->length();
        // Three length classes: themes last 30 to 60 s, the siren and the explosion over 1 and up
        // to 3 s, and everything else, the engine loop included, between 0.1 and 1 s. A new long
        // effect needs its name added to the middle branch.
        if (IsTheme(name)) {
            EXPECT_GE(length, 30.0f);
            EXPECT_LE(length, 60.0f);
        } else if (name == SoundBank::kPoliceSiren || name == SoundBank::kVehicleExplosion) {
            EXPECT_GT(length, 1.0f);
            EXPECT_LE(length, 3.0f);
        } else {
            EXPECT_LT(length, 1.0f);
            EXPECT_GT(length, 0.1f);
        }
        if (!IsLoop(name)) {
            EXPECT_LT(std::fabs(s.front()), 1e-3f) << "starts at rest";
            EXPECT_LT(std::fabs(s.back()), 1e-3f) << "ends at rest";
        }
    }
}

TEST(SoundBankTest, LoopsRunFromTheirEndIntoTheirStartWithoutAClick) {
    for (std::string_view name : {SoundBank::kEngineLoop, SoundBank::kMenuTheme, SoundBank::kGameTheme}) {
        SCOPED_TRACE(std::string(name));
        const std::vector<float> s = SoundBankCache::Get(name)->DecodedSamples();
        // Keeps the indices below in range and the two stretches of 63 steps apart.
        ASSERT_GT(s.size(), 256u);
        // The step across the seam must look like the steps around it.
        float local = 0.0f;
        // Finds the largest step between neighbouring samples among the first 63 and the last 63
        // pairs.
        for (std::size_t i = 1; i < 64; ++i) {
            local = std::max(local, std::fabs(s[i] - s[i - 1]));
            local = std::max(local, std::fabs(s[s.size() - i] - s[s.size() - i - 1]));
        }
        const float seam = std::fabs(s.front() - s.back());
        // If the largest nearby step is 0.01, the seam may be at most 2 * 0.01 + 0.001 = 0.021.
        // The fixed limit on the next line also catches a jump that hides among steep neighbours.
        EXPECT_LE(seam, 2.0f * local + 1e-3f);
        EXPECT_LT(seam, 0.05f);
    }
}

TEST(SoundBankTest, SynthesisGivesTheSameSamplesEveryTime) {
    for (std::string_view name : {SoundBank::kPig, SoundBank::kFireworks, SoundBank::kEngineLoop}) {
        SCOPED_TRACE(std::string(name));
        // The cached clip came from an earlier call or comes from a separate one, so two
        // independent runs are compared. Any unseeded randomness or state carried between calls
        // would show here.
        EXPECT_EQ(SoundBank::Synthesize(name)->pcm16Samples(), SoundBankCache::Get(name)->pcm16Samples());
    }
}

TEST(SoundBankTest, RegisterAddsWhatIsMissingAndKeepsWhatIsThere) {
    Engine::AssetRegistry registry;
    SoundBankCache::FillRegistry(registry);
    Engine::AudioClip* wow = SoundBank::Find(registry, SoundBank::kWow);
    ASSERT_NE(wow, nullptr);
    // Register returns the number of clips it added, which is none for a full registry.
    EXPECT_EQ(SoundBank::Register(registry), 0);
    // The address is compared, not the content: sources may already hold the clip, so it must not
    // be swapped for an equal one.
    EXPECT_EQ(SoundBank::Find(registry, SoundBank::kWow), wow);

    Engine::AssetRegistry partial;
    const Engine::AudioClip& theme = *SoundBankCache::Get(SoundBank::kMenuTheme);
    partial.Add(SoundBank::AssetName(SoundBank::kMenuTheme),
                Engine::AudioClip::FromPcm16(theme.name(), theme.sampleRate(), 1, theme.pcm16Samples()));
    Engine::AudioClip* kept = SoundBank::Find(partial, SoundBank::kMenuTheme);
    // All but the one theme already present.
    EXPECT_EQ(SoundBank::Register(partial), static_cast<int>(SoundBank::AllNames().size()) - 1);
    EXPECT_EQ(SoundBank::Find(partial, SoundBank::kMenuTheme), kept);
    for (std::string_view name : SoundBank::AllNames()) {
        // The path is spelled out here instead of taken from AssetName, so a change of the folder
        // prefix is noticed.
        Engine::AudioClip* clip = partial.Get<Engine::AudioClip>("Sounds/" + std::string(name));
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_EQ(clip->name(), name);
    }
}

TEST(SoundBankTest, RegisterRefusesToReplaceAnAssetThatIsNotAClip) {
    Engine::AssetRegistry registry;
    SoundBankCache::FillRegistry(registry);
    // The other names still have their clips, so this one is left as the reason for the exception.
    VoidEventChannel& squatter =
        registry.Create<VoidEventChannel>(SoundBank::AssetName(SoundBank::kGameTheme));
    EXPECT_THROW(SoundBank::Register(registry), std::logic_error);
    EXPECT_EQ(registry.Get<VoidEventChannel>(SoundBank::AssetName(SoundBank::kGameTheme)), &squatter);
}

// Renders every clip of the bank to a WAV file for listening and measuring with audio tools. Runs only
// when TAMBERLO_SOUND_DIR names a folder to write to.
TEST(SoundBankTest, WritesEveryClipAsAWavFileForListening) {
    const char* dir = std::getenv("TAMBERLO_SOUND_DIR");
    // An unset and an empty variable both skip the test, so a normal run writes no files.
    if (!dir || !*dir)
        GTEST_SKIP() << "set TAMBERLO_SOUND_DIR to write the sound bank as WAV files";
    std::filesystem::create_directories(dir);
    for (std::string_view name : SoundBank::AllNames()) {
        const Engine::AudioClip& clip = *SoundBankCache::Get(name);
        const std::filesystem::path path = std::filesystem::path(dir) / (std::string(name) + ".wav");
        ASSERT_TRUE(Testing::WavWriter::Write(path, clip.DecodedSamples(), clip.sampleRate(), clip.channels()))
            << path;
        // The file holds decoded floats, not the 16-bit samples kept in memory, hence four bytes
        // for each sample after the header.
        EXPECT_EQ(std::filesystem::file_size(path),
                  Testing::WavWriter::kHeaderBytes + clip.sampleCount() * sizeof(float))
            << path;
    }
}

}  // namespace
}  // namespace Tamberlo
