#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Bounds2D.h"

namespace Tamberlo::Engine {

class RenderSystem;
class Runtime;

/// What the particle systems of one runtime share: the sequence their generators are seeded from
/// (in creation order, so a run repeats), the world boxes the live cameras see this frame, and
/// whether particles are independent of the game's random numbers.
/// Kept in the runtime's asset registry under kAssetName, made on first use.
class ParticleSystemShared : public Asset {
public:
    /// Name in the asset registry.
    static constexpr std::string_view kAssetName = "Engine/ParticleSystemShared";
    /// Whether a new runtime's particles are independent. Dependent particles draw their start
    /// values from the runtime's shared Random, so every particle moves the game's random sequence:
    /// then each system is simulated every frame, seen or not, and effects are never reused, since
    /// either would change that sequence and with it the play of a recorded run. Independent ones
    /// leave the game's sequence alone, so a run plays the same whether or not anything is drawn.
    static constexpr bool kIndependentByDefault = true;

    /// The runtime's instance, made on first use.
    static ParticleSystemShared& Of(Runtime& runtime);

    /// The seed for the next particle system created; never the same twice in a run.
    std::uint64_t NextSeed();
    /// True when particle systems created from now on use their own generators, sit out the frames
    /// no camera could see them in, and one-shot effects may be pooled.
    bool independent() const { return independent_; }
    /// Sets that for systems created from now on.
    void SetIndependent(bool independent) { independent_ = independent; }

    /// One live camera's view this frame.
    struct View {
        Bounds2D box;                ///< world box it sees (orthographic), world units
        std::uint32_t cullingMask;   ///< layers it draws
        bool unbounded;              ///< perspective: treated as seeing everything
    };
    /// The views of the live cameras, worked out once per frame.
    const std::vector<View>& Views(Runtime& runtime);
    /// True when a camera that draws layer may see box this frame; true as well when no camera
    /// is live, since then nothing decides what is seen (tools, tests). False for everything while
    /// the runtime's render system does not draw (headless runs, benchmarks): nobody can see it.
    bool Seen(Runtime& runtime, const Bounds2D& box, int layer);
    /// True when the runtime's render system draws this frame (or there is none): when false,
    /// Seen says no to every box, so callers may skip working one out.
    bool Drawn(Runtime& runtime);

private:
    bool independent_ = kIndependentByDefault;
    std::uint64_t nextSeed_ = 0;
    std::int64_t viewsFrame_ = -1;
    std::vector<View> views_;
    std::int64_t drawnFrame_ = -1;
    bool drawn_ = true;  ///< the render system draws in drawnFrame_
    /// Found once: systems are never taken out of a runtime.
    const RenderSystem* render_ = nullptr;
};

}  // namespace Tamberlo::Engine
