/*
 * Hooks interface drawing into the render system as an overlay whose callback runs Draw(). Draw()
 * handles the canvases first, then collects and draws the immediate-mode commands, reusing member
 * buffers between frames.
 */
#include "engine/ui/UiSystem.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Runtime.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiDrawContext.h"

namespace Tamberlo::Engine {

UiSystem::UiSystem(Runtime& runtime) : runtime_(runtime) {
    RenderSystem& render = RenderSystem::Of(runtime);
    RenderSystem* renderPointer = &render;
    // The callback keeps this and the render system as plain pointers, so both must be alive
    // whenever the overlay runs.
    render.AddOverlay([this, renderPointer](RenderBackend& backend) {
        Draw(backend, &renderPointer->textures(), &renderPointer->text());
    });
}

UiSystem& UiSystem::Of(Runtime& runtime) {
    if (auto* system = runtime.GetSystem<UiSystem>())
        return *system;
    return runtime.AddSystem<UiSystem>(runtime);
}

void UiSystem::Draw(RenderBackend& backend, TextureCache* textures, TextRenderer* text) {
    const glm::ivec2 target = backend.TargetSize();
    UiDrawContext context{backend, textures, text};
    context.vertices = &vertices_;
    context.indices = &indices_;
    Canvas::RootCanvasesInDrawOrder(runtime_, canvases_);
    for (Canvas* canvas : canvases_) {
        canvas->SetScreenSize(target);
        canvas->Draw(context);
    }
    // Resets the clip so that none set by a canvas cuts into the immediate-mode overlay.
    backend.SetClip(std::nullopt);
    RunGui();
    gui_.Draw(backend, text);
}

void UiSystem::RunGui() {
    gui_.Clear();
    const auto& behaviours = runtime_.BehavioursWithHook(Behaviour::kGuiHook);
    // Indexing with the size read on each turn tolerates a list that grows while OnGui runs.
    for (std::size_t i = 0; i < behaviours.size(); ++i) {
        Behaviour* b = behaviours[i];
        if (!b || !b->live())
            continue;
        runtime_.CallHook(*b, [this, b] { b->OnGui(gui_); });
    }
}

}  // namespace Tamberlo::Engine
