#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/IPointerHandler.h"

namespace Tamberlo::Engine {

class RectTransform;

/// A horizontal scroll view that centres one element at a time. The elements are the active
/// children of the content rect, wherever they are laid out; the view moves the content sideways.
/// A drag (from the view or any element in it) moves the content with the pointer; on release the
/// content carries on with the drag's speed, slowing by decelerationRate, and the element nearest
/// to the view's centre at the point where that glide would stop is snapped to the centre. All
/// motion runs on real time, so the view works while the game is paused. Clips what it draws and
/// what can be touched to its own rect unless clipsContent is off.
class SnapScrollView : public Behaviour, public IPointerHandler {
public:
    /// Called with the element index each time the content comes to rest on an element.
    std::vector<std::function<void(int)>> onSnapped;

    /// The rect moved sideways; its active children are the elements.
    RectTransform* content() const { return content_.get(); }
    void SetContent(RectTransform* content) { content_ = content; }
    /// Limits drawing and touches of the content to the view's rect.
    bool clipsContent() const { return clipsContent_; }
    void SetClipsContent(bool clips) { clipsContent_ = clips; }
    /// The content glides on after a release.
    bool inertia() const { return inertia_; }
    void SetInertia(bool inertia) { inertia_ = inertia; }
    /// Fraction of its speed the glide keeps after one second, within 0.001..0.999.
    float decelerationRate() const { return decelerationRate_; }
    void SetDecelerationRate(float rate);
    /// How fast a snap closes in: the remaining distance shrinks by e^-snapSpeed each second (> 0).
    float snapSpeed() const { return snapSpeed_; }
    void SetSnapSpeed(float speed);

    /// The element that is centred or being snapped to.
    int selectedIndex() const { return selectedIndex_; }
    /// Makes an element the selected one: immediate jumps there, otherwise the content snaps there.
    /// A jump may be asked for at creation, before the elements exist or have their final layout:
    /// it is made again after each frame's layout until the elements stay put. An index outside the
    /// elements is clamped into them with a warning. onSnapped is called when the content is at
    /// rest on the element.
    void SetSelectedIndex(int index, bool immediate = false);

    /// Active children of the content.
    int elementCount() const;
    /// The content's anchored x that centres an element in the view, canvas units of the
    /// content's parent.
    float ContentPositionFor(int index) const;
    /// The element whose centring position is nearest to a content x (the lower index on a tie);
    /// -1 when there are no elements.
    int NearestIndex(float contentX) const;
    /// The content's anchored x now.
    float contentPosition() const;
    /// A drag is in progress.
    bool isDragging() const { return dragging_; }
    /// A snap is under way.
    bool isSnapping() const { return snapping_; }
    /// Speed of the last drag, canvas units per second (positive to the right).
    float velocity() const { return velocity_; }

    /// Drags, from the view and every element in it.
    bool HandlesPointerEvent(PointerEventType type) const override;
    /// Stops a running snap or glide: the finger holds the content.
    void OnBeginDrag(const PointerEventData& data) override;
    /// Moves the content with the pointer and measures its speed.
    void OnDrag(const PointerEventData& data) override;
    /// Picks the element where the glide would stop and snaps to it.
    void OnEndDrag(const PointerEventData& data) override;
    /// Runs a pending jump or the snap, after layout groups have placed the elements.
    void OnLateUpdate() override;
    /// A drag cut short by hiding the view snaps when the view is shown again.
    void OnDisable() override;

private:
    void SetContentPosition(float x);
    float ContentParentScale() const;
    void Notify(int index);
    int ClampIndex(int index) const;

    Ref<RectTransform> content_;
    bool clipsContent_ = true;
    bool inertia_ = true;
    float decelerationRate_ = 0.135f;
    float snapSpeed_ = 12.0f;
    int selectedIndex_ = 0;
    bool dragging_ = false;
    bool snapping_ = false;
    bool jumpPending_ = false;
    float velocity_ = 0.0f;
    std::int64_t lastDragFrame_ = -1;
};

}  // namespace Tamberlo::Engine
