#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "support/TestRuntime.h"

namespace Tamberlo::Engine::UiTesting {

/// Writes "<object>:<hook>" for every pointer hook it receives into a shared journal.
class PointerRecorder : public Behaviour {
public:
    explicit PointerRecorder(std::vector<std::string>& journal) : journal_(journal) {}
    void OnPointerDown(const PointerEventData&) override { Note("Down"); }
    void OnPointerUp(const PointerEventData&) override { Note("Up"); }
    void OnPointerClick(const PointerEventData&) override { Note("Click"); }
    void OnBeginDrag(const PointerEventData&) override { Note("BeginDrag"); }
    void OnDrag(const PointerEventData& data) override {
        Note("Drag");
        lastDrag = data;
    }
    void OnEndDrag(const PointerEventData&) override { Note("EndDrag"); }
    PointerEventData lastDrag;

private:
    void Note(const char* hook) { journal_.push_back(gameObject().name() + ":" + hook); }
    std::vector<std::string>& journal_;
};

/// A headless runtime with one canvas laid out for a 1920 x 1080 screen, where canvas units and
/// pixels coincide except that y runs up in the canvas and down on the screen.
struct UiFixture : ::testing::Test {
    Testing::TestRuntime t;
    Input& input = Input::Of(t.runtime());
    Canvas* canvas = nullptr;
    std::vector<std::string> journal;

    void SetUp() override {
        input.SetScreenSize({1920, 1080});
        canvas = &t.Spawn<Canvas>("Canvas");
    }

    /// A child object with a rect anchored at the parent's bottom-left: pivot bottom-left at
    /// (x, y), size (w, h), canvas units.
    GameObject& Box(GameObject& parent, const std::string& name, float x, float y, float w, float h) {
        GameObject& go = t.CreateObject(name);
        go.transform().SetParent(&parent.transform(), false);
        RectTransform& rt = RectTransform::Of(go);
        rt.SetAnchors({0.0f, 0.0f});
        rt.SetPivot({0.0f, 0.0f});
        rt.SetAnchoredPosition({x, y});
        rt.SetSizeDelta({w, h});
        return go;
    }
    /// The same with an Image touch target.
    Image& ImageBox(GameObject& parent, const std::string& name, float x, float y, float w, float h) {
        return Box(parent, name, x, y, w, h).AddComponent<Image>();
    }
    PointerRecorder& Record(GameObject& go) { return go.AddComponent<PointerRecorder>(journal); }

    /// Screen pixel of a canvas point on the 1920 x 1080 screen.
    static glm::vec2 Px(float x, float y) { return {x, 1080.0f - y}; }

    void Down(std::int64_t id, glm::vec2 px) { input.InjectPointerDown(id, px); }
    void MoveTo(std::int64_t id, glm::vec2 px) { input.InjectPointerMove(id, px); }
    void Up(std::int64_t id, glm::vec2 px) { input.InjectPointerUp(id, px); }
    void Step(int frames = 1) { t.Step(frames); }
};

}  // namespace Tamberlo::Engine::UiTesting
