#pragma once

#include "core/EventList.h"
#include "core/MenuScreenType.h"
#include "engine/core/Asset.h"

namespace Tamberlo {

/// Announces each change of the menu screen.
class MenuScreenChannel : public Engine::Asset {
public:
    /// Handlers receiving (current, previous).
    EventList<MenuScreenType, MenuScreenType> MenuScreenChanged;

    /// Delivers the new and the previous screen.
    void RaiseEvent(MenuScreenType currentScreenType, MenuScreenType previousScreenType);
};

}  // namespace Tamberlo
