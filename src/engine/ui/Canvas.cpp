#include "engine/ui/Canvas.h"

#include <algorithm>
#include <optional>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/RenderBackend.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SnapScrollView.h"
#include "engine/ui/UiDrawContext.h"
#include "engine/ui/UiSystem.h"

namespace Tamberlo::Engine {

namespace {

/// Product of the enabled groups' alphas on one object, and whether they let touches in.
struct GroupState {
    float alpha = 1.0f;
    bool blocksRaycasts = true;
};

// The components are read in place: GetComponents would build a list for every object every frame.
GroupState GroupsOn(const GameObject& object) {
    GroupState state;
    for (const auto& component : object.components()) {
        if (component->destroyRequested())
            continue;
        const auto* group = dynamic_cast<const CanvasGroup*>(component.get());
        if (!group || !group->enabled())
            continue;
        state.alpha *= group->alpha();
        state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts();
    }
    return state;
}

/// The canvas-space rect that clips an object's descendants, when it carries a clipping scroll view.
const RectTransform* ClipOf(const GameObject& object) {
    const SnapScrollView* view = object.GetComponent<SnapScrollView>();
    if (!view || !view->isActiveAndEnabled() || !view->clipsContent())
        return nullptr;
    return object.GetComponent<RectTransform>();
}

GameObject* RaycastSubtree(GameObject& object, glm::vec2 canvasPoint) {
    if (!object.activeInHierarchy())
        return nullptr;
    const GroupState groups = GroupsOn(object);
    if (!groups.blocksRaycasts || groups.alpha <= 0.0f)
        return nullptr;
    const RectTransform* clip = ClipOf(object);
    if (!clip || clip->ContainsCanvasPoint(canvasPoint)) {
        const auto& children = object.transform().children();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            if (GameObject* hit = RaycastSubtree((*it)->gameObject(), canvasPoint))
                return hit;
    }
    for (const Graphic* graphic : object.GetComponents<Graphic>())
        if (graphic->live() && graphic->raycastTarget() && graphic->HitTest(canvasPoint))
            return &object;
    return nullptr;
}

std::optional<PixelRect> Intersect(const std::optional<PixelRect>& a, const PixelRect& b) {
    if (!a)
        return b;
    const int x0 = std::max(a->x, b.x);
    const int y0 = std::max(a->y, b.y);
    const int x1 = std::min(a->x + a->width, b.x + b.width);
    const int y1 = std::min(a->y + a->height, b.y + b.height);
    return PixelRect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

PixelRect PixelBounds(const RectTransform& rt, const glm::mat4& canvasToPixels) {
    glm::vec2 low(std::numeric_limits<float>::max());
    glm::vec2 high(std::numeric_limits<float>::lowest());
    for (glm::vec2 corner : rt.GetWorldCorners()) {
        const glm::vec2 p(canvasToPixels * glm::vec4(corner, 0.0f, 1.0f));
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    const int x0 = static_cast<int>(std::floor(low.x));
    const int y0 = static_cast<int>(std::floor(low.y));
    const int x1 = static_cast<int>(std::ceil(high.x));
    const int y1 = static_cast<int>(std::ceil(high.y));
    return {x0, y0, x1 - x0, y1 - y0};
}

void DrawSubtree(GameObject& object, UiDrawContext& context, float alpha,
                 const std::optional<PixelRect>& clip) {
    if (!object.activeInHierarchy())
        return;
    alpha *= GroupsOn(object).alpha;
    if (alpha <= 0.0f)
        return;
    // The object's own lists are read by index up to their length at the start, rather than copied
    // every frame: a draw changes no hierarchy, and should one ever add to a list, the index still
    // reads it safely where an iterator would dangle, and what was added waits for the next frame.
    const auto& components = object.components();
    const std::size_t componentCount = components.size();
    for (std::size_t i = 0; i < componentCount && i < components.size(); ++i) {
        Component* component = components[i].get();
        if (component->destroyRequested())
            continue;
        if (auto* graphic = dynamic_cast<Graphic*>(component); graphic && graphic->live())
            graphic->Draw(context, alpha);
    }
    std::optional<PixelRect> childClip = clip;
    if (const RectTransform* rt = ClipOf(object)) {
        childClip = Intersect(clip, PixelBounds(*rt, context.canvasToPixels));
        context.backend.SetClip(childClip);
    }
    const auto& children = object.transform().children();
    const std::size_t childCount = children.size();
    for (std::size_t i = 0; i < childCount && i < children.size(); ++i)
        DrawSubtree(children[i]->gameObject(), context, alpha, childClip);
    if (childClip != clip)
        context.backend.SetClip(clip);
}

}  // namespace

float Canvas::ComputeScaleFactor(glm::vec2 screenPixels, CanvasScaleMode mode) {
    if (screenPixels.x <= 0.0f || screenPixels.y <= 0.0f)
        return 1.0f;
    const glm::vec2 ratio = screenPixels / kReferenceResolution;
    switch (mode) {
        case CanvasScaleMode::MatchWidth:
            return ratio.x;
        case CanvasScaleMode::MatchHeight:
            return ratio.y;
        case CanvasScaleMode::ShrinkToFit:
            break;
    }
    return std::min(ratio.x, ratio.y);
}

std::vector<Canvas*> Canvas::RootCanvasesInDrawOrder(Runtime& runtime) {
    std::vector<Canvas*> canvases;
    RootCanvasesInDrawOrder(runtime, canvases);
    return canvases;
}

void Canvas::RootCanvasesInDrawOrder(Runtime& runtime, std::vector<Canvas*>& canvases) {
    canvases.clear();
    for (Canvas* canvas : runtime.BehavioursOfType<Canvas>())
        if (canvas->live() && canvas->isRootCanvas())
            canvases.push_back(canvas);
    // Insertion keeps equals in creation order without the buffer a stable sort allocates; there
    // are only a handful of root canvases.
    for (std::size_t i = 1; i < canvases.size(); ++i)
        for (std::size_t j = i; j > 0 && canvases[j - 1]->sortingOrder_ > canvases[j]->sortingOrder_; --j)
            std::swap(canvases[j - 1], canvases[j]);
}

void Canvas::OnCreate() {
    RectTransform::Of(gameObject());
}

void Canvas::OnEnable() {
    UiSystem::Of(runtime());
    EventSystem::Of(runtime());
    // The set of live canvases is part of what is laid out for the screen.
    runtime().MarkHierarchyChanged();
}

void Canvas::SetScaleMode(CanvasScaleMode mode) {
    if (scaleMode_ == mode)
        return;
    scaleMode_ = mode;
    // The canvas size is what every rect below it is measured in.
    runtime().MarkHierarchyChanged();
}

void Canvas::SetScreenSize(glm::ivec2 pixels) {
    if (pixels.x <= 0 || pixels.y <= 0 || pixels == screenSize_)
        return;
    screenSize_ = pixels;
    runtime().MarkHierarchyChanged();
}

glm::vec2 Canvas::ScreenToCanvas(glm::vec2 pixels) const {
    const float s = scaleFactor();
    return {pixels.x / s, (static_cast<float>(screenSize_.y) - pixels.y) / s};
}

glm::vec2 Canvas::CanvasToScreen(glm::vec2 canvasPoint) const {
    const float s = scaleFactor();
    return {canvasPoint.x * s, static_cast<float>(screenSize_.y) - canvasPoint.y * s};
}

glm::mat4 Canvas::canvasToPixelsMatrix() const {
    const float s = scaleFactor();
    return glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, static_cast<float>(screenSize_.y), 0.0f)) *
           glm::scale(glm::mat4(1.0f), glm::vec3(s, -s, 1.0f));
}

bool Canvas::isRootCanvas() const {
    // Only re-parenting and components coming and going above change the answer.
    const std::uint64_t version = runtime().hierarchyVersion();
    if (rootVersion_ != version) {
        isRoot_ = true;
        for (const Transform* t = transform().parent(); t && isRoot_; t = t->parent())
            if (t->gameObject().GetComponent<Canvas>())
                isRoot_ = false;
        rootVersion_ = version;
    }
    return isRoot_;
}

const Canvas& Canvas::rootCanvas() const {
    const Canvas* root = this;
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (const Canvas* canvas = t->gameObject().GetComponent<Canvas>())
            root = canvas;
    return *root;
}

GameObject* Canvas::Raycast(glm::vec2 pixels) const {
    return RaycastSubtree(gameObject(), ScreenToCanvas(pixels));
}

void Canvas::Draw(UiDrawContext& context) const {
    context.canvasToPixels = canvasToPixelsMatrix();
    context.scaleFactor = scaleFactor();
    context.backend.SetClip(std::nullopt);
    DrawSubtree(gameObject(), context, 1.0f, std::nullopt);
}

}  // namespace Tamberlo::Engine
