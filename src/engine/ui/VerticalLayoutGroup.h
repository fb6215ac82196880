#pragma once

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
/// places the stack and each child in the padded area. Applied every frame after OnUpdate, and at
/// once by ApplyLayout.
class VerticalLayoutGroup : public Behaviour {
public:
    /// Lays the children out each frame.
    void OnLateUpdate() override { ApplyLayout(); }

    /// Gap between neighbouring children, canvas units.
    float spacing() const { return spacing_; }
    void SetSpacing(float spacing) { spacing_ = spacing; }
    /// Margins inside the rect, canvas units.
    RectOffset padding() const { return padding_; }
    void SetPadding(RectOffset padding) { padding_ = padding; }
    /// Where the stack sits in the padded area, and each child across it.
    TextAnchor childAlignment() const { return childAlignment_; }
    void SetChildAlignment(TextAnchor alignment) { childAlignment_ = alignment; }
    /// True: every child is given the padded width.
    bool childControlWidth() const { return childControlWidth_; }
    void SetChildControlWidth(bool control) { childControlWidth_ = control; }

    /// Places the children now.
    void ApplyLayout();

private:
    float spacing_ = 0.0f;
    RectOffset padding_;
    TextAnchor childAlignment_ = TextAnchor::UpperLeft;
    bool childControlWidth_ = false;
    std::vector<RectTransform*> children_;
    std::vector<glm::vec2> sizes_;
};

}  // namespace Tamberlo::Engine
