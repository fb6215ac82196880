/*
 * Writes the two texts into whichever labels are set and sends both buttons to the inherited
 * Close().
 */
#include "shell/AlertPopup.h"

#include "engine/ui/Label.h"

namespace Tamberlo {

void AlertPopup::SetTitle(const std::string& text) {
    if (titleText) titleText->SetText(text);
}

void AlertPopup::SetText(const std::string& text) {
    if (bodyText) bodyText->SetText(text);
}

void AlertPopup::OnButtonPressed() { Close(); }

void AlertPopup::OnCloseButtonPressed() { Close(); }

}  // namespace Tamberlo
