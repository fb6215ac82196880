/*
 * Simulates a particle emitter and draws its particles as one batch. Each update either simulates
 * the frame or, for an independent system out of view, only adds the time to unseenSeconds_, which
 * CatchUp later settles in one step. Simulate moves the existing particles first and then advances
 * the cycle, which emits through bursts and rate. playing_ says the system is running, and
 * cycleDone_ marks a one-shot that has finished emitting but still has live particles. Once it is
 * neither playing nor holding particles, it sleeps until Play or Emit wakes it.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystemShared.h"
#include "engine/render/RenderContext.h"
#include "engine/render/Sprite.h"

namespace Tamberlo::Engine {
namespace {

// Frame times arrive as floats a hair below their nominal value (0.02f < 0.02), so 100 per second
// over 50 frames would sum to 99.99999 and emit one particle late without this allowance.
constexpr double kCountTolerance = 1e-4;

// Width over height, so a 64 by 32 sprite gives 2; without a usable sprite the particle is square.
float SpriteAspect(const Sprite* sprite) {
    if (!sprite || sprite->pixelSize().y <= 0.0f)
        return 1.0f;
    return sprite->pixelSize().x / sprite->pixelSize().y;
}

}  // namespace

Runtime& ParticleSystem::OwnRuntime() {
    if (!runtime_)
        runtime_ = &runtime();
    return *runtime_;
}

void ParticleSystem::OnCreate() {
    ParticleSystemShared& shared = ParticleSystemShared::Of(OwnRuntime());
    shared_ = &shared;
    independent_ = shared.independent();
    // A seed set before creation is kept and takes nothing from the shared sequence.
    if (!seeded_)
        SetRandomSeed(shared.NextSeed());
    if (playOnAwake)
        Play();
    SleepWhenIdle();
}

void ParticleSystem::OnUpdate() {
    const Time& clock = time();
    const float seconds = clock.deltaTime();
    if (!(seconds > 0.0f))
        return;
    if (!playing_ && particles_.empty()) {
        SleepWhenIdle();
        return;
    }
    if (independent_) {
        // Asking costs about as much as simulating a few particles, so an unseen system asks
        // again only every few frames; kViewMargin covers what a camera can travel meanwhile.
        const std::int64_t frame = clock.frameCount();
        // The short circuit skips Seen() between looks: after a failed look at frame 100, frames
        // 101 to 107 only add up time and frame 108 asks again.
        if ((unseenSeconds_ > 0.0 && frame < nextLookFrame_) || !Seen()) {
            // Must be worked out before unseenSeconds_ grows below, because a zero there is what
            // marks the first unseen frame.
            const bool looked = !(unseenSeconds_ > 0.0) || frame >= nextLookFrame_;
            if (looked)
                nextLookFrame_ = frame + kUnseenLookFrames;
            unseenSeconds_ += static_cast<double>(seconds);
            // A one-shot effect nobody sees must still end, or whoever waits for it (a pool taking
            // the effect back) waits for ever.
            if (looked && unseenSeconds_ >= SecondsUntilDoneUnseen()) {
                CatchUp();
                SleepWhenIdle();
            }
            return;
        }
    }
    // Settles the earlier unseen frames only; the current frame is then simulated normally, with
    // emission.
    if (unseenSeconds_ > 0.0)
        CatchUp();
    Simulate(seconds);
    SleepWhenIdle();
}

void ParticleSystem::SetRandomSeed(std::uint64_t seed) {
    randomSeed_ = seed;
    random_.Seed(seed);
    seeded_ = true;
}

void ParticleSystem::SleepWhenIdle() {
    if (!playing_ && particles_.empty()) {
        // Dropped so that a later Play does not begin by catching up on time from before the
        // sleep.
        unseenSeconds_ = 0.0;
        SleepHooks(kUpdateHook);
    }
}

bool ParticleSystem::Seen() {
    Runtime& runtime = OwnRuntime();
    ParticleSystemShared& shared = shared_ ? *shared_ : ParticleSystemShared::Of(runtime);
    // While nothing is drawn every box is unseen, and the box is most of the cost of asking.
    if (!shared.Drawn(runtime))
        return false;
    Bounds2D box = reach();
    // Only this question needs the particles' box, so it is worked out here rather than every step.
    if (!particles_.empty()) {
        Bounds2D live = Bounds2D::At(particles_.front().position);
        for (const Particle& p : particles_) live.Encapsulate(p.position);
        box.Encapsulate(live.min);
        box.Encapsulate(live.max);
    }
    box.min -= glm::vec2(kViewMargin);
    box.max += glm::vec2(kViewMargin);
    return shared.Seen(runtime, box, gameObject().layer());
}

// Worst case in every direction: speed 2, life 3, shape radius 0.5 and size 0.2 without a sprite
// give a radius of 6 + 0.5 + 0.1 = 6.6. Gravity then stretches one side only.
Bounds2D ParticleSystem::reach() const {
    const float life = std::max(startLifetime.min, startLifetime.max);
    const float speed = std::max(std::abs(startSpeed.min), std::abs(startSpeed.max));
    const float size = std::max(startSize.min, startSize.max) * 0.5f * std::max(SpriteAspect(sprite), 1.0f);
    const float radius = speed * life + shapeRadius + size;
    const float drop = 0.5f * kGravity * gravityModifier * life * life;
    const glm::vec2 at(transform().position());
    Bounds2D box{at - glm::vec2(radius), at + glm::vec2(radius)};
    // A negative gravityModifier makes drop negative, so subtracting it raises the top edge
    // instead.
    if (drop > 0.0f)
        box.min.y -= drop;
    else
        box.max.y -= drop;
    return box;
}

double ParticleSystem::SecondsUntilDoneUnseen() const {
    if (playing_ && looping)
        return std::numeric_limits<double>::infinity();
    // Unseen time emits nothing, so the system is done once its cycle is over and its live
    // particles have died.
    double left = playing_ && !cycleDone_ && duration > 0.0f ? static_cast<double>(duration) - cycleTime_ : 0.0;
    for (const Particle& p : particles_) left = std::max(left, static_cast<double>(p.lifetime - p.age));
    return left;
}

void ParticleSystem::CatchUp() {
    // Time no camera saw: the live particles go on as they would have (ballistic, so one exact
    // step), the cycle moves on, and nothing is emitted for it, since none of it could be seen.
    const double missed = unseenSeconds_;
    unseenSeconds_ = 0.0;
    const float seconds = static_cast<float>(missed);
    const float fall = kGravity * gravityModifier;
    std::erase_if(particles_, [seconds](Particle& p) {
        p.age += seconds;
        return p.age >= p.lifetime;
    });
    for (Particle& p : particles_) {
        // Uses the velocity from before the gap, so it must run before the velocity is updated.
        p.position += p.velocity * seconds - glm::vec2(0.0f, 0.5f * fall * seconds * seconds);
        p.velocity.y -= fall * seconds;
    }
    AdvanceEmission(missed, false);
    if (cycleDone_ && particles_.empty()) {
        playing_ = false;
        cycleDone_ = false;
    }
}

void ParticleSystem::Play() {
    WakeHooks(kUpdateHook);
    // A one-shot whose last particles are still alive counts as playing, so Play does not restart
    // it until they are gone or Stop is called.
    if (playing_)
        return;
    playing_ = true;
    cycleDone_ = false;
    cycleTime_ = 0.0;
    rateCarry_ = 0.0;
}

void ParticleSystem::Stop() {
    // Live particles keep the update hook awake until the last one dies.
    playing_ = false;
    cycleDone_ = false;
}

void ParticleSystem::Clear() {
    particles_.clear();
}

void ParticleSystem::Emit(int count) {
    if (count <= 0)
        return;
    const std::size_t wanted =
        std::min(particles_.size() + static_cast<std::size_t>(count), static_cast<std::size_t>(std::max(maxParticles, 0)));
    // Growing to at least double keeps a steady trickle of small emissions from reallocating each
    // time.
    if (wanted > particles_.capacity())
        particles_.reserve(std::max(wanted, particles_.capacity() * 2));
    Random& random = independent_ ? random_ : OwnRuntime().random();
    const Transform& t = transform();
    const glm::vec2 origin(t.position());
    glm::vec2 up(t.TransformDirection(glm::vec3(0.0f, 1.0f, 0.0f)));
    // An up direction pointing straight along z has no length in the plane and cannot be
    // normalised, so world up stands in.
    up = glm::length(up) > 0.0f ? glm::normalize(up) : glm::vec2(0.0f, 1.0f);
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        Particle p;
        // The draws below follow a fixed order, and the position draws happen only with a shape
        // radius. Adding, removing or reordering one changes every later particle for the same
        // seed.
        p.lifetime = random.Range(startLifetime.min, startLifetime.max);
        const float speed = random.Range(startSpeed.min, startSpeed.max);
        p.size = random.Range(startSize.min, startSize.max);
        p.color = glm::mix(startColor.a, startColor.b, random.Value());
        const float turn = glm::radians(random.Range(-spreadAngle * 0.5f, spreadAngle * 0.5f));
        const float cosTurn = std::cos(turn);
        const float sinTurn = std::sin(turn);
        const glm::vec2 dir(up.x * cosTurn - up.y * sinTurn, up.x * sinTurn + up.y * cosTurn);
        p.velocity = dir * speed;
        p.position = origin;
        if (shapeRadius > 0.0f) {
            // The square root spreads particles evenly over the disc: a value of 0.25 lands at
            // half the radius, which encloses a quarter of the area.
            const float r = shapeRadius * std::sqrt(random.Value());
            const float a = glm::radians(random.Range(0.0f, 360.0f));
            p.position += glm::vec2(std::cos(a), std::sin(a)) * r;
        }
        particles_.push_back(p);
    }
    if (!particles_.empty())
        WakeHooks(kUpdateHook);
}

void ParticleSystem::EmitBurstsBetween(double from, double to) {
    if (!emissionEnabled)
        return;
    for (const ParticleBurst& burst : bursts)
        if (burst.time >= from && burst.time < to)
            Emit(burst.count);
}

void ParticleSystem::AdvanceParticles(float seconds) {
    const float fall = kGravity * gravityModifier * seconds;
    // One pass that ages, drops the dead (keeping the order of the living) and moves the rest.
    Particle* const begin = particles_.data();
    Particle* const end = begin + particles_.size();
    Particle* kept = begin;
    for (Particle* p = begin; p != end; ++p) {
        Particle q = *p;
        q.age += seconds;
        if (q.age >= q.lifetime)
            continue;
        q.velocity.y -= fall;
        q.position += q.velocity * seconds;
        *kept++ = q;
    }
    // This only ever shrinks the vector, so its capacity stays for later emissions.
    particles_.resize(static_cast<std::size_t>(kept - begin));
}

void ParticleSystem::AdvanceEmission(double seconds, bool emit) {
    if (!playing_ || cycleDone_)
        return;
    double emittingSeconds = seconds;
    // Without a cycle length no burst fires: a looping system emits by rate alone, and a one-shot
    // ends at once. The loop below could never use up its time with a zero duration.
    if (duration <= 0.0f) {
        if (!looping)
            cycleDone_ = true, emittingSeconds = 0.0;
    } else if (!emit && looping) {
        // With nothing to emit, whole cycles can be skipped: 12 seconds missed at 4 of a 5 second
        // cycle lands at 1.
        cycleTime_ = std::fmod(cycleTime_ + seconds, static_cast<double>(duration));
    } else {
        // Rate emission stops at the end of a one-shot: a 1 second step at 4.5 of 5 counts only
        // 0.5 seconds.
        if (!looping)
            emittingSeconds = std::min<double>(cycleTime_ + seconds, duration) - cycleTime_;
        double remaining = seconds;
        // Walks each cycle the step touches. At 0.75 of a 1 second loop, a 1.5 second step fires
        // bursts for 0.75 to 1, 0 to 1 and 0 to 0.25.
        while (true) {
            const double end = cycleTime_ + remaining;
            if (end < duration) {
                if (emit)
                    EmitBurstsBetween(cycleTime_, end);
                cycleTime_ = end;
                break;
            }
            if (emit)
                EmitBurstsBetween(cycleTime_, duration);
            remaining = end - duration;
            cycleTime_ = 0.0;
            if (!looping) {
                cycleDone_ = true;
                break;
            }
        }
    }
    if (emit && emissionEnabled && rateOverTime > 0.0f) {
        // Fractions carry over: 10 per second in 0.25 second steps emits 2 and keeps 0.5, then
        // emits 3.
        rateCarry_ += static_cast<double>(rateOverTime * static_cast<float>(emittingSeconds));
        const double whole = std::floor(rateCarry_ + kCountTolerance);
        // The tolerance can leave this slightly below zero; the next step pays it back, so the
        // long-run rate stays right.
        rateCarry_ -= whole;
        // Capped before the cast so a huge count cannot overflow int; the excess is dropped, not
        // carried.
        Emit(static_cast<int>(std::min<double>(whole, maxParticles)));
    }
}

void ParticleSystem::Simulate(float seconds) {
    if (!(seconds > 0.0f))
        return;
    // Existing particles move before emission, so new ones stay at age 0 at their start position
    // until the next step.
    AdvanceParticles(seconds);
    AdvanceEmission(static_cast<double>(seconds), true);
    if (cycleDone_ && particles_.empty()) {
        playing_ = false;
        cycleDone_ = false;
    }
}

Bounds2D ParticleSystem::bounds() const {
    if (particles_.empty())
        return Bounds2D::At(glm::vec2(transform().position()));
    const float aspect = SpriteAspect(sprite);
    Bounds2D box = Bounds2D::At(particles_.front().position);
    for (const Particle& p : particles_) {
        const glm::vec2 half(p.size * 0.5f * aspect, p.size * 0.5f);
        box.Encapsulate(p.position - half);
        box.Encapsulate(p.position + half);
    }
    return box;
}

void ParticleSystem::Render(RenderContext& context) {
    if (particles_.empty())
        return;
    const float aspect = SpriteAspect(sprite);
    const float z = transform().position().z;
    TextureHandle texture = 0;
    if (sprite) {
        float largest = 0.0f;
        for (const Particle& p : particles_) largest = std::max(largest, p.size);
        // The largest particle, measured at the first one's position, sets one texture scale for
        // the batch: 32 pixels wanted from a sprite 64 high asks for 0.5.
        const float pixels = largest * context.view.PixelsPerUnit(glm::vec3(particles_.front().position, z));
        texture = context.textures.Get(*sprite, pixels / std::max(sprite->pixelSize().y, 1.0f)).handle;
        // Handle 0 means plain colour, so going on would draw solid squares in place of the
        // sprite.
        if (texture == 0)
            return;
    }
    context.vertices.clear();
    context.indices.clear();
    for (const Particle& p : particles_) {
        const glm::vec3 world(p.position, z);
        const auto centre = context.view.WorldToPixel(world);
        if (!centre)
            continue;
        const float half = p.size * 0.5f * context.view.PixelsPerUnit(world);
        const glm::vec2 extent(half * aspect, half);
        glm::vec4 color = p.color;
        if (fadeOut)
            color.a *= std::clamp(1.0f - p.age / p.lifetime, 0.0f, 1.0f);
        // Taken from the buffer rather than a loop count, because particles that do not project
        // are skipped.
        const int base = static_cast<int>(context.vertices.size());
        context.vertices.push_back({*centre + glm::vec2(-extent.x, -extent.y), color, {0.0f, 0.0f}});
        context.vertices.push_back({*centre + glm::vec2(extent.x, -extent.y), color, {1.0f, 0.0f}});
        context.vertices.push_back({*centre + glm::vec2(extent.x, extent.y), color, {1.0f, 1.0f}});
        context.vertices.push_back({*centre + glm::vec2(-extent.x, extent.y), color, {0.0f, 1.0f}});
        context.indices.insert(context.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    context.backend.DrawTriangles(texture, context.vertices, context.indices);
}

}  // namespace Tamberlo::Engine
