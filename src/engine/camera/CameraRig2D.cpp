/*
 * Steers a camera from a list of weighted targets, each with influences that can fade in and out.
 * The late update makes one pass over the list, which drops finished entries, advances fades and
 * sums speed and focus; it then eases the position and after that the orthographic size.
 * CenterOnTargets reaches the same focus and size without easing, and the late update hands over
 * to it for the first jump. The measured speed outlives the frame, because both paths derive the
 * wanted size from it. The base size must be known before the rig first writes a size to the
 * camera.
 */
#include "engine/camera/CameraRig2D.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <string>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SameBits.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Tamberlo::Engine {

namespace {

// Share of the remaining distance covered in deltaSeconds by an exponential approach with the given
// time constant; the same total after any split of the time into frames.
float ApproachFraction(float deltaSeconds, float timeConstant) {
    // Tested before the time step, so a zero constant jumps even in a frame of zero length. The
    // negated comparisons also catch NaN. With 1/60 s and a constant of 0.15 s the result is 1 −
    // e^(−0.111), about 0.105.
    if (!(timeConstant > 0.0f))
        return 1.0f;
    if (!(deltaSeconds > 0.0f))
        return 0.0f;
    return 1.0f - std::exp(-deltaSeconds / timeConstant);
}

float Approach(float from, float to, float fraction) {
    // A full step returns the goal itself, since from + (to - from) can miss it by a rounding
    // error.
    return fraction >= 1.0f ? to : from + (to - from) * fraction;
}

float NonNegative(float value) {
    return std::isfinite(value) && value > 0.0f ? value : 0.0f;
}

}  // namespace

CameraTarget2D& CameraRig2D::AddCameraTarget(Transform& transform, float horizontalInfluence,
                                             float verticalInfluence, float durationSeconds,
                                             glm::vec2 offset) {
    if (CameraTarget2D* existing = GetCameraTarget(transform)) {
        // Cancels a fade-out in progress; left set, the flag would get the entry dropped as soon
        // as the new transition ended.
        existing->removing_ = false;
        existing->SetOffset(offset);
        existing->SetDuration(durationSeconds);
        existing->AdjustInfluence(horizontalInfluence, verticalInfluence, durationSeconds);
        return *existing;
    }
    // Entries are held by pointer, so the returned reference stays good when the vector grows or
    // is compacted, until the entry itself is dropped.
    targets_.push_back(std::make_unique<CameraTarget2D>(transform, horizontalInfluence, verticalInfluence,
                                                        durationSeconds, offset));
    return *targets_.back();
}

void CameraRig2D::RemoveCameraTarget(Transform& transform, float durationSeconds) {
    CameraTarget2D* target = GetCameraTarget(transform);
    if (!target)
        return;
    // A negative or non-finite duration counts as 0 and removes at once. Otherwise the entry stays
    // in the list, still pulling with its shrinking influences, until a later pass finds its
    // transition over.
    if (NonNegative(durationSeconds) > 0.0f) {
        target->removing_ = true;
        target->AdjustInfluence(0.0f, 0.0f, durationSeconds);
        return;
    }
    std::erase_if(targets_, [target](const std::unique_ptr<CameraTarget2D>& t) { return t.get() == target; });
}

CameraTarget2D* CameraRig2D::GetCameraTarget(const Transform& transform) const {
    for (const auto& target : targets_)
        if (target->targetTransform() == &transform)
            return target.get();
    return nullptr;
}

bool CameraRig2D::AdjustCameraTargetInfluence(Transform& transform, float horizontalInfluence,
                                              float verticalInfluence, float durationSeconds) {
    CameraTarget2D* target = GetCameraTarget(transform);
    if (!target)
        return false;
    // Adjusting a target that is fading out keeps it as a target again, as adding it anew would.
    target->removing_ = false;
    target->AdjustInfluence(horizontalInfluence, verticalInfluence, durationSeconds);
    return true;
}

float CameraRig2D::ApproachCache::Get(float deltaSeconds, float timeConstant) {
    const std::uint32_t deltaBits = std::bit_cast<std::uint32_t>(deltaSeconds);
    const std::uint32_t constantBits = std::bit_cast<std::uint32_t>(timeConstant);
    // Comparing bits rather than values lets a repeated NaN hit the cache too. The valid flag is
    // needed because the initial bits equal a request for (0, 0), whose fraction is 1 and not the
    // initial 0.
    if (!valid_ || deltaBits != deltaBits_ || constantBits != constantBits_) {
        fraction_ = ApproachFraction(deltaSeconds, timeConstant);
        deltaBits_ = deltaBits;
        constantBits_ = constantBits;
        valid_ = true;
    }
    return fraction_;
}

// --- settings -----------------------------------------------------------------------------------

bool CameraRig2D::RefuseUnlessPositive(float value, const char* name) const {
    // Returns true when the value is refused, so callers store it only on false.
    if (std::isfinite(value) && value > 0.0f)
        return false;
    Log::Warning("CameraRig2D on '" + gameObject().name() + "': refused " + name + " " +
                 std::to_string(value) + " (it must be positive)");
    return true;
}

void CameraRig2D::SetFollowSmoothness(float seconds) {
    followSmoothness_ = NonNegative(seconds);
}

void CameraRig2D::SetZoomSmoothness(float seconds) {
    zoomSmoothness_ = NonNegative(seconds);
}

void CameraRig2D::SetZoomInMax(float amount) {
    if (!RefuseUnlessPositive(amount, "zoomInMax"))
        zoomInMax_ = amount;
}

void CameraRig2D::SetZoomOutMax(float amount) {
    if (!RefuseUnlessPositive(amount, "zoomOutMax"))
        zoomOutMax_ = amount;
}

void CameraRig2D::SetMaxZoomSpeed(float unitsPerSecond) {
    // Zero is let through before the check, as it has a meaning of its own in ZoomSizeForSpeed.
    if (unitsPerSecond == 0.0f || !RefuseUnlessPositive(unitsPerSecond, "maxZoomSpeed"))
        maxZoomSpeed_ = unitsPerSecond;
}

void CameraRig2D::SetBaseSize(float size) {
    if (!RefuseUnlessPositive(size, "baseSize"))
        baseSize_ = size;
}

float CameraRig2D::ZoomSizeForSpeed(float unitsPerSecond) const {
    const float speed = NonNegative(unitsPerSecond);
    // A maximum speed of 0 would divide by zero, so it becomes a switch: 0 at rest, 1 for any
    // motion. With base size 5, zoom limits 1.2 and 1.5 and maximum speed 20, a speed of 10 gives
    // s = 0.5 and a size halfway between 4.17 and 7.5, about 5.83.
    const float s =
        maxZoomSpeed_ > 0.0f ? std::clamp(speed / maxZoomSpeed_, 0.0f, 1.0f) : (speed > 0.0f ? 1.0f : 0.0f);
    const float still = baseSize_ / zoomInMax_;
    const float fast = baseSize_ * zoomOutMax_;
    // Weighted so that both limits come out exactly.
    return still * (1.0f - s) + fast * s;
}

// --- follow -------------------------------------------------------------------------------------

void CameraRig2D::DropGoneTargets() {
    std::erase_if(targets_, [](const std::unique_ptr<CameraTarget2D>& t) {
        const Transform* followed = t->targetTransform();
        // An object whose destruction has been requested counts as gone already, although its
        // transform can still be reached.
        if (!followed || followed->gameObject().destroyRequested())
            return true;
        return t->removing_ && !t->transitioning();
    });
}

bool CameraRig2D::Focus(glm::vec2& focus, glm::bvec2& defined) const {
    glm::vec2 weighted(0.0f);
    glm::vec2 weights(0.0f);
    for (const auto& target : targets_) {
        const Transform* followed = target->targetTransform();
        if (!followed)
            continue;
        const glm::vec2 position(followed->position());
        const glm::vec2 point = position + target->offset();
        const glm::vec2 w(target->horizontalInfluence(), target->verticalInfluence());
        // The axes are weighted separately: targets at x = 0 and x = 10 with horizontal influences
        // 1 and 3 give 30 / 4 = 7.5, whatever their vertical influences are.
        weighted += w * point;
        weights += w;
    }
    // An axis without weight has no focus; its 0 is only a filler, and callers must check the flag
    // before using it.
    defined = glm::bvec2(weights.x > 0.0f, weights.y > 0.0f);
    focus = glm::vec2(defined.x ? weighted.x / weights.x : 0.0f, defined.y ? weighted.y / weights.y : 0.0f);
    return defined.x || defined.y;
}

Camera* CameraRig2D::FindCamera() {
    Camera* camera = camera_.Get(gameObject());
    // The lookup is repeated on each call, but the warning is given once per rig rather than every
    // frame.
    if (!camera && !warnedNoCamera_) {
        warnedNoCamera_ = true;
        Log::Warning("CameraRig2D on '" + gameObject().name() + "' has no Camera; zoom is off");
    }
    return camera;
}

void CameraRig2D::EnsureBaseSize(Camera* camera) {
    // Taken only while unset. Once the rig has written a zoomed size to the camera, reading it
    // back as the base would compound the zoom.
    if (baseSize_ <= 0.0f && camera)
        baseSize_ = camera->orthographicSize();
}

void CameraRig2D::CenterOnTargets() {
    DropGoneTargets();
    Camera* camera = FindCamera();
    EnsureBaseSize(camera);
    glm::vec2 focus;
    glm::bvec2 defined;
    if (!Focus(focus, defined))
        return;
    // Set only once a focus exists, so a call without usable targets leaves the first jump still
    // to come.
    centered_ = true;
    glm::vec3 position = transform().position();
    if (defined.x)
        position.x = focus.x;
    if (defined.y)
        position.y = focus.y;
    transform().SetPosition(position);
    // Uses the speed from the last late update; nothing is measured here.
    if (camera && baseSize_ > 0.0f)
        camera->SetOrthographicSize(ZoomSizeForSpeed(speed_));
}

void CameraRig2D::OnLateUpdate() {
    const float dt = time().deltaTime();
    // One pass over the entries: drop what is gone, advance the rest, drop what finished fading out,
    // then measure the speed and weigh the focus over those kept. Each sum runs over the kept
    // entries in their order, as separate passes would, so the floats come out the same.
    glm::vec2 speedWeighted(0.0f);
    glm::vec2 speedWeights(0.0f);
    glm::vec2 focusWeighted(0.0f);
    glm::vec2 focusWeights(0.0f);
    std::size_t kept = 0;
    for (std::size_t i = 0; i < targets_.size(); ++i) {
        CameraTarget2D& target = *targets_[i];
        const Transform* followed = target.targetTransform();
        if (!followed || followed->gameObject().destroyRequested())
            continue;
        if (target.removing_ && !target.transitioning())
            continue;
        target.Advance(dt);
        // Checked again because the advance may just have ended the fade; the entry then goes in
        // this frame, without adding to the sums.
        if (target.removing_ && !target.transitioning())
            continue;

        const glm::vec2 position(followed->position());
        const glm::vec2 w(target.horizontalInfluence(), target.verticalInfluence());
        // A target seen for the first time has no earlier position to measure from. Its weight is
        // left out as well, so it does not pull the average speed toward 0.
        if (dt > 0.0f && target.hasLastPosition_) {
            const glm::vec2 velocity = (position - target.lastPosition_) / dt;
            speedWeighted += w * velocity;
            speedWeights += w;
        }
        // Stored even when time is frozen, so a move made during a pause does not show up as a
        // burst of speed afterwards.
        target.lastPosition_ = position;
        target.hasLastPosition_ = true;
        const glm::vec2 point = position + target.offset();
        focusWeighted += w * point;
        focusWeights += w;

        // Closes the gaps left by skipped entries while keeping the order; an entry already in its
        // place is not moved onto itself.
        if (kept != i)
            targets_[kept] = std::move(targets_[i]);
        ++kept;
    }
    // Cuts off the tail, which holds only moved-out pointers and entries that were skipped.
    targets_.resize(kept);
    // A frame of frozen time measures nothing; the last speed stands.
    if (dt > 0.0f) {
        // Averages velocities, not speeds, so targets moving apart cancel out: 4 and −4 along x
        // with equal influences measure 0.
        const glm::vec2 velocity(speedWeights.x > 0.0f ? speedWeighted.x / speedWeights.x : 0.0f,
                                 speedWeights.y > 0.0f ? speedWeighted.y / speedWeights.y : 0.0f);
        speed_ = glm::length(velocity);
    }

    const glm::bvec2 defined(focusWeights.x > 0.0f, focusWeights.y > 0.0f);
    // Without a focus on either axis both the position and the zoom stay as they are.
    if (!defined.x && !defined.y)
        return;
    const glm::vec2 focus(defined.x ? focusWeighted.x / focusWeights.x : 0.0f,
                          defined.y ? focusWeighted.y / focusWeights.y : 0.0f);
    // Placed after the pass so that the jump picks its size from the speed just measured.
    if (centerOnStart_ && !centered_) {
        CenterOnTargets();
        return;
    }
    // Also set when the jump is switched off, so switching it on later does not make a rig that is
    // already following jump.
    centered_ = true;

    // Position and zoom have a cache each; sharing one would make their differing time constants
    // evict each other every frame.
    const float follow = followFraction_.Get(dt, followSmoothness_);
    Transform& own = transform();
    const glm::vec3 current = own.position();
    glm::vec3 position = current;
    if (defined.x)
        position.x = Approach(position.x, focus.x, follow);
    if (defined.y)
        position.y = Approach(position.y, focus.y, follow);
    // At the scene root the position is stored as given: the same bits leave nothing to change, and
    // the camera's subtree keeps its poses. Under a parent the stored local position is worked out
    // from the parent, so it is always written.
    if (own.parent() || !SameBits(position, current))
        own.SetPosition(position);

    Camera* camera = FindCamera();
    EnsureBaseSize(camera);
    if (!camera || baseSize_ <= 0.0f)
        return;
    // Starts from the camera's current size, so a size set from elsewhere is eased away rather
    // than overwritten at once, unless the smoothness is 0.
    const float size =
        Approach(camera->orthographicSize(), ZoomSizeForSpeed(speed_), zoomFraction_.Get(dt, zoomSmoothness_));
    camera->SetOrthographicSize(size);
}

}  // namespace Tamberlo::Engine
