/*
 * Passes a press of the close button to the base popup's Close.
 */
#include "ui/menu/popups/DeliveryInfoPopup.h"

namespace Tamberlo {

void DeliveryInfoPopup::OnCloseButtonPressed() { Close(); }

}  // namespace Tamberlo
