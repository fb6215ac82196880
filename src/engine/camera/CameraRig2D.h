#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/camera/CameraTarget2D.h"
#include "engine/core/Behaviour.h"
#include "engine/core/CachedComponent.h"

namespace Tamberlo::Engine {

class Camera;
class Transform;

/// Keeps the camera of its object (tagged "MainCamera") on a weighted set of targets and zooms out
/// as they speed up. Runs in OnLateUpdate, with game time.
///
/// Follow: the focus x is Σ hᵢ·(xᵢ + offsetᵢ.x) ÷ Σ hᵢ over the targets' world positions and
/// horizontal influences hᵢ (y likewise with the vertical influences); an axis whose influences sum
/// to 0 is left where it is. The camera's world x and y move toward the focus by the fraction
/// 1 − e^(−Δt ÷ followSmoothness) each frame, so the path does not depend on the frame rate
/// (followSmoothness 0 follows exactly); its z is never changed.
///
/// Zoom: v is the influence-weighted average of the targets' velocities (world units per second,
/// measured from their movement since the previous frame; offsets do not count) and
/// s = clamp(|v| ÷ maxZoomSpeed, 0, 1). The wanted orthographic size is
///     baseSize ÷ zoomInMax + s × (baseSize × zoomOutMax − baseSize ÷ zoomInMax),
/// that is baseSize ÷ zoomInMax standing still and baseSize × zoomOutMax at or above maxZoomSpeed.
/// The camera's size moves toward it by 1 − e^(−Δt ÷ zoomSmoothness) each frame.
///
/// Targets whose object was destroyed are dropped silently.
class CameraRig2D : public Behaviour {
public:
    /// Follows transform's object, its influences rising from 0 to the given ones over durationSeconds,
    /// with an offset in world units. A transform that is already a target keeps its entry, which
    /// takes the new offset and moves to the new influences.
    CameraTarget2D& AddCameraTarget(Transform& transform, float horizontalInfluence = 1.0f,
                                    float verticalInfluence = 1.0f, float durationSeconds = 0.0f,
                                    glm::vec2 offset = glm::vec2(0.0f));
    /// Stops following transform: its influences fall to 0 over durationSeconds, then the entry is
    /// dropped (at once for 0). Unknown transforms are ignored.
    void RemoveCameraTarget(Transform& transform, float durationSeconds = 0.0f);
    /// The entry of transform, null when it is not (or no longer) a target.
    CameraTarget2D* GetCameraTarget(const Transform& transform) const;
    /// Moves a target's influences to new values over durationSeconds; false when it is not a target.
    bool AdjustCameraTargetInfluence(Transform& transform, float horizontalInfluence, float verticalInfluence,
                                     float durationSeconds = 0.0f);
    /// Number of entries (destroyed targets are dropped at the next follow).
    int cameraTargetCount() const { return static_cast<int>(targets_.size()); }

    /// Puts the camera on the focus and its size on the wanted size at once.
    void CenterOnTargets();

    /// Time constant of the follow, in seconds (0: exact follow; negative or non-finite taken as 0).
    float followSmoothness() const { return followSmoothness_; }
    void SetFollowSmoothness(float seconds);
    /// Time constant of the zoom, in seconds (0: the size jumps; negative or non-finite taken as 0).
    float zoomSmoothness() const { return zoomSmoothness_; }
    void SetZoomSmoothness(float seconds);
    /// Maximum zoom-in amount: the size standing still is baseSize ÷ this. Values that are not
    /// positive and finite are refused with a warning.
    float zoomInMax() const { return zoomInMax_; }
    void SetZoomInMax(float amount);
    /// Maximum zoom-out amount: the size at maxZoomSpeed is baseSize × this. Values that are not
    /// positive and finite are refused with a warning.
    float zoomOutMax() const { return zoomOutMax_; }
    void SetZoomOutMax(float amount);
    /// Speed at which the zoom-out is complete, in world units per second (0: any motion zooms out
    /// fully). Negative or non-finite values are refused with a warning.
    float maxZoomSpeed() const { return maxZoomSpeed_; }
    void SetMaxZoomSpeed(float unitsPerSecond);
    /// Orthographic size the zoom is relative to, in world units (half the visible height). Until it
    /// is set, the camera's own size when the rig first follows. Values that are not positive and
    /// finite are refused with a warning.
    float baseSize() const { return baseSize_; }
    void SetBaseSize(float size);
    /// When true (the default), the first follow with a target jumps there (CenterOnTargets) instead
    /// of gliding from wherever the camera stood.
    bool centerOnStart() const { return centerOnStart_; }
    void SetCenterOnStart(bool center) { centerOnStart_ = center; }

    /// The targets' weighted speed measured at the last follow, in world units per second.
    float measuredSpeed() const { return speed_; }
    /// The wanted orthographic size at a speed in world units per second (the formula above).
    float ZoomSizeForSpeed(float unitsPerSecond) const;

    /// Follows and zooms.
    void OnLateUpdate() override;

private:
    /// 1 − e^(−Δt ÷ timeConstant) for the last pair asked, worked out again only when either changes:
    /// the step and the smoothness stay the same from frame to frame.
    class ApproachCache {
    public:
        /// The fraction, exactly as the formula gives it for these bits.
        float Get(float deltaSeconds, float timeConstant);

    private:
        std::uint32_t deltaBits_ = 0;
        std::uint32_t constantBits_ = 0;
        float fraction_ = 0.0f;
        bool valid_ = false;
    };

    void DropGoneTargets();
    /// The weighted focus of the targets, world units.
    bool Focus(glm::vec2& focus, glm::bvec2& defined) const;
    Camera* FindCamera();
    void EnsureBaseSize(Camera* camera);
    bool RefuseUnlessPositive(float value, const char* name) const;

    std::vector<std::unique_ptr<CameraTarget2D>> targets_;
    float followSmoothness_ = 0.15f;
    float zoomSmoothness_ = 0.5f;
    float zoomInMax_ = 1.2f;
    float zoomOutMax_ = 1.5f;
    float maxZoomSpeed_ = 20.0f;
    float baseSize_ = 0.0f;
    bool centerOnStart_ = true;
    bool centered_ = false;
    CachedComponent<Camera> camera_;
    bool warnedNoCamera_ = false;
    float speed_ = 0.0f;
    ApproachCache followFraction_;
    ApproachCache zoomFraction_;
};

}  // namespace Tamberlo::Engine
