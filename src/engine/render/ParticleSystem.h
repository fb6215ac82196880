#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Random.h"
#include "engine/render/ColorRange.h"
#include "engine/render/FloatRange.h"
#include "engine/render/Particle.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/Renderer.h"

namespace Tamberlo::Engine {

class ParticleSystemShared;
class Runtime;
class Sprite;

/// A simple particle emitter simulated on the CPU in world space (particles stay where they were
/// emitted when the emitter moves). Emission runs in cycles of `duration` seconds of game time.
/// A stopped system with nothing alive sleeps. When its runtime's particles are independent
/// (ParticleSystemShared), start values come from the system's own generator, seeded in creation
/// order so a run repeats exactly, and a system that no camera drawing its layer can see (not its
/// particles, nor any place they could reach from the emitter) is not simulated: when it comes
/// into view again its particles age by the time missed and emission goes on from there. One that
/// stays unseen (as everything does while nothing is drawn) and would have ended meanwhile (a
/// one-shot cycle or a stopped system, with its last particle dead) ends all the same.
/// Otherwise start values come from the runtime's shared Random and every system runs each frame.
class ParticleSystem : public Renderer {
public:
    /// Downward pull applied with gravityModifier, world units per second squared.
    static constexpr float kGravity = 9.81f;
    /// Frames an unseen system waits before it asks again whether a camera sees it.
    static constexpr int kUnseenLookFrames = 8;
    /// Added around the system's reach when asking whether a camera sees it, world units: enough
    /// for a camera to travel in kUnseenLookFrames frames, and cameras move after the particles.
    static constexpr float kViewMargin = 8.0f;

    /// Emission by rate and bursts happens only while this is on (Emit works regardless).
    bool emissionEnabled = true;
    /// Particles per second while playing.
    float rateOverTime = 10.0f;
    /// Bursts of each cycle.
    std::vector<ParticleBurst> bursts;
    /// Length of a cycle, seconds.
    float duration = 5.0f;
    /// Starts a new cycle after each one; otherwise the system stops emitting after one.
    bool looping = true;
    /// Plays as soon as the behaviour is created.
    bool playOnAwake = true;
    /// Seconds a new particle lives.
    FloatRange startLifetime{1.0f, 1.0f};
    /// Speed of a new particle, world units per second.
    FloatRange startSpeed{1.0f, 1.0f};
    /// Edge of a new particle's square, world units.
    FloatRange startSize{0.1f, 0.1f};
    /// Colour of a new particle.
    ColorRange startColor;
    /// Multiplies kGravity for the particles (0: no gravity).
    float gravityModifier = 0.0f;
    /// Particles are sent within this angle, degrees, centred on the emitter's up direction.
    float spreadAngle = 30.0f;
    /// Particles start within this distance of the emitter, world units.
    float shapeRadius = 0.0f;
    /// Particles beyond this many are not emitted.
    int maxParticles = 1000;
    /// Fades each particle out over its life.
    bool fadeOut = true;
    /// Drawn on each particle; null draws plain coloured squares.
    const Sprite* sprite = nullptr;

    /// Starts emitting from the start of a cycle; nothing when already playing.
    void Play();
    /// Stops emitting; live particles play out their lives.
    void Stop();
    /// Removes every live particle.
    void Clear();
    /// Emits count particles now (limited by maxParticles), playing or not.
    void Emit(int count);
    /// True from Play until Stop, or until a non-looping system has finished its cycle and its last
    /// particle has died.
    bool isPlaying() const { return playing_; }
    /// Live particles.
    int particleCount() const { return static_cast<int>(particles_.size()); }
    /// The live particles.
    const std::vector<Particle>& particles() const { return particles_; }
    /// Advances the particles and emission by seconds (OnUpdate does this with the frame's game time).
    void Simulate(float seconds);
    /// The seed the system's generator last started from.
    std::uint64_t randomSeed() const { return randomSeed_; }
    /// Restarts the system's generator from seed (creation sets one from the runtime's sequence).
    void SetRandomSeed(std::uint64_t seed);
    /// True when the system uses its own generator and skips unseen frames (taken at creation from
    /// ParticleSystemShared::independent()).
    bool independent() const { return independent_; }
    /// Seconds of game time not simulated because no camera could see the system.
    double unseenSeconds() const { return unseenSeconds_; }
    /// The box every particle emitted now could reach in its life, world units.
    Bounds2D reach() const;

    /// Plays when playOnAwake is set.
    void OnCreate() override;
    /// Simulates the frame's game time.
    void OnUpdate() override;
    /// The box around every live particle; the emitter's position when there are none.
    Bounds2D bounds() const override;
    /// Draws every particle as one batch of squares (with the sprite when set).
    void Render(RenderContext& context) override;

private:
    void EmitBurstsBetween(double from, double to);
    void AdvanceParticles(float seconds);
    void AdvanceEmission(double seconds, bool emit);
    void CatchUp();
    // Unseen seconds after which the system has nothing left to emit or show (infinite while a
    // looping cycle plays).
    double SecondsUntilDoneUnseen() const;
    bool Seen();
    void SleepWhenIdle();
    /// The object's runtime, found once: an object never changes runtime.
    Runtime& OwnRuntime();

    std::vector<Particle> particles_;
    Random random_;
    std::uint64_t randomSeed_ = 1;
    bool seeded_ = false;
    bool independent_ = false;
    ParticleSystemShared* shared_ = nullptr;  ///< the runtime's, taken at creation
    Runtime* runtime_ = nullptr;              ///< set on first use by OwnRuntime
    std::int64_t nextLookFrame_ = 0;          ///< first frame an unseen system looks again
    double unseenSeconds_ = 0.0;
    bool playing_ = false;
    bool cycleDone_ = false;
    double cycleTime_ = 0.0;
    double rateCarry_ = 0.0;
};

}  // namespace Tamberlo::Engine
