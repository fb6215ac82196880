#pragma once

#include <string>

#include "shell/Popup.h"

namespace Tamberlo::Engine {
class Label;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

/// A generic popup with a title and a text, closed by either of its buttons.
class AlertPopup : public Popup {
public:
    Engine::Label* titleText = nullptr;  ///< the title label
    Engine::Label* bodyText = nullptr;   ///< the text label

    /// Sets the title.
    void SetTitle(const std::string& text);
    /// Sets the text.
    void SetText(const std::string& text);
    /// The main button: closes the popup.
    void OnButtonPressed();
    /// The close button: closes the popup.
    void OnCloseButtonPressed();
};

}  // namespace Tamberlo
