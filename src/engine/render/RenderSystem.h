#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/System.h"
#include "engine/render/FontCache.h"
#include "engine/render/HeadlessRenderBackend.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/TextRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/render/Vertex.h"

namespace Tamberlo::Engine {

class Runtime;
class Camera;
class Renderer;

/// Draws the world every frame: each live camera by ascending depth (the first one's background
/// colour clears the target), and for each camera the live renderers on a layer in its culling mask
/// whose bounds meet its view, by sortingOrder and then creation order. The overlays (interface,
/// immediate-mode tools) follow in the order they were added. Until a window back end is set it
/// draws on its own headless back end.
class RenderSystem : public System {
public:
    /// Names an overlay for RemoveOverlay.
    using OverlayId = int;

    /// Starts on the built-in headless back end.
    RenderSystem();
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    /// The runtime's render system, added on first use.
    static RenderSystem& Of(Runtime& runtime);

    /// Draws the frame: clear, cameras, overlays; then ends the caches' frame.
    void OnRender(Runtime& runtime) override;

    /// Draws on backend from now on (null: the built-in headless one). The caller keeps it alive
    /// until it is replaced; the textures made on the old back end are freed first. onReleased runs
    /// once when this back end stops being used: replaced, or the render system destroyed.
    void SetBackend(RenderBackend* backend, std::function<void()> onReleased = {});
    /// The back end drawn on.
    RenderBackend& backend() { return *backend_; }
    /// The built-in headless back end (drawn on while no other is set).
    HeadlessRenderBackend& headlessBackend() { return headless_; }
    /// Sprite textures of the current back end.
    TextureCache& textures() { return *textures_; }
    /// Text drawing on the current back end.
    TextRenderer& text() { return *text_; }
    /// The interface fonts.
    FontCache& fonts() { return fonts_; }

    /// Adds a drawing step run after the cameras, in order of addition.
    OverlayId AddOverlay(std::function<void(RenderBackend&)> overlay);
    /// Removes an overlay (safe from inside an overlay); unknown ids are ignored.
    void RemoveOverlay(OverlayId id);

    /// Whether frames are drawn at all. Off, OnRender returns at once: runs that nobody watches (headless
    /// level runs, benchmarks) skip the cost of culling, sorting and building draw lists.
    bool drawing() const { return drawing_; }
    /// Turns drawing on or off (on by default).
    void SetDrawing(bool drawing) { drawing_ = drawing; }

    /// Renderers drawn in the last frame, over all cameras.
    int renderersDrawn() const { return renderersDrawn_; }
    /// Cameras drawn in the last frame.
    int camerasDrawn() const { return camerasDrawn_; }

private:
    void DrawCamera(Runtime& runtime, Camera& camera, glm::ivec2 targetSize);

    HeadlessRenderBackend headless_;
    RenderBackend* backend_ = &headless_;
    std::function<void()> onReleased_;
    FontCache fonts_;
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<TextRenderer> text_;
    std::vector<std::pair<OverlayId, std::function<void(RenderBackend&)>>> overlays_;
    OverlayId nextOverlay_ = 1;
    OverlayId runningOverlay_ = 0;
    bool runningOverlayRemoved_ = false;
    int sceneCount_ = 0;  // loaded scenes at the last frame drawn
    std::vector<Camera*> cameras_;
    struct Sorted {
        int order;
        int sequence;
        Renderer* renderer;
    };
    std::vector<Sorted> renderers_;
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    std::string label_;  // of the draw being made, while the back end keeps a breakdown
    int renderersDrawn_ = 0;
    int camerasDrawn_ = 0;
    bool drawing_ = true;
};

}  // namespace Tamberlo::Engine
