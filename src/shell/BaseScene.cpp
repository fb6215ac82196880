/*
 * Opens and closes popups, each with a panel behind it that fades in and out. Opening takes two
 * calls: CreatePopupObject makes the panel and the popup object, then FinishOpening runs the
 * set-up and records the popup. Popups and panels are kept in two parallel stacks, matched by
 * position, so a change to one normally needs the same change to the other. Closing removes the
 * entries at once, while the panel object lives on until its fade ends.
 */
#include "shell/BaseScene.h"

#include <algorithm>
#include <exception>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Tamberlo {

Engine::GameObject* BaseScene::CreatePopupObject(const Engine::Prefab* prefab, std::string_view popupName) {
    if (!prefab) {
        Engine::Log::Error("No popup template at '" + std::string(popupName) + "'");
        return nullptr;
    }
    if (!canvas) {
        Engine::Log::Error("Cannot open '" + std::string(popupName) + "': the scene director '" +
                           gameObject().name() + "' has no canvas");
        return nullptr;
    }
    Engine::Transform& canvasTransform = canvas->transform();

    Engine::GameObject& panel = canvas->gameObject().scene().CreateGameObject(std::string(kPanelName));
    panel.SetLayer(Engine::LayerMask::UI);
    auto& image = panel.AddComponent<Engine::Image>();
    // Starts fully transparent because the fade begins at whatever alpha the image has.
    image.SetColor({0.0f, 0.0f, 0.0f, 0.0f});
    Engine::RectTransform& rect = Engine::RectTransform::Of(panel);
    rect.Stretch();
    rect.SetPivot({0.5f, 0.5f});
    panel.transform().SetParent(&canvasTransform, false);
    currentPanels.emplace_back(&panel);
    StartRoutine(FadeIn(&image, kPanelFadeSeconds));

    Engine::GameObject* popupObject = nullptr;
    try {
        popupObject = &runtime().Instantiate(*prefab, &canvasTransform);
    } catch (const std::exception& e) {
        Engine::Log::Error("Popup '" + std::string(popupName) + "' could not be made: " + e.what());
        // Takes back the panel pushed above; left in place, it would pair with the next popup. The
        // fade already started for it ends by itself once the image is gone.
        currentPanels.pop_back();
        runtime().Destroy(panel);
        return nullptr;
    }
    if (auto* popup = popupObject->GetComponent<Popup>()) popup->parentScene = this;
    return popupObject;
}

void BaseScene::FinishOpening(Engine::GameObject& popupObject, std::string_view popupName,
                              const std::function<void()>& setUp) {
    // The set-up may destroy the popup, so it is held by a reference that can be tested
    // afterwards. A popup that is gone by then is not recorded.
    Engine::Ref<Engine::GameObject> popupRef(&popupObject);
    std::string failure;
    try {
        setUp();
    } catch (const std::exception& e) {
        failure = e.what();
    } catch (...) {
        failure = "unknown exception";
    }
    if (!popupRef) return;
    // Recorded even when the set-up failed, because closing looks the popup up in this stack to
    // find its panel.
    currentPopups.push_back(popupRef);
    if (failure.empty()) return;
    Engine::Log::Error("Popup '" + std::string(popupName) + "' could not be set up: " + failure);
    if (auto* popup = popupRef->GetComponent<Popup>()) {
        popup->Close();
    } else {
        // Without a Popup component there is no Close() to call, so the entry and panel are
        // removed here and the object is destroyed directly.
        ClosePopup();
        runtime().Destroy(*popupRef);
    }
}

void BaseScene::ClosePopup() {
    if (currentPopups.empty()) return;
    // A copy, since pop_back would leave a reference to the last element dangling.
    const Engine::Ref<Engine::GameObject> popup = currentPopups.back();
    currentPopups.pop_back();
    if (!popup) return;
    if (currentPanels.empty()) return;
    const Engine::Ref<Engine::GameObject> panel = currentPanels.back();
    currentPanels.pop_back();
    FadeOutPanel(panel);
}

void BaseScene::ClosePopup(const Popup& popup) {
    const Engine::GameObject* object = &popup.gameObject();
    const auto found = std::find_if(currentPopups.rbegin(), currentPopups.rend(),
                                    [object](const auto& entry) { return entry.get() == object; });
    if (found == currentPopups.rend()) return;
    if (found == currentPopups.rbegin()) {
        ClosePopup();
        return;
    }
    // base() of a reverse iterator points one past the element found, hence the subtraction. With
    // three popups open and the middle one closing, base() is begin + 2 and the index is 1.
    const auto index = static_cast<std::size_t>(std::distance(currentPopups.begin(), found.base()) - 1);
    currentPopups.erase(currentPopups.begin() + static_cast<std::ptrdiff_t>(index));
    if (index >= currentPanels.size()) return;
    const Engine::Ref<Engine::GameObject> panel = currentPanels[index];
    currentPanels.erase(currentPanels.begin() + static_cast<std::ptrdiff_t>(index));
    FadeOutPanel(panel);
}

void BaseScene::FadeOutPanel(const Engine::Ref<Engine::GameObject>& panel) {
    Engine::GameObject* object = panel.get();
    if (!object) return;
    auto* image = object->GetComponent<Engine::Image>();
    if (!image) {
        runtime().Destroy(*object);
        return;
    }
    // The callback holds the panel by Ref and tests it again, because the panel may be destroyed
    // by other means during the fade.
    StartRoutine(FadeOut(image, kPanelFadeSeconds, [this, panel] {
        if (Engine::GameObject* p = panel.get()) runtime().Destroy(*p);
    }));
}

void BaseScene::CloseCurrentPopup() {
    if (currentPopups.empty()) {
        Engine::Log::Warning("CloseCurrentPopup: no popup is open");
        return;
    }
    // Goes through the popup's own Close() instead of taking the entry off the stack here.
    if (Engine::GameObject* top = currentPopups.back().get())
        if (auto* popup = top->GetComponent<Popup>()) popup->Close();
}

Engine::Routine BaseScene::FadeIn(Engine::Image* image, float time) {
    return Fade(image, time, kPanelAlpha, {});
}

Engine::Routine BaseScene::FadeOut(Engine::Image* image, float time, std::function<void()> onComplete) {
    return Fade(image, time, 0.0f, std::move(onComplete));
}

Engine::Routine BaseScene::Fade(Engine::Image* image, float seconds, float target, std::function<void()> onComplete) {
    Engine::Ref<Engine::Image> ref(image);
    if (!ref) co_return;
    // Starting from the present alpha lets a panel closed halfway through its fade-in go on from
    // there without a jump.
    const float start = ref->color().a;
    float t = 0.0f;
    while (t < 1.0f) {
        // Fetched anew after each wait, as the image can be destroyed between frames. The fade
        // then ends without calling onComplete.
        Engine::Image* live = ref.get();
        if (!live) co_return;
        glm::vec4 color = live->color();
        // Linear in t: from 0.4 towards 0, the alpha at t = 0.5 is 0.2. Red, green and blue are
        // kept as they are.
        color.a = start + (target - start) * t;
        live->SetColor(color);
        co_await Engine::Wait::NextFrame();
        // A zero or negative duration ends the fade after its first frame.
        t = seconds > 0.0f ? t + time().unscaledDeltaTime() / seconds : 1.0f;
    }
    if (onComplete) onComplete();
}

}  // namespace Tamberlo
