/*
 * Tells particle systems whether a world box can be seen this frame, and hands out seeds for their
 * generators. Seen asks Drawn first, then tests the box against the list from Views. Drawn and
 * Views each store their answer with the frame number, so the first call in a frame does the work
 * and later calls read the result. A camera moved after that first call is therefore taken in only
 * on the next frame.
 */
#include "engine/render/ParticleSystemShared.h"

#include <memory>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/camera/Camera.h"
#include "engine/core/AssetRegistry.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"

namespace Tamberlo::Engine {
namespace {

// Odd and far from small numbers, so consecutive systems start far apart in the generator's cycle.
constexpr std::uint64_t kSeedStride = 0xD1B54A32D192ED03ull;

}  // namespace

ParticleSystemShared& ParticleSystemShared::Of(Runtime& runtime) {
    AssetRegistry& assets = runtime.assets();
    if (auto* shared = assets.Get<ParticleSystemShared>(kAssetName))
        return *shared;
    return assets.Add(std::string(kAssetName), std::make_unique<ParticleSystemShared>());
}

std::uint64_t ParticleSystemShared::NextSeed() {
    ++nextSeed_;
    // The counter is raised first, so the first seed is kSeedStride rather than 0. Multiplying by
    // an odd number modulo 2^64 maps different counters to different seeds, even once the product
    // wraps.
    return nextSeed_ * kSeedStride;
}

const std::vector<ParticleSystemShared::View>& ParticleSystemShared::Views(Runtime& runtime) {
    const std::int64_t frame = runtime.time().frameCount();
    if (frame == viewsFrame_)
        return views_;
    viewsFrame_ = frame;
    views_.clear();
    for (Camera* camera : runtime.BehavioursOfType<Camera>()) {
        if (!camera->live())
            continue;
        View view{{}, camera->cullingMask(), !camera->orthographic()};
        if (!view.unbounded) {
            const Transform& t = camera->transform();
            const glm::vec2 centre(t.position());
            const glm::vec2 half(camera->orthographicSize() * camera->aspect(), camera->orthographicSize());
            const glm::quat turn = t.rotation();
            // The box grows from the centre over the four turned corners, so it stays axis-aligned
            // and encloses a rotated view. With orthographicSize 5 and aspect 2, half is (10, 5);
            // a quarter turn about z makes it reach 5 sideways and 10 vertically.
            view.box = Bounds2D::At(centre);
            for (const glm::vec2 corner : {half, glm::vec2(-half.x, half.y), -half, glm::vec2(half.x, -half.y)})
                view.box.Encapsulate(centre + glm::vec2(turn * glm::vec3(corner, 0.0f)));
        }
        views_.push_back(view);
    }
    return views_;
}

bool ParticleSystemShared::Drawn(Runtime& runtime) {
    const std::int64_t frame = runtime.time().frameCount();
    if (frame != drawnFrame_) {
        drawnFrame_ = frame;
        // While no render system is found the pointer stays null, so the lookup is repeated each
        // new frame and one added later is picked up.
        if (!render_)
            render_ = runtime.GetSystem<RenderSystem>();
        drawn_ = !render_ || render_->drawing();
    }
    return drawn_;
}

bool ParticleSystemShared::Seen(Runtime& runtime, const Bounds2D& box, int layer) {
    if (!Drawn(runtime))
        return false;
    const std::vector<View>& views = Views(runtime);
    if (views.empty())
        return true;
    const std::uint32_t bit = LayerMask::Bit(layer);
    for (const View& view : views) {
        if (!(view.cullingMask & bit))
            continue;
        if (view.unbounded || view.box.Intersects(box))
            return true;
    }
    return false;
}

}  // namespace Tamberlo::Engine
