#pragma once

#include <vector>

#include "engine/core/System.h"
#include "engine/render/Vertex.h"
#include "engine/ui/ImmediateGui.h"

namespace Tamberlo::Engine {

class Canvas;
class Runtime;
class RenderBackend;
class TextureCache;
class TextRenderer;

/// Draws the interface as one overlay of the RenderSystem, after the world: the root canvases
/// back to front, then the immediate-mode overlay, for which it calls OnGui on every live
/// behaviour (creation order) just before drawing it.
class UiSystem : public System {
public:
    /// Registers the overlay with the runtime's RenderSystem (added when missing).
    explicit UiSystem(Runtime& runtime);
    /// The runtime's interface system, added on first use.
    static UiSystem& Of(Runtime& runtime);

    /// Draws every root canvas, laid out for the backend's target size, then runs and draws the
    /// immediate-mode overlay. Null textures or text leave sprites as plain colour and text out.
    void Draw(RenderBackend& backend, TextureCache* textures, TextRenderer* text);
    /// Clears the overlay and calls OnGui on every live behaviour.
    void RunGui();
    /// This frame's immediate-mode commands.
    const ImmediateGui& gui() const { return gui_; }

private:
    Runtime& runtime_;
    ImmediateGui gui_;
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<Canvas*> canvases_;
};

}  // namespace Tamberlo::Engine
