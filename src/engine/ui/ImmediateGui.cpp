/*
 * Records labels and boxes as commands and paints them later in the order of the calls, so later
 * ones cover earlier ones. Both kinds are stored alike and differ only in their default style.
 * Draw leaves the list untouched, so without Clear between frames the commands pile up.
 */
#include "engine/ui/ImmediateGui.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/RenderBackend.h"
#include "engine/render/TextRenderer.h"

namespace Tamberlo::Engine {

GuiStyle ImmediateGui::DefaultBoxStyle() {
    GuiStyle style;
    style.background = {0.1f, 0.1f, 0.1f, 0.7f};
    style.alignment = TextAnchor::MiddleCenter;
    return style;
}

void ImmediateGui::Label(Rect rect, std::string_view text) {
    Label(rect, text, GuiStyle{});
}

void ImmediateGui::Label(Rect rect, std::string_view text, const GuiStyle& style) {
    commands_.push_back({rect, std::string(text), style});
}

void ImmediateGui::Box(Rect rect) {
    Box(rect, {}, DefaultBoxStyle());
}

void ImmediateGui::Box(Rect rect, std::string_view text) {
    Box(rect, text, DefaultBoxStyle());
}

void ImmediateGui::Box(Rect rect, std::string_view text, const GuiStyle& style) {
    commands_.push_back({rect, std::string(text), style});
}

void ImmediateGui::Draw(RenderBackend& backend, TextRenderer* text) const {
    for (const GuiCommand& command : commands_) {
        const Rect& r = command.rect;
        const GuiStyle& style = command.style;
        if (style.background.a > 0.0f)
            backend.DrawQuad(0, {r.x, r.y, r.width, r.height}, style.background);
        if (!text || command.text.empty())
            continue;
        // 0 stands for no wrapping, so a wrapped rect narrower than one pixel is raised to 1.
        const int maxWidth = style.wrap ? std::max(1, static_cast<int>(std::floor(r.width))) : 0;
        const TextureInfo texture = text->Texture(command.text, std::max(1, style.fontSize),
                                                  glm::vec3(style.textColor), style.fontStyle, maxWidth);
        if (texture.handle == 0)
            continue;
        const glm::vec2 size(texture.size);
        // The anchor's number encodes column (index % 3) and row (index / 3). Index 4 is column 1,
        // row 1: text 20 high in a 100-high rect starts 40 below its top.
        const int index = static_cast<int>(style.alignment);
        const float x = r.x + (r.width - size.x) * 0.5f * static_cast<float>(index % 3);
        const float y = r.y + (r.height - size.y) * 0.5f * static_cast<float>(index / 3);
        backend.DrawQuad(texture.handle, {x, y, size.x, size.y}, {1.0f, 1.0f, 1.0f, style.textColor.a});
    }
}

}  // namespace Tamberlo::Engine
