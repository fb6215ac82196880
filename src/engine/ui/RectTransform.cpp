/*
 * Works out an element's rectangle and its matrix to canvas space on demand, by following parent
 * rect transforms upwards until a root canvas or an object whose parent has none. Setters go
 * through Assign, which reports a change to the runtime and so moves its hierarchy version. rect()
 * and links() keep their last result together with the version it was made for, and redo the work
 * only when the two differ. Matrices are not kept, so each call to localToCanvasMatrix() climbs
 * the chain again.
 */
#include "engine/ui/RectTransform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"

namespace Tamberlo::Engine {

// A parent that had no rect transform when linked gives false here, so FindParent looks again each
// time the hierarchy version has moved.
bool RectTransform::SameParent() const {
    const Transform* parent = transform().parent();
    if (parent != linkedParent_)
        return false;
    if (!parent)
        return true;
    // A parent without a rect transform may have been given one since.
    const RectTransform* rect = linkedParentRect_.get();
    return rect && !rect->destroyRequested() && links_.parent == rect;
}

bool RectTransform::SameComponents() const {
    return gameObject().componentsVersion() == linkedComponentsVersion_;
}

void RectTransform::FindParent() const {
    const Transform* parent = transform().parent();
    linkedParent_ = parent;
    links_.parent = parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
    linkedParentRect_ = links_.parent;
}

void RectTransform::FindCanvas() const {
    linkedComponentsVersion_ = gameObject().componentsVersion();
    ownCanvas_ = gameObject().GetComponent<Canvas>();
}

const RectTransform::Links& RectTransform::links() const {
    const std::uint64_t version = gameObject().runtime().hierarchyVersion();
    if (linksVersion_ != version) {
        if (!SameParent())
            FindParent();
        if (!SameComponents())
            FindCanvas();
        // Asked anew for each version even when the components are unchanged, since being a root
        // depends on what lies above the object.
        links_.rootCanvas = ownCanvas_ && ownCanvas_->isRootCanvas() ? ownCanvas_ : nullptr;
        linksVersion_ = version;
    }
    return links_;
}

// Writing an equal value leaves the version alone, so code that sets the same layout every frame
// does not make every rect be worked out again. The comparison is exact; a NaN never equals itself
// and counts as a change each time.
void RectTransform::Assign(glm::vec2& field, glm::vec2 value) {
    if (field == value)
        return;
    field = value;
    gameObject().runtime().MarkHierarchyChanged();
}

void RectTransform::SetAnchorMin(glm::vec2 anchor) {
    Assign(anchorMin_, anchor);
}

void RectTransform::SetAnchorMax(glm::vec2 anchor) {
    Assign(anchorMax_, anchor);
}

void RectTransform::SetPivot(glm::vec2 pivot) {
    Assign(pivot_, pivot);
}

void RectTransform::SetAnchoredPosition(glm::vec2 position) {
    Assign(anchoredPosition_, position);
}

void RectTransform::SetSizeDelta(glm::vec2 size) {
    Assign(sizeDelta_, size);
}

void RectTransform::SetAnchors(glm::vec2 anchor) {
    Assign(anchorMin_, anchor);
    Assign(anchorMax_, anchor);
}

RectTransform& RectTransform::Of(GameObject& object) {
    if (auto* existing = object.GetComponent<RectTransform>())
        return *existing;
    return object.AddComponent<RectTransform>();
}

void RectTransform::SetOffsetMin(glm::vec2 offset) {
    // Taken before either field is written, because offsetMin() reads both. With pivot 0.5, size
    // 100 and position 0 the offset is -50; asking for -30 gives delta 20, size 80 and position
    // 10, and the upper-right offset stays 50.
    const glm::vec2 delta = offset - offsetMin();
    Assign(sizeDelta_, sizeDelta_ - delta);
    Assign(anchoredPosition_, anchoredPosition_ + delta * (glm::vec2(1.0f) - pivot_));
}

void RectTransform::SetOffsetMax(glm::vec2 offset) {
    // The mirror case: the position moves by the pivot's share of the growth. From size 100 at
    // position 0 with pivot 0.5, asking for 70 gives size 120 and position 10, and the lower-left
    // offset stays -50.
    const glm::vec2 delta = offset - offsetMax();
    Assign(sizeDelta_, sizeDelta_ + delta);
    Assign(anchoredPosition_, anchoredPosition_ + delta * pivot_);
}

void RectTransform::Stretch() {
    Assign(anchorMin_, glm::vec2(0.0f));
    Assign(anchorMax_, glm::vec2(1.0f));
    Assign(anchoredPosition_, glm::vec2(0.0f));
    Assign(sizeDelta_, glm::vec2(0.0f));
}

// Asks the parent's rect() in turn, so a stale chain is brought up to date from the top down. Each
// element is worked out at most once per version.
Rect RectTransform::rect() const {
    const std::uint64_t version = gameObject().runtime().hierarchyVersion();
    if (rectVersion_ == version)
        return rect_;
    const Links& linked = links();
    if (const Canvas* root = linked.rootCanvas) {
        const glm::vec2 size = root->size();
        // Centred on the origin whatever the pivot is; localToCanvasMatrix() relies on this when
        // it shifts by half the size.
        rect_ = {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
    } else {
        const Rect parent = linked.parent ? linked.parent->rect() : Rect{};
        // In an 800 x 600 parent, anchors (0, 0) and (1, 1) with sizeDelta (-20, -20) give 780 x
        // 580. Without a parent rect the anchors add nothing and the size is sizeDelta alone.
        const glm::vec2 size = (anchorMax_ - anchorMin_) * parent.size() + sizeDelta_;
        const glm::vec2 min = -pivot_ * size;
        rect_ = {min.x, min.y, size.x, size.y};
    }
    rectVersion_ = version;
    return rect_;
}

Rect RectTransform::parentRect() const {
    if (const RectTransform* parent = links().parent)
        return parent->rect();
    return {};
}

glm::vec2 RectTransform::localPivotPosition() const {
    const Rect parent = parentRect();
    const glm::vec2 anchorLow = parent.min() + anchorMin_ * parent.size();
    const glm::vec2 anchorHigh = parent.min() + anchorMax_ * parent.size();
    // The reference slides between the anchors by the pivot. In a parent spanning x -400 to 400,
    // anchors 0.25 and 0.75 lie at -200 and 200, so pivot 0 refers to -200 and pivot 0.5 to 0.
    const glm::vec2 reference = anchorLow + (anchorHigh - anchorLow) * pivot_;
    const glm::vec3 offset = transform().localPosition();
    return reference + anchoredPosition_ + glm::vec2(offset.x, offset.y);
}

glm::mat4 RectTransform::localToCanvasMatrix() const {
    if (const Canvas* root = links().rootCanvas) {
        const glm::vec2 size = root->size();
        // Moves the centred root rect so that its bottom-left corner lands on canvas (0, 0).
        return glm::translate(glm::mat4(1.0f), glm::vec3(size * 0.5f, 0.0f));
    }
    const Transform& t = transform();
    const glm::vec2 pivotPosition = localPivotPosition();
    // Applied right to left: scale, turn, then move. The pivot is the origin of the element's
    // space, so scaling and turning leave it in place; moving first would swing the element around
    // the parent's origin.
    glm::mat4 local = glm::translate(glm::mat4(1.0f), glm::vec3(pivotPosition, 0.0f)) *
                      glm::mat4_cast(t.localRotation()) * glm::scale(glm::mat4(1.0f), t.localScale());
    if (const RectTransform* parent = links().parent)
        return parent->localToCanvasMatrix() * local;
    return local;
}

std::array<glm::vec2, 4> RectTransform::GetWorldCorners() const {
    const Rect r = rect();
    const glm::mat4 m = localToCanvasMatrix();
    const auto map = [&m](glm::vec2 p) { return glm::vec2(m * glm::vec4(p, 0.0f, 1.0f)); };
    return {map({r.x, r.y}), map({r.x, r.y + r.height}), map({r.x + r.width, r.y + r.height}),
            map({r.x + r.width, r.y})};
}

// Needs an invertible matrix, so no scale on the way up may be zero.
glm::vec2 RectTransform::CanvasToLocal(glm::vec2 canvasPoint) const {
    return glm::vec2(glm::inverse(localToCanvasMatrix()) * glm::vec4(canvasPoint, 0.0f, 1.0f));
}

bool RectTransform::ContainsCanvasPoint(glm::vec2 canvasPoint) const {
    const glm::mat4 m = localToCanvasMatrix();
    // A zero scale collapses the element: nothing can be inside it, and the inverse would be NaN.
    if (glm::determinant(glm::mat2(m)) == 0.0f)
        return false;
    return rect().Contains(glm::vec2(glm::inverse(m) * glm::vec4(canvasPoint, 0.0f, 1.0f)));
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
    const int i = axis == RectAxis::Vertical ? 1 : 0;
    const glm::vec2 parentSize = parentRect().size();
    glm::vec2 sizeDelta = sizeDelta_;
    // Solves the size formula of rect() for sizeDelta. In a parent 800 wide with anchors 0 and 1,
    // a size of 300 stores -500; the other axis keeps its value.
    sizeDelta[i] = size - parentSize[i] * (anchorMax_[i] - anchorMin_[i]);
    Assign(sizeDelta_, sizeDelta);
}

Canvas* RectTransform::canvas() const {
    return gameObject().GetComponentInParent<Canvas>(true);
}

}  // namespace Tamberlo::Engine
