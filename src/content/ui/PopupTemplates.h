#pragma once

namespace Tamberlo::Engine {
class Runtime;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

struct GameChannels;

/// Builds the popup templates of the game scene and registers them in the runtime's resources:
/// "Popups/StartGamePopup", "Popups/PausePopup", "Popups/CupCollectedPopup", "Popups/WinPopup",
/// "Popups/LosePopup", and the generic "Popups/AlertPopup". Each popup covers the 1920 x 1080 canvas
/// with a rounded window in the middle, animates in and out in real time ("Open", "Close"), and its
/// buttons are AnimatedButtons bound to the popup's handlers. Texts are translated when a popup is
/// made, so each opening shows the current language.
class PopupTemplates {
public:
    /// Resource path of the generic title-and-text popup.
    static constexpr const char* kAlertPopupPath = "Popups/AlertPopup";

    /// Registers (or replaces in place) every popup template, and the task element templates they use.
    static void Register(Engine::Runtime& runtime, const GameChannels& channels);
};

}  // namespace Tamberlo
