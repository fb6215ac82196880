#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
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
    if (id == runningOverlay_)
        runningOverlayRemoved_ = true;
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
            renderers_.push_back({renderer->sortingOrder, static_cast<int>(renderers_.size()), renderer});
    // Ties keep their order of creation. std::stable_sort would ask for a buffer every frame; the
    // few cameras are sorted by insertion, which is stable.
    for (std::size_t i = 1; i < cameras_.size(); ++i)
        for (std::size_t j = i; j > 0 && cameras_[j]->depth() < cameras_[j - 1]->depth(); --j)
            std::swap(cameras_[j], cameras_[j - 1]);
    std::sort(renderers_.begin(), renderers_.end(), [](const Sorted& a, const Sorted& b) {
        return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
    });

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
        // Moved out while it runs, so that an overlay removing or replacing itself does not destroy
        // the function it is running; put back unless it was removed meanwhile.
        std::function<void(RenderBackend&)> overlay = std::move(overlays_[i].second);
        overlays_[i].second = nullptr;
        runningOverlay_ = overlays_[i].first;
        runningOverlayRemoved_ = false;
        if (backend.wantsDrawLabels())
            backend.SetDrawLabel("overlay " + std::to_string(overlays_[i].first));
        overlay(backend);
        runningOverlay_ = 0;
        if (!runningOverlayRemoved_)
            overlays_[i].second = std::move(overlay);
    }
    std::erase_if(overlays_, [](const auto& entry) { return !entry.second; });

    backend.EndFrame();
    // Nothing of a scene that went this frame was drawn in it. Its textures are let go now rather
    // than after TextureCache::kUnusedFrames, by when the next scene's would stand beside them.
    const int scenes = runtime.scenes().sceneCount();
    if (scenes < sceneCount_)
        textures_->ReleaseUndrawn();
    sceneCount_ = scenes;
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
    for (const Sorted& sorted : renderers_) {
        Renderer* renderer = sorted.renderer;
        if (!renderer->live())
            continue;
        if (!(camera.cullingMask() & LayerMask::Bit(renderer->gameObject().layer())))
            continue;
        if (!view.IsVisible(renderer->bounds(), renderer->transform().position().z))
            continue;
        ++renderersDrawn_;
        if (backend_->wantsDrawLabels()) {
            // The object and two of its ancestors tell most draws apart ("Tile(Clone)/Deco/Art").
            label_ = renderer->gameObject().name();
            const Transform* up = renderer->transform().parent();
            for (int level = 0; level < 2 && up; ++level, up = up->parent())
                label_ = up->gameObject().name() + "/" + label_;
            backend_->SetDrawLabel(label_);
        }
        runtime.CallHook(*renderer, [&] { renderer->Render(context); });
    }
}

}  // namespace Tamberlo::Engine
