#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Resources.h"
#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"
#include "engine/core/Wait.h"
#include "shell/Popup.h"

namespace Tamberlo::Engine {
class Canvas;
class Image;
class Prefab;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

/// Base of the scene directors: opens popups by resource path onto the scene's canvas, each above
/// its own dimming panel, keeps them on a stack and closes them with a fade of their panel.
class BaseScene : public Engine::Behaviour {
public:
    /// Alpha a dimming panel fades in to.
    static constexpr float kPanelAlpha = 0.3125f;
    /// Real seconds of a panel fade.
    static constexpr float kPanelFadeSeconds = 0.2f;
    /// Name of a dimming panel's object.
    static constexpr std::string_view kPanelName = "Panel";

    Engine::Canvas* canvas = nullptr;  ///< the scene's canvas; popups and panels become its children
    /// The open popups, most recent at the back.
    std::vector<Engine::Ref<Engine::GameObject>> currentPopups;
    /// Their dimming panels, in the same order.
    std::vector<Engine::Ref<Engine::GameObject>> currentPanels;

    /// Starts opening the popup at a resource path and returns at once. onOpened receives the popup's
    /// T component (null when it has none) before the popup's first frame. darkenBackground has no
    /// effect: every popup gets a dimming panel. delayTime is in seconds of real time.
    template <class T>
    void OpenPopup(std::string popupName, std::function<void(T*)> onOpened, bool darkenBackground,
                   float delayTime) {
        StartRoutine(OpenPopupAsync<T>(std::move(popupName), std::move(onOpened), darkenBackground, delayTime));
    }

    /// Removes the most recently opened popup from the stack and fades its panel out.
    void ClosePopup();
    /// Removes a given popup's entry and fades its own panel out, wherever it is on the stack (the
    /// same as ClosePopup() when it is the most recent); nothing when it is not on the stack.
    void ClosePopup(const Popup& popup);
    /// Closes the most recently opened popup if it still exists; nothing when none is open.
    void CloseCurrentPopup();

protected:
    /// The opening routine: real-time delay, template load, dimming panel, popup, onOpened, stack.
    template <class T>
    Engine::Routine OpenPopupAsync(std::string popupName, std::function<void(T*)> onOpened,
                                   bool darkenBackground, float delayTime);

    /// Fades a panel image towards kPanelAlpha over time real seconds.
    Engine::Routine FadeIn(Engine::Image* image, float time);
    /// Fades a panel image towards 0 over time real seconds, then calls onComplete.
    Engine::Routine FadeOut(Engine::Image* image, float time, std::function<void()> onComplete);

private:
    Engine::Routine Fade(Engine::Image* image, float seconds, float target, std::function<void()> onComplete);
    /// Steps A.3 to A.4.2: the panel and the popup under the canvas; null when nothing could be made.
    Engine::GameObject* CreatePopupObject(const Engine::Prefab* prefab, std::string_view popupName);
    /// Steps A.4.3 and A.4.4: the set-up callback, then the stack; a popup whose set-up throws is
    /// logged and closed again, so that it does not stay on screen with its panel blocking touches.
    void FinishOpening(Engine::GameObject& popupObject, std::string_view popupName,
                       const std::function<void()>& setUp);
    void FadeOutPanel(const Engine::Ref<Engine::GameObject>& panel);
};

template <class T>
Engine::Routine BaseScene::OpenPopupAsync(std::string popupName, std::function<void(T*)> onOpened,
                                          bool darkenBackground, float delayTime) {
    (void)darkenBackground;
    if (delayTime > 0.0f) co_await Engine::Wait::Realtime(delayTime);
    const auto request = runtime().resources().LoadAsync(popupName);
    while (!request->isDone()) co_await Engine::Wait::NextFrame();
    Engine::GameObject* created = CreatePopupObject(request->prefab, popupName);
    if (!created) co_return;
    Engine::Ref<Engine::GameObject> popupObject(created);
    T* component = created->GetComponent<T>();
    Engine::Ref<T> componentRef(component);
    FinishOpening(*created, popupName, [&onOpened, &componentRef, component] {
        if (onOpened) onOpened(componentRef ? component : nullptr);
    });
}

}  // namespace Tamberlo
