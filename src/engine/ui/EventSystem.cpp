/*
 * Turns pointer records into interface hooks once a frame. OnFrameBegin first hands the screen
 * size to the canvases, then takes each pointer through press, move and release, with one Tracked
 * record per pointer id carrying what was hit from the first step to the last. Receiver finds who
 * takes an event, and Send delivers it with data MakeData builds from the pointer and its record.
 * Records hold objects by Ref, so the later steps check for null before using them.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <set>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/IPointerHandler.h"
#include "engine/ui/PointerEventData.h"

namespace Tamberlo::Engine {

EventSystem::EventSystem(Runtime& runtime) : runtime_(runtime), input_(Input::Of(runtime)) {}

EventSystem& EventSystem::Of(Runtime& runtime) {
    if (auto* system = runtime.GetSystem<EventSystem>())
        return *system;
    return runtime.AddSystem<EventSystem>(runtime);
}

void EventSystem::SetDragThreshold(float pixels) {
    // The comparison is false for NaN, so NaN also becomes 0.
    dragThreshold_ = pixels > 0.0f ? pixels : 0.0f;
}

void EventSystem::OnFrameBegin(Runtime&) {
    // Sizes go first, because the raycasts below convert pixels with each canvas's scale.
    UpdateScreenSize();
    // Copied: hooks may queue input, and a pointer's record must not change under the loop.
    std::vector<PointerState>& pointers = framePointers_;
    pointers = input_.pointers();
    // A tap that goes down and up within one frame passes through all three steps in order. A
    // pointer with no record, such as a mouse moving with nothing held, is skipped by the last
    // two.
    for (const PointerState& pointer : pointers) {
        if (pointer.pressed)
            Press(pointer);
        if (pointers_.count(pointer.id))
            Move(pointer);
        if (pointer.released && pointers_.count(pointer.id))
            Release(pointer);
    }
    // A record Input no longer has (its release was never reported) goes without hooks.
    std::erase_if(pointers_, [&pointers](const auto& entry) {
        return std::none_of(pointers.begin(), pointers.end(),
                            [&entry](const PointerState& pointer) { return pointer.id == entry.first; });
    });
}

void EventSystem::UpdateScreenSize() const {
    glm::ivec2 size = input_.screenSize();
    if (size.x <= 0 || size.y <= 0) {
        // Looked up again on each call until found, since the render system may be added later.
        if (!render_)
            render_ = runtime_.GetSystem<RenderSystem>();
        if (render_)
            size = render_->backend().TargetSize();
    }
    if (size.x <= 0 || size.y <= 0)
        return;
    if (size == appliedSize_ && runtime_.hierarchyVersion() == appliedVersion_)
        return;
    // Handing out a size is no matter of order, and a canvas that already has it needs nothing: only
    // one that differs is asked whether it is a root, which walks its ancestors.
    for (Canvas* canvas : runtime_.BehavioursOfType<Canvas>())
        if (canvas->live() && canvas->screenSize() != size && canvas->isRootCanvas())
            canvas->SetScreenSize(size);
    appliedSize_ = size;
    // Read after the loop because SetScreenSize itself marks the hierarchy changed; an earlier
    // reading would make the next call repeat the work.
    appliedVersion_ = runtime_.hierarchyVersion();
}

GameObject* EventSystem::Raycast(glm::vec2 pixels) const {
    std::vector<Canvas*>& canvases = raycastCanvases_;
    Canvas::RootCanvasesInDrawOrder(runtime_, canvases);
    // Draw order runs back to front, so the walk is reversed: of two canvases with equal
    // sortingOrder, the later created is tried first.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
        if (GameObject* hit = (*it)->Raycast(pixels))
            return hit;
    return nullptr;
}

GameObject* EventSystem::pressedObject(std::int64_t pointerId) const {
    const auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : it->second.hit.get();
}

bool EventSystem::Declares(const GameObject& object, PointerEventType type) {
    for (const Behaviour* behaviour : object.GetComponents<Behaviour>()) {
        if (!behaviour->live())
            continue;
        if (const auto* handler = dynamic_cast<const IPointerHandler*>(behaviour))
            if (handler->HandlesPointerEvent(type))
                return true;
    }
    return false;
}

GameObject* EventSystem::Receiver(GameObject* hit, PointerEventType type) {
    for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
        if (Declares(t->gameObject(), type))
            return &t->gameObject();
    return nullptr;
}

void EventSystem::Send(GameObject* hit, PointerEventType type, const PointerEventData& data) {
    if (!hit)
        return;
    // The receivers are gathered before any hook runs, so a hook that alters the hierarchy does
    // not change who is called. Each one is checked again just before its turn.
    std::vector<Ref<Behaviour>> targets;
    const auto collect = [&targets](GameObject& object) {
        for (Behaviour* behaviour : object.GetComponents<Behaviour>())
            if (behaviour->live())
                targets.emplace_back(behaviour);
    };
    collect(*hit);
    // The search starts at the parent because the hit object is already collected. With an
    // undeclaring icon inside a button, the icon's behaviours are called first, then the button's.
    if (!Declares(*hit, type)) {
        Transform* parent = hit->transform().parent();
        if (GameObject* ancestor = Receiver(parent ? &parent->gameObject() : nullptr, type))
            collect(*ancestor);
    }
    for (const Ref<Behaviour>& ref : targets) {
        Behaviour* b = ref.get();
        if (!b || !b->live())
            continue;
        runtime_.CallHook(*b, [b, type, &data] {
            switch (type) {
                case PointerEventType::PointerDown:
                    b->OnPointerDown(data);
                    break;
                case PointerEventType::PointerUp:
                    b->OnPointerUp(data);
                    break;
                case PointerEventType::PointerClick:
                    b->OnPointerClick(data);
                    break;
                case PointerEventType::BeginDrag:
                    b->OnBeginDrag(data);
                    break;
                case PointerEventType::Drag:
                    b->OnDrag(data);
                    break;
                case PointerEventType::EndDrag:
                    b->OnEndDrag(data);
                    break;
            }
        });
    }
}

PointerEventData EventSystem::MakeData(const PointerState& pointer, const Tracked* tracked,
                                       GameObject* current) const {
    PointerEventData data;
    data.pointerId = pointer.id;
    data.isMouse = pointer.isMouse;
    data.position = pointer.position;
    data.pressPosition = tracked ? tracked->pressPosition : pointer.pressPosition;
    data.delta = pointer.delta;
    data.pointerCurrentRaycast = current;
    // The pressed object's canvas decides the scale, even while the pointer is over another
    // canvas; what lies under the pointer now is used only when the pressed object is gone.
    GameObject* hit = tracked ? tracked->hit.get() : current;
    if (const GameObject* anchor = hit ? hit : current)
        if (const Canvas* canvas = anchor->GetComponentInParent<Canvas>(true))
            data.scaleFactor = canvas->rootCanvas().scaleFactor();
    if (tracked) {
        data.pointerPress = tracked->press.get();
        data.pointerDrag = tracked->drag.get();
        data.dragging = tracked->dragging;
        data.eligibleForClick = tracked->eligibleForClick;
    }
    return data;
}

void EventSystem::Press(const PointerState& pointer) {
    GameObject* hit = Raycast(pointer.position);
    Tracked tracked;
    tracked.hit = hit;
    tracked.pressPosition = pointer.pressPosition;
    if (hit) {
        GameObject* click = Receiver(hit, PointerEventType::PointerClick);
        // Without a click receiver the hit object stands in, so it can still be clicked itself.
        // The drag receiver has no such fallback and may stay null.
        tracked.press = click ? click : hit;
        tracked.drag = Receiver(hit, PointerEventType::BeginDrag);
    }
    // Stored even when nothing was hit, and before the hooks, so pressedObject already answers
    // inside OnPointerDown.
    auto& entry = pointers_[pointer.id] = tracked;
    Send(hit, PointerEventType::PointerDown, MakeData(pointer, &entry, hit));
}

void EventSystem::Move(const PointerState& pointer) {
    auto it = pointers_.find(pointer.id);
    if (it == pointers_.end())
        return;
    GameObject* hit = it->second.hit.get();
    if (!hit)
        return;
    if (!it->second.dragging) {
        const float travelled = glm::length(pointer.position - it->second.pressPosition);
        // Distance is measured straight from the press point: at a threshold of 10, an offset of
        // (6, 8) is exactly 10 and starts the drag. The first test keeps a threshold of 0 from
        // starting one without movement.
        if (travelled <= 0.0f || travelled < dragThreshold_)
            return;
        it->second.dragging = true;
        GameObject* drag = it->second.drag.get();
        // A scroll view dragging a button's press away cancels the click. When one object takes
        // both, or nothing declares the drag, the click stays possible.
        if (drag && drag != it->second.press.get())
            it->second.eligibleForClick = false;
        Send(hit, PointerEventType::BeginDrag, MakeData(pointer, &it->second, Raycast(pointer.position)));
        // Hooks have just run, so the record is looked up afresh instead of trusting the old
        // iterator.
        it = pointers_.find(pointer.id);
        if (it == pointers_.end())
            return;
    }
    if (pointer.delta != glm::vec2(0.0f))
        Send(hit, PointerEventType::Drag, MakeData(pointer, &it->second, Raycast(pointer.position)));
}

void EventSystem::Release(const PointerState& pointer) {
    auto it = pointers_.find(pointer.id);
    if (it == pointers_.end())
        return;
    const Tracked tracked = it->second;
    // Removed before the hooks, so pressedObject already returns null inside OnPointerUp; the copy
    // serves the remaining events.
    pointers_.erase(it);
    GameObject* hit = tracked.hit.get();
    if (!hit)
        return;
    GameObject* over = Raycast(pointer.position);
    Send(hit, PointerEventType::PointerUp, MakeData(pointer, &tracked, over));
    if (tracked.eligibleForClick && over && tracked.hit.get()) {
        GameObject* overClick = Receiver(over, PointerEventType::PointerClick);
        // Uses the same fallback as Press so the two compare alike: down on a button's icon and up
        // on its label both resolve to the button.
        if ((overClick ? overClick : over) == tracked.press.get())
            Send(tracked.hit.get(), PointerEventType::PointerClick, MakeData(pointer, &tracked, over));
    }
    // The hit is read from its Ref again because the up and click hooks have run since. The end of
    // a drag comes last, after any click.
    if (tracked.dragging && tracked.hit.get())
        Send(tracked.hit.get(), PointerEventType::EndDrag, MakeData(pointer, &tracked, over));
}

}  // namespace Tamberlo::Engine
