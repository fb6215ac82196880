/*
 * Slides a content rect sideways until one of its elements is centred in the view. Drag events
 * move the content and measure its speed; the release only picks an element and sets snapping_,
 * and later OnLateUpdate calls do the moving and finish with Notify. SetSelectedIndex joins the
 * same path with a snap or a pending jump. A drag suspends both, and a jump goes before a snap.
 * Indices count the elements present at the moment of the call, so they can shift when children
 * are shown or hidden.
 */
#include "engine/ui/SnapScrollView.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

namespace Tamberlo::Engine {

namespace {

/// Closer than this (canvas units) the snap ends on the element exactly.
constexpr float kSnapDone = 0.5f;
/// A jump target that moved less than this (canvas units) since the last frame has settled.
constexpr float kJumpSettled = 1e-3f;

// Gathered afresh in child order on each call. Active children without a rect transform are left
// out and take no index.
std::vector<const RectTransform*> Elements(const RectTransform* content) {
    std::vector<const RectTransform*> out;
    if (!content)
        return out;
    for (const Transform* child : content->transform().children()) {
        const GameObject& object = child->gameObject();
        if (!object.activeSelf())
            continue;
        if (const auto* rt = object.GetComponent<RectTransform>())
            out.push_back(rt);
    }
    return out;
}

// Uses the middle of the rect, not the pivot, so elements with different pivots are centred alike.
glm::vec2 CanvasCenter(const RectTransform& rt) {
    return glm::vec2(rt.localToCanvasMatrix() * glm::vec4(rt.rect().center(), 0.0f, 1.0f));
}

}  // namespace

void SnapScrollView::SetDecelerationRate(float rate) {
    // std::clamp would let a NaN through, hence the separate test. The limits keep the logarithm
    // that OnEndDrag divides by finite and away from zero.
    decelerationRate_ = std::isnan(rate) ? 0.135f : std::clamp(rate, 0.001f, 0.999f);
}

void SnapScrollView::SetSnapSpeed(float speed) {
    // Zero, negative and NaN speeds fail this test and leave the old speed in force.
    if (speed > 0.0f)
        snapSpeed_ = speed;
}

int SnapScrollView::elementCount() const {
    return static_cast<int>(Elements(content_.get()).size());
}

float SnapScrollView::contentPosition() const {
    const RectTransform* content = content_.get();
    return content ? content->anchoredPosition().x : 0.0f;
}

void SnapScrollView::SetContentPosition(float x) {
    if (RectTransform* content = content_.get())
        content->SetAnchoredPosition({x, content->anchoredPosition().y});
}

float SnapScrollView::ContentParentScale() const {
    const RectTransform* content = content_.get();
    const Transform* parent = content ? content->transform().parent() : nullptr;
    const RectTransform* parentRect = parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
    if (!parentRect)
        return 1.0f;
    // The length of the first matrix column is how many canvas units one parent unit along x
    // covers, even when the parent is turned. The fallback of 1 keeps callers from dividing by
    // zero.
    const float scale = glm::length(glm::vec2(parentRect->localToCanvasMatrix()[0]));
    return scale > 0.0f ? scale : 1.0f;
}

float SnapScrollView::ContentPositionFor(int index) const {
    const auto elements = Elements(content_.get());
    const RectTransform* view = gameObject().GetComponent<RectTransform>();
    if (!view || index < 0 || index >= static_cast<int>(elements.size()))
        return contentPosition();
    // With the view's centre at 400, the element's at 700 and the content at 0, the offset is -300
    // and so is the result; under a parent scale of 2 it is -150. Moving the content shifts both
    // terms of the sum equally, so the answer does not depend on where the content is now.
    const float offset = CanvasCenter(*view).x - CanvasCenter(*elements[static_cast<std::size_t>(index)]).x;
    return contentPosition() + offset / ContentParentScale();
}

int SnapScrollView::NearestIndex(float contentX) const {
    const int count = elementCount();
    int best = -1;
    float bestDistance = 0.0f;
    for (int i = 0; i < count; ++i) {
        const float distance = std::abs(ContentPositionFor(i) - contentX);
        if (best < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

int SnapScrollView::ClampIndex(int index) const {
    const int count = elementCount();
    // With no elements yet the wish is kept, only raised to 0 if negative, so that OnLateUpdate
    // can clamp it once elements exist.
    if (count == 0)
        return std::max(index, 0);
    const int clamped = std::clamp(index, 0, count - 1);
    if (clamped != index)
        Log::Warning("SnapScrollView on '" + gameObject().name() + "': element index " +
                     std::to_string(index) + " is outside 0.." + std::to_string(count - 1) + "; using " +
                     std::to_string(clamped));
    return clamped;
}

void SnapScrollView::SetSelectedIndex(int index, bool immediate) {
    selectedIndex_ = ClampIndex(index);
    if (immediate) {
        snapping_ = false;
        // Stays set even though the content is moved below: OnLateUpdate checks the position after
        // layout and makes the call to Notify.
        jumpPending_ = true;
        if (elementCount() > 0)
            SetContentPosition(ContentPositionFor(selectedIndex_));
    } else {
        jumpPending_ = false;
        snapping_ = true;
    }
}

bool SnapScrollView::HandlesPointerEvent(PointerEventType type) const {
    return type == PointerEventType::BeginDrag || type == PointerEventType::Drag ||
           type == PointerEventType::EndDrag;
}

void SnapScrollView::OnBeginDrag(const PointerEventData&) {
    dragging_ = true;
    snapping_ = false;
    jumpPending_ = false;
    // Clears the speed and frame of the previous drag so that they do not enter this one's
    // average.
    velocity_ = 0.0f;
    lastDragFrame_ = -1;
}

void SnapScrollView::OnDrag(const PointerEventData& data) {
    if (!dragging_)
        return;
    // Pixels become canvas units through scaleFactor, then units of the content's parent. At
    // scaleFactor 2 and parent scale 1, a move of 30 pixels shifts the content by 15.
    const float unitsPerPixel = 1.0f / (std::max(data.scaleFactor, 1e-6f) * ContentParentScale());
    const float dx = data.delta.x * unitsPerPixel;
    SetContentPosition(contentPosition() + dx);
    const std::int64_t frame = time().frameCount();
    const float dt = time().unscaledDeltaTime();
    if (dt > 0.0f) {
        const float speed = dx / dt;
        // Steps in consecutive frames are averaged to smooth jitter: 100 followed by 300 gives
        // 200. After a gap the newest speed stands alone.
        velocity_ = lastDragFrame_ == frame - 1 ? (velocity_ + speed) * 0.5f : speed;
    }
    lastDragFrame_ = frame;
}

void SnapScrollView::OnEndDrag(const PointerEventData&) {
    if (!dragging_)
        return;
    dragging_ = false;
    float rest = contentPosition();
    // A finger that stood still before lifting throws nothing.
    const bool moving = lastDragFrame_ >= time().frameCount() - 1;
    if (!moving)
        velocity_ = 0.0f;
    // A speed v that keeps the fraction r each second covers v / -ln(r) in total. At r = 0.135 a
    // speed of 1000 carries about 499 units. The sum only chooses the element; the movement itself
    // is the snap.
    if (inertia_)
        rest += velocity_ / -std::log(decelerationRate_);
    const int nearest = NearestIndex(rest);
    // Without elements NearestIndex gives -1 and the old selection stays.
    if (nearest >= 0)
        selectedIndex_ = nearest;
    snapping_ = true;
}

void SnapScrollView::OnLateUpdate() {
    // The flags are left as they are, so a pending jump or snap resumes once elements exist and
    // the drag is over.
    if (elementCount() == 0 || dragging_)
        return;
    if (jumpPending_) {
        // Layout behaviours may still be placing the elements this frame: the jump is announced
        // once a frame finds the content already where the jump puts it.
        selectedIndex_ = ClampIndex(selectedIndex_);
        const float target = ContentPositionFor(selectedIndex_);
        if (std::abs(contentPosition() - target) <= kJumpSettled) {
            jumpPending_ = false;
            Notify(selectedIndex_);
        } else {
            SetContentPosition(target);
        }
        return;
    }
    if (!snapping_)
        return;
    selectedIndex_ = ClampIndex(selectedIndex_);
    const float target = ContentPositionFor(selectedIndex_);
    // Exponential decay does not depend on the frame rate, as two half steps multiply to one whole
    // step. At speed 12 and 1/60 s the factor is about 0.82, so 100 units left become 82. The
    // target is worked out each frame and follows layout changes.
    float x = target + (contentPosition() - target) * std::exp(-snapSpeed_ * time().unscaledDeltaTime());
    if (std::abs(x - target) < kSnapDone) {
        x = target;
        snapping_ = false;
    }
    SetContentPosition(x);
    // Comes after the move and after snapping_ is cleared, so a callback sees the final state and
    // may start a new snap that is not cancelled here.
    if (!snapping_)
        Notify(selectedIndex_);
}

void SnapScrollView::OnDisable() {
    if (dragging_) {
        dragging_ = false;
        // No new element is picked, so the content returns to the one selected before the drag.
        snapping_ = true;
    }
}

void SnapScrollView::Notify(int index) {
    // Iterates over a copy, so a callback may add or remove entries in onSnapped. Exceptions are
    // logged one by one and the remaining callbacks still run.
    const auto callbacks = onSnapped;
    for (const auto& callback : callbacks) {
        if (!callback)
            continue;
        try {
            callback(index);
        } catch (const std::exception& e) {
            Log::Error("Exception in a snap callback of '" + gameObject().name() + "': " + e.what());
        } catch (...) {
            Log::Error("Exception in a snap callback of '" + gameObject().name() + "': unknown exception");
        }
    }
}

}  // namespace Tamberlo::Engine
