/*
 * Stacks the active children that have rect transforms from top to bottom inside the group's
 * padded rect. OnLateUpdate filters the work twice: an unchanged hierarchy version ends it at
 * once, then NeedsLayout compares the children with the placed_ records of the last pass. Only a
 * difference or a changed setting leads to ApplyLayout, which measures, places and then records.
 */
#include "engine/ui/VerticalLayoutGroup.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Tamberlo::Engine {

void VerticalLayoutGroup::OnLateUpdate() {
    const std::uint64_t version = runtime().hierarchyVersion();
    if (checkedAt_ == version && !settingsChanged_)
        return;
    // Stored even if no layout follows, so the comparison is not repeated until the version moves
    // again.
    checkedAt_ = version;
    if (NeedsLayout())
        ApplyLayout();
}

bool VerticalLayoutGroup::SameAsPlaced(const Placed& placed, const Transform& child) {
    if (placed.transform != &child || placed.active != child.gameObject().activeSelf())
        return false;
    // Layout skips inactive children, so changes to their fields do not matter until they are
    // shown.
    if (!placed.active)
        return true;
    const RectTransform* rect = placed.rect.get();
    // A child without a rect transform may have been given one.
    if (!rect || rect->destroyRequested())
        return false;
    // The comparison is exact: a child moved or resized from outside by any amount is placed
    // again.
    if (!(rect->anchorMin() == placed.anchorMin && rect->anchorMax() == placed.anchorMax &&
          rect->pivot() == placed.pivot && rect->sizeDelta() == placed.sizeDelta &&
          rect->anchoredPosition() == placed.anchoredPosition))
        return false;
    // Called once the group's rect is known to be the one laid out in: the child's size follows
    // from it and the fields above, unless a canvas on the child may span the whole screen instead.
    if (!placed.hasCanvas && child.gameObject().componentsVersion() == placed.componentsVersion)
        return true;
    return rect->rect().size() == placed.size;
}

bool VerticalLayoutGroup::NeedsLayout() const {
    if (settingsChanged_)
        return true;
    const RectTransform* own = ownRect_.get();
    // A group without a rect transform counts as needing layout, so one added later is picked up.
    if (!own || own->destroyRequested() || !(own->rect() == laidOutRect_))
        return true;
    std::size_t i = 0;
    for (const Transform* child : transform().children()) {
        // Both lists are walked in step, so a reordered child shows up as a mismatch. The size
        // test comes first to catch an added child before placed_ is indexed past its end; the
        // final comparison catches removed ones.
        if (i == placed_.size() || !SameAsPlaced(placed_[i], *child))
            return true;
        ++i;
    }
    return i != placed_.size();
}

void VerticalLayoutGroup::RecordPlacement() {
    placed_.clear();
    for (const Transform* child : transform().children()) {
        GameObject& object = child->gameObject();
        // Inactive children and those without a rect transform get a record too, which keeps
        // placed_ aligned with the child list.
        Placed placed{child, nullptr, object.activeSelf(), {}, {}, {}, {}, {}, {}, 0, false};
        if (placed.active) {
            if (RectTransform* rect = object.GetComponent<RectTransform>()) {
                placed.rect = rect;
                placed.anchorMin = rect->anchorMin();
                placed.anchorMax = rect->anchorMax();
                placed.pivot = rect->pivot();
                placed.sizeDelta = rect->sizeDelta();
                placed.anchoredPosition = rect->anchoredPosition();
                placed.size = rect->rect().size();
                placed.componentsVersion = object.componentsVersion();
                placed.hasCanvas = object.GetComponent<Canvas>() != nullptr;
            }
        }
        placed_.push_back(std::move(placed));
    }
}

void VerticalLayoutGroup::ApplyLayout() {
    ++layoutPasses_;
    settingsChanged_ = false;
    RectTransform* own = gameObject().GetComponent<RectTransform>();
    ownRect_ = own;
    if (!own) {
        placed_.clear();
        checkedAt_ = runtime().hierarchyVersion();
        return;
    }
    const Rect area = own->rect();
    const float innerWidth = area.width - padding_.left - padding_.right;
    const float innerHeight = area.height - padding_.top - padding_.bottom;

    // Members, not locals: a layout that runs often should not allocate once warmed up.
    std::vector<RectTransform*>& children = children_;
    children.clear();
    for (const Transform* child : transform().children()) {
        GameObject& object = child->gameObject();
        if (!object.activeSelf())
            continue;
        if (auto* rt = object.GetComponent<RectTransform>())
            children.push_back(rt);
    }
    std::vector<glm::vec2>& sizes = sizes_;
    sizes.clear();
    float total = 0.0f;
    for (RectTransform* child : children) {
        // Read from the computed rect, not sizeDelta, because a child may still have stretched
        // anchors. All sizes are taken before any child is moved, as the total decides where the
        // stack starts.
        glm::vec2 size = child->rect().size();
        if (childControlWidth_)
            size.x = innerWidth;
        sizes.push_back(size);
        total += size.y;
    }
    if (!children.empty())
        total += spacing_ * static_cast<float>(children.size() - 1);

    // Relies on the enumeration running in rows of three. MiddleRight is 5: 5 % 3 = 2 gives across
    // 1, and 5 / 3 = 1 gives down 0.5.
    const int index = static_cast<int>(childAlignment_);
    const float across = 0.5f * static_cast<float>(index % 3);  // 0 left, 0.5 centre, 1 right
    const float down = 0.5f * static_cast<float>(index / 3);    // 0 upper, 0.5 middle, 1 lower
    // Distances from the rect's top-left corner, y measured downwards.
    float y = padding_.top + (innerHeight - total) * down;
    // With an inner height of 300, no padding, two children 50 high and spacing 10, the total is
    // 110. Middle alignment starts at 95 and the second child at 155.
    for (std::size_t i = 0; i < children.size(); ++i) {
        RectTransform& child = *children[i];
        const glm::vec2 size = sizes[i];
        const float x = padding_.left + (innerWidth - size.x) * across;
        const glm::vec2 pivot = child.pivot();
        // Both anchors go to the parent's top-left corner, which makes sizeDelta the full size and
        // the position a plain offset from that corner.
        child.SetAnchors({0.0f, 1.0f});
        child.SetSizeDelta(size);
        // Converts the child's top-left corner to its pivot and flips y to point up. A 100 x 50
        // child at x 20, y 10 with pivot 0.5 gets (70, -35).
        child.SetAnchoredPosition({x + pivot.x * size.x, -(y + (1.0f - pivot.y) * size.y)});
        y += size.y + spacing_;
    }
    // Read after placing: the children's own changes are part of this layout.
    laidOutRect_ = own->rect();
    RecordPlacement();
    // Read last, because the setters above move the version; an earlier value would make the next
    // OnLateUpdate compare every child for nothing.
    checkedAt_ = runtime().hierarchyVersion();
}

}  // namespace Tamberlo::Engine
