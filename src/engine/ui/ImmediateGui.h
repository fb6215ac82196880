#pragma once

#include <string_view>
#include <vector>

#include "engine/ui/GuiCommand.h"
#include "engine/ui/GuiStyle.h"
#include "engine/ui/Rect.h"

namespace Tamberlo::Engine {

class RenderBackend;
class TextRenderer;

/// The immediate-mode overlay: during OnGui, behaviours call Label and Box with rects in screen
/// pixels (origin top-left, y down); what they ask for is drawn once, after every canvas, and
/// forgotten before the next frame's OnGui.
class ImmediateGui {
public:
    /// The look of Box: white centred text on a translucent dark panel.
    static GuiStyle DefaultBoxStyle();

    /// Text in the rect, in the default style (14 px white, top-left).
    void Label(Rect rect, std::string_view text);
    /// Text in the rect, in a style.
    void Label(Rect rect, std::string_view text, const GuiStyle& style);
    /// A panel, in the default box style.
    void Box(Rect rect);
    /// A panel with text, in the default box style.
    void Box(Rect rect, std::string_view text);
    /// A panel with text, in a style (its background is the panel colour).
    void Box(Rect rect, std::string_view text, const GuiStyle& style);

    /// What was asked for since the last Clear, in order.
    const std::vector<GuiCommand>& commands() const { return commands_; }
    /// Forgets every command.
    void Clear() { commands_.clear(); }
    /// Draws the commands on backend; text needs a text renderer (null: boxes only).
    void Draw(RenderBackend& backend, TextRenderer* text) const;

private:
    std::vector<GuiCommand> commands_;
};

}  // namespace Tamberlo::Engine
