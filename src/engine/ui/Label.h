#pragma once

#include <string>
#include <utility>

#include "engine/render/FontStyle.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Rect.h"
#include "engine/ui/TextAnchor.h"

namespace Tamberlo::Engine {

/// Text in the interface font, placed inside its rect by alignment. The text may carry colour
/// tags (`<color=#rrggbb>...</color>`); untagged text takes color(). Not a touch target unless
/// told otherwise, so a caption over a button leaves the touches to the button.
class Label : public Graphic {
public:
    /// An empty white label of 36 units that takes no touches.
    Label() : Graphic(false) {}

    /// The text, UTF-8 with optional colour tags.
    const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    /// Text height, canvas units.
    float fontSize() const { return fontSize_; }
    /// Sizes <= 0 (and NaN) are taken as 1.
    void SetFontSize(float size);
    /// Regular or bold.
    FontStyle fontStyle() const { return fontStyle_; }
    void SetFontStyle(FontStyle style) { fontStyle_ = style; }
    /// Where the text block sits in the rect.
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor alignment) { alignment_ = alignment; }
    /// True: lines break between words at the rect's width; false: lines run past it.
    bool wrap() const { return wrap_; }
    void SetWrap(bool wrap) { wrap_ = wrap; }

    /// Where a text block of blockSize (canvas units) goes inside rect for an alignment.
    static Rect AlignBlock(Rect rect, glm::vec2 blockSize, TextAnchor alignment);

    /// Draws the text rasterised at the font size in screen pixels (nothing without a text renderer).
    void Draw(UiDrawContext& context, float groupAlpha) override;

private:
    std::string text_;
    float fontSize_ = 36.0f;
    FontStyle fontStyle_ = FontStyle::Regular;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool wrap_ = true;
};

}  // namespace Tamberlo::Engine
