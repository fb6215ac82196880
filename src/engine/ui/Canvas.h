#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/render/PixelRect.h"
#include "engine/ui/CanvasScaleMode.h"

namespace Tamberlo::Engine {

class GameObject;
class Runtime;
struct UiDrawContext;

/// A screen-space interface layer. Its children are laid out in canvas units on a reference
/// resolution of 1920 x 1080 that is scaled to the screen: by default with the smaller of the
/// width and height ratios, so the whole 16:9 layout stays visible and the spare length on a wider
/// or taller screen goes to the canvas (stretched elements grow, anchored ones keep their size).
/// Canvas units have their origin at the bottom-left, y up.
///
/// Root canvases (those with no canvas above) are drawn after the world by ascending sortingOrder
/// (creation order among equals), each one's elements in hierarchy order: a parent before its
/// children, siblings first to last, so later elements lie on top. A canvas below another canvas is
/// an ordinary element of that one. Enabling a canvas adds the UiSystem and the EventSystem to the
/// runtime when they are missing.
class Canvas : public Behaviour {
public:
    /// The layout size that the scale factor maps onto the screen, canvas units.
    static constexpr glm::vec2 kReferenceResolution{1920.0f, 1080.0f};

    /// Screen pixels per canvas unit for a screen size, pixels (1 for a screen with a side <= 0).
    static float ComputeScaleFactor(glm::vec2 screenPixels, CanvasScaleMode mode);
    /// Live root canvases in draw order (back to front).
    static std::vector<Canvas*> RootCanvasesInDrawOrder(Runtime& runtime);
    /// The same into canvases (cleared first), so that a caller drawing every frame can keep its list.
    static void RootCanvasesInDrawOrder(Runtime& runtime, std::vector<Canvas*>& canvases);

    /// Gives the object its RectTransform.
    void OnCreate() override;
    /// Adds the UiSystem and the EventSystem when the runtime lacks them; changes the runtime's
    /// hierarchyVersion.
    void OnEnable() override;

    /// How the reference resolution is fitted to the screen.
    CanvasScaleMode scaleMode() const { return scaleMode_; }
    void SetScaleMode(CanvasScaleMode mode);
    /// Draw and touch order among root canvases: higher is in front.
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    /// The screen the canvas is laid out for, pixels (the reference resolution until told).
    glm::ivec2 screenSize() const { return screenSize_; }
    /// Lays the canvas out for a screen, pixels; a size with a side <= 0 (a minimised window) is
    /// ignored so the last good layout stays.
    void SetScreenSize(glm::ivec2 pixels);
    /// Screen pixels per canvas unit.
    float scaleFactor() const { return ComputeScaleFactor(glm::vec2(screenSize_), scaleMode_); }
    /// The canvas' extent, canvas units (the screen size divided by the scale factor).
    glm::vec2 size() const { return glm::vec2(screenSize_) / scaleFactor(); }
    /// A screen pixel (origin top-left, y down) in canvas units (origin bottom-left, y up).
    glm::vec2 ScreenToCanvas(glm::vec2 pixels) const;
    /// A canvas point in screen pixels.
    glm::vec2 CanvasToScreen(glm::vec2 canvasPoint) const;
    /// Canvas units to screen pixels as a matrix.
    glm::mat4 canvasToPixelsMatrix() const;
    /// True when no canvas sits on an ancestor (kept until the runtime's hierarchy version moves).
    bool isRootCanvas() const;
    /// The outermost canvas this one lies in (itself for a root canvas); it sets the scale.
    const Canvas& rootCanvas() const;

    /// The topmost live element with a touch target under a screen pixel, null when none.
    /// Skips inactive objects, disabled graphics, graphics whose raycastTarget is off, subtrees
    /// under a CanvasGroup that does not block raycasts or whose alpha is 0, and points outside a
    /// clipping scroll view for the content it clips.
    GameObject* Raycast(glm::vec2 pixels) const;
    /// Draws the canvas' elements (the context's matrix and scale are set here).
    void Draw(UiDrawContext& context) const;

private:
    CanvasScaleMode scaleMode_ = CanvasScaleMode::ShrinkToFit;
    int sortingOrder_ = 0;
    glm::ivec2 screenSize_{1920, 1080};
    mutable bool isRoot_ = true;
    mutable std::uint64_t rootVersion_ = 0;  ///< hierarchy version isRoot_ was found at (0: never)
};

}  // namespace Tamberlo::Engine
