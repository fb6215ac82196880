/*
 * Passes a change of menu screen to the subscribed handlers, new screen first.
 */
#include "core/MenuScreenChannel.h"

namespace Tamberlo {

void MenuScreenChannel::RaiseEvent(MenuScreenType currentScreenType, MenuScreenType previousScreenType) {
    MenuScreenChanged.Invoke(currentScreenType, previousScreenType);
}

}  // namespace Tamberlo
