#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectOffset.h"
#include "engine/ui/TextAnchor.h"

namespace Tamberlo::Engine {

class RectTransform;
class Transform;

/// Stacks the active children top to bottom inside the object's rect, inside its padding, with
/// spacing between them. Each child keeps its own height (and its width unless
/// childControlWidth); the children are anchored to the parent's top-left, and childAlignment
/// places the stack and each child in the padded area. Applied after OnUpdate in every frame in
/// which something the layout reads has changed since the last layout (a setting, the group's
/// rect, the list of children, a child's active flag or any rect field of a child), and at once by
/// ApplyLayout. Changes elsewhere in the hierarchy leave it alone.
class VerticalLayoutGroup : public Behaviour {
public:
    /// Lays the children out when something they depend on has changed.
    void OnLateUpdate() override;

    /// Gap between neighbouring children, canvas units.
    float spacing() const { return spacing_; }
    void SetSpacing(float spacing) {
        spacing_ = spacing;
        settingsChanged_ = true;
    }
    /// Margins inside the rect, canvas units.
    RectOffset padding() const { return padding_; }
    void SetPadding(RectOffset padding) {
        padding_ = padding;
        settingsChanged_ = true;
    }
    /// Where the stack sits in the padded area, and each child across it.
    TextAnchor childAlignment() const { return childAlignment_; }
    void SetChildAlignment(TextAnchor alignment) {
        childAlignment_ = alignment;
        settingsChanged_ = true;
    }
    /// True: every child is given the padded width.
    bool childControlWidth() const { return childControlWidth_; }
    void SetChildControlWidth(bool control) {
        childControlWidth_ = control;
        settingsChanged_ = true;
    }

    /// Places the children now.
    void ApplyLayout();
    /// Layout passes run so far (by OnLateUpdate or ApplyLayout).
    std::uint64_t layoutPasses() const { return layoutPasses_; }

private:
    /// One child as the last layout left it.
    struct Placed {
        const Transform* transform;
        Ref<RectTransform> rect;  ///< empty when the child had no rect transform
        bool active;
        glm::vec2 anchorMin;
        glm::vec2 anchorMax;
        glm::vec2 pivot;
        glm::vec2 sizeDelta;
        glm::vec2 anchoredPosition;
        glm::vec2 size;  ///< the child's rect size
        std::uint64_t componentsVersion;  ///< the child object's componentsVersion() then
        bool hasCanvas;  ///< a canvas on the child, which may make its rect the whole canvas
    };
    /// True when a layout now could place something differently from the last one.
    bool NeedsLayout() const;
    /// True when a child is as the last layout left it; only asked once the group's rect is the one
    /// laid out in, so a child whose rect fields and components are as placed has its placed size.
    static bool SameAsPlaced(const Placed& placed, const Transform& child);
    void RecordPlacement();

    float spacing_ = 0.0f;
    RectOffset padding_;
    TextAnchor childAlignment_ = TextAnchor::UpperLeft;
    bool childControlWidth_ = false;
    std::vector<RectTransform*> children_;
    std::vector<glm::vec2> sizes_;
    std::uint64_t checkedAt_ = 0;  ///< the runtime's hierarchy version when the inputs were last compared
    bool settingsChanged_ = true;
    Ref<RectTransform> ownRect_;
    Rect laidOutRect_;
    std::vector<Placed> placed_;
    std::uint64_t layoutPasses_ = 0;
};

}  // namespace Tamberlo::Engine
