#pragma once

#include "shell/Popup.h"

namespace Tamberlo {

/// Explains the delivery levels and the transport vehicle.
class DeliveryInfoPopup : public Popup {
public:
    /// Bound to the close button.
    void OnCloseButtonPressed();
};

}  // namespace Tamberlo
