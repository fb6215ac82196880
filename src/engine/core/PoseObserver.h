#pragma once

namespace Tamberlo::Engine {

class Transform;

/// Something told when the world pose of one transform it watches goes out of date: that transform
/// or one of its ancestors moved, turned, scaled or changed parent. Lets a reader that follows a
/// few transforms among thousands visit only those that moved instead of polling every one.
/// The call comes once per change from an up-to-date pose to an out-of-date one (further moves
/// before the pose is read again are not reported), from inside the moving call: it must neither
/// change the hierarchy nor read poses.
class PoseObserver {
public:
    virtual ~PoseObserver();
    /// The watched transform's world pose is out of date.
    virtual void OnPoseInvalidated(Transform& transform) = 0;
    /// The transform watched, null when none.
    Transform* watched() const { return watched_; }

protected:
    PoseObserver() = default;
    PoseObserver(const PoseObserver&) = delete;
    PoseObserver& operator=(const PoseObserver&) = delete;

private:
    friend class Transform;
    Transform* watched_ = nullptr;
    PoseObserver* nextObserver_ = nullptr;  // the next observer of the same transform
};

}  // namespace Tamberlo::Engine
