/*
 * Closes the popup first, then runs the quit callback if one was set.
 */
#include "ui/menu/popups/QuitPopup.h"

namespace Tamberlo {

void QuitPopup::OnQuitButtonPressed() {
    Close();
    if (onQuit) onQuit();
}

void QuitPopup::OnCloseButtonPressed() { Close(); }

}  // namespace Tamberlo
