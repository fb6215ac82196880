#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/ui/RectOffset.h"
#include "engine/ui/TextAnchor.h"

namespace Tamberlo::Engine {

class RectTransform;

/// Stacks the active children top to bottom inside the object's rect, inside its padding, with
/// spacing between them. Each child keeps its own height (and its width unless
/// childControlWidth); the children are anchored to the parent's top-left, and childAlignment
/// places the stack and each child in the padded area. Applied after OnUpdate in every frame in
/// which a setting, a rect or the hierarchy has changed since the last layout, and at once by
/// ApplyLayout.
class VerticalLayoutGroup : public Behaviour {
public:
    /// Lays the children out when something they depend on has changed.
    void OnLateUpdate() override;

    /// Gap between neighbouring children, canvas units.
    float spacing() const { return spacing_; }
    void SetSpacing(float spacing) {
        spacing_ = spacing;
        laidOutAt_ = 0;
    }
    /// Margins inside the rect, canvas units.
    RectOffset padding() const { return padding_; }
    void SetPadding(RectOffset padding) {
        padding_ = padding;
        laidOutAt_ = 0;
    }
    /// Where the stack sits in the padded area, and each child across it.
    TextAnchor childAlignment() const { return childAlignment_; }
    void SetChildAlignment(TextAnchor alignment) {
        childAlignment_ = alignment;
        laidOutAt_ = 0;
    }
    /// True: every child is given the padded width.
    bool childControlWidth() const { return childControlWidth_; }
    void SetChildControlWidth(bool control) {
        childControlWidth_ = control;
        laidOutAt_ = 0;
    }

    /// Places the children now.
    void ApplyLayout();

private:
    float spacing_ = 0.0f;
    RectOffset padding_;
    TextAnchor childAlignment_ = TextAnchor::UpperLeft;
    bool childControlWidth_ = false;
    std::vector<RectTransform*> children_;
    std::vector<glm::vec2> sizes_;
    std::uint64_t laidOutAt_ = 0;  ///< the runtime's hierarchy version after the last layout
};

}  // namespace Tamberlo::Engine
