#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectAxis.h"

namespace Tamberlo::Engine {

class Canvas;
class GameObject;
class Transform;

/// The rectangle of an interface element, laid out inside its parent's rectangle. Anchors are
/// fractions of the parent rect ((0, 0) bottom-left, (1, 1) top-right); the pivot is a fraction of
/// this rect. With both anchors at one point, anchoredPosition is the pivot's offset from that
/// point and sizeDelta the size; with stretched anchors the size is the anchored span plus
/// sizeDelta. All lengths are canvas units, y up.
///
/// The object's Transform adds to that layout: its local position is an extra offset of the pivot
/// (so animations of position move the element from its laid-out place), and its local rotation
/// about Z and its local scale turn and scale the element about its pivot. The rect of an object
/// carrying a root Canvas is the whole canvas, whatever its own fields say.
class RectTransform : public Component {
public:
    /// The object's rect transform, added when it has none.
    static RectTransform& Of(GameObject& object);

    /// Lower-left anchor, fraction of the parent rect.
    glm::vec2 anchorMin() const { return anchorMin_; }
    void SetAnchorMin(glm::vec2 anchor);
    /// Upper-right anchor, fraction of the parent rect.
    glm::vec2 anchorMax() const { return anchorMax_; }
    void SetAnchorMax(glm::vec2 anchor);
    /// The point turned and scaled about, and placed by anchoredPosition: fraction of this rect.
    glm::vec2 pivot() const { return pivot_; }
    void SetPivot(glm::vec2 pivot);
    /// The pivot's offset from the anchor reference point, canvas units.
    glm::vec2 anchoredPosition() const { return anchoredPosition_; }
    void SetAnchoredPosition(glm::vec2 position);
    /// Size beyond the span between the anchors, canvas units.
    glm::vec2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(glm::vec2 size);
    /// Lower-left corner's offset from the lower-left anchor, canvas units.
    glm::vec2 offsetMin() const { return anchoredPosition_ - sizeDelta_ * pivot_; }
    /// Moves the lower-left corner, keeping the upper-right one.
    void SetOffsetMin(glm::vec2 offset);
    /// Upper-right corner's offset from the upper-right anchor, canvas units.
    glm::vec2 offsetMax() const { return anchoredPosition_ + sizeDelta_ * (glm::vec2(1.0f) - pivot_); }
    /// Moves the upper-right corner, keeping the lower-left one.
    void SetOffsetMax(glm::vec2 offset);
    /// Sets both anchors to one point.
    void SetAnchors(glm::vec2 anchor);
    /// Anchors at (0, 0) and (1, 1) with zero offsets: the element covers its parent.
    void Stretch();

    /// The rect in the element's own space (origin at the pivot), canvas units. Kept until the
    /// runtime's hierarchy version changes (which every rect field, canvas size and hierarchy
    /// change does).
    Rect rect() const;
    /// The parent's rect in the parent's own space; the whole canvas for a root canvas' children,
    /// an empty rect at the origin when the parent has no rect transform.
    Rect parentRect() const;
    /// Where the pivot sits in the parent's own space, canvas units (Transform offset included).
    glm::vec2 localPivotPosition() const;
    /// Element space to canvas space (canvas units, origin bottom-left, y up).
    glm::mat4 localToCanvasMatrix() const;
    /// The four corners in canvas space: bottom-left, top-left, top-right, bottom-right.
    std::array<glm::vec2, 4> GetWorldCorners() const;
    /// A canvas-space point in the element's own space.
    glm::vec2 CanvasToLocal(glm::vec2 canvasPoint) const;
    /// True when a canvas-space point lies inside the rect.
    bool ContainsCanvasPoint(glm::vec2 canvasPoint) const;

    /// Makes the rect size long along an axis, keeping the anchors (sizeDelta absorbs the change).
    void SetSizeWithCurrentAnchors(RectAxis axis, float size);

    /// The nearest live canvas on this object or above it, null when none.
    Canvas* canvas() const;

private:
    /// What the rect hangs on: the parent's rect transform and the root canvas on this object.
    struct Links {
        const RectTransform* parent = nullptr;
        const Canvas* rootCanvas = nullptr;
    };
    /// The links, checked again once the hierarchy version moves: most moves (objects spawned or
    /// shown elsewhere) leave the parent and the object's own components as they were, and then
    /// only a canvas on the object itself needs its ancestors looked at again.
    const Links& links() const;
    /// True when the parent transform and its rect transform are those the link was found with.
    bool SameParent() const;
    /// True when the object's components are those the canvas link was found among.
    bool SameComponents() const;
    void FindParent() const;
    void FindCanvas() const;
    /// Sets a field and tells the runtime when the value changed.
    void Assign(glm::vec2& field, glm::vec2 value);

    mutable Links links_;
    mutable std::uint64_t linksVersion_ = 0;
    mutable const Transform* linkedParent_ = nullptr;
    mutable Ref<const RectTransform> linkedParentRect_;
    mutable std::uint64_t linkedComponentsVersion_ = 0;  ///< the object's componentsVersion() then
    mutable const Canvas* ownCanvas_ = nullptr;
    mutable Rect rect_;
    mutable std::uint64_t rectVersion_ = 0;
    glm::vec2 anchorMin_{0.5f};
    glm::vec2 anchorMax_{0.5f};
    glm::vec2 pivot_{0.5f};
    glm::vec2 anchoredPosition_{0.0f};
    glm::vec2 sizeDelta_{100.0f};
};

}  // namespace Tamberlo::Engine
