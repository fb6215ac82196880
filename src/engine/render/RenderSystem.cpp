#include "engine/render/RenderSystem.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderView.h"
#include "engine/render/Renderer.h"

namespace Tamberlo::Engine {

RenderSystem::RenderSystem()
    : textures_(std::make_unique<TextureCache>(headless_)),
      text_(std::make_unique<TextRenderer>(fonts_, headless_)) {}

RenderSystem::~RenderSystem() {
    text_.reset();
    textures_.reset();
    if (auto released = std::move(onReleased_))
        released();
}

RenderSystem& RenderSystem::Of(Runtime& runtime) {
    if (auto* system = runtime.GetSystem<RenderSystem>())
        return *system;
    return runtime.AddSystem<RenderSystem>();
}

void RenderSystem::SetBackend(RenderBackend* backend, std::function<void()> onReleased) {
    RenderBackend* next = backend ? backend : &headless_;
    if (next == backend_) {
        onReleased_ = std::move(onReleased);
        return;
    }
    text_.reset();
    textures_.reset();
    // Taken out first: the callback may well set a new back end itself.
    auto released = std::move(onReleased_);
    onReleased_ = std::move(onReleased);
    backend_ = next;
    textures_ = std::make_unique<TextureCache>(*backend_);
    text_ = std::make_unique<TextRenderer>(fonts_, *backend_);
    if (released)
        released();
}

RenderSystem::OverlayId RenderSystem::AddOverlay(std::function<void(RenderBackend&)> overlay) {
    const OverlayId id = nextOverlay_++;
    overlays_.emplace_back(id, std::move(overlay));
    return id;
}

void RenderSystem::RemoveOverlay(OverlayId id) {
    // Emptied rather than erased, so that an overlay removing itself or another mid-loop is safe.
    for (auto& [key, overlay] : overlays_)
        if (key == id)
            overlay = nullptr;
}

void RenderSystem::OnRender(Runtime& runtime) {
    if (!drawing_)
        return;
    RenderBackend& backend = *backend_;
    backend.BeginFrame();
    const glm::ivec2 size = backend.TargetSize();

    cameras_.clear();
    renderers_.clear();
    for (Camera* camera : runtime.BehavioursOfType<Camera>())
        if (camera->live())
            cameras_.push_back(camera);
    for (Renderer* renderer : runtime.BehavioursOfType<Renderer>())
        if (renderer->live())
            renderers_.push_back(renderer);
    std::stable_sort(cameras_.begin(), cameras_.end(),
                     [](Camera* a, Camera* b) { return a->depth() < b->depth(); });
    std::stable_sort(renderers_.begin(), renderers_.end(),
                     [](Renderer* a, Renderer* b) { return a->sortingOrder < b->sortingOrder; });

    backend.Clear(cameras_.empty() ? glm::vec4(0.0f, 0.0f, 0.0f, 1.0f) : cameras_.front()->backgroundColor());
    renderersDrawn_ = 0;
    camerasDrawn_ = 0;
    if (size.x > 0 && size.y > 0)
        for (Camera* camera : cameras_) DrawCamera(runtime, *camera, size);

    backend.SetClip(std::nullopt);
    const std::size_t count = overlays_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (!overlays_[i].second)
            continue;
        // Copied so that an overlay replacing itself does not destroy the function while it runs.
        const auto overlay = overlays_[i].second;
        overlay(backend);
    }
    std::erase_if(overlays_, [](const auto& entry) { return !entry.second; });

    backend.EndFrame();
    textures_->EndFrame();
    text_->EndFrame();
}

void RenderSystem::DrawCamera(Runtime& runtime, Camera& camera, glm::ivec2 targetSize) {
    camera.SetAspect(static_cast<float>(targetSize.x) / static_cast<float>(targetSize.y));
    const Transform& t = camera.transform();
    const glm::mat4 pose = glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    const RenderView view(glm::inverse(pose), camera.orthographic(), camera.orthographicSize(),
                          camera.fieldOfView(), camera.aspect(), targetSize);
    RenderContext context{*backend_, *textures_, view, vertices_, indices_};
    ++camerasDrawn_;
    for (Renderer* renderer : renderers_) {
        if (!renderer->live())
            continue;
        if (!(camera.cullingMask() & LayerMask::Bit(renderer->gameObject().layer())))
            continue;
        if (!view.IsVisible(renderer->bounds(), renderer->transform().position().z))
            continue;
        ++renderersDrawn_;
        runtime.CallHook(*renderer, [&] { renderer->Render(context); });
    }
}

}  // namespace Tamberlo::Engine
