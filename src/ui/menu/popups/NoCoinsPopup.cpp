/*
 * Closes through the base popup; opening needs no work of its own.
 */
#include "ui/menu/popups/NoCoinsPopup.h"

namespace Tamberlo {

void NoCoinsPopup::OnPopupOpen() {}

void NoCoinsPopup::OnCloseButtonPressed() { Close(); }

}  // namespace Tamberlo
