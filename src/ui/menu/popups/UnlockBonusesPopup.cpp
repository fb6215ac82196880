/*
 * Chooses one of three bonus panels from two flags while the popup is being created, and logs both
 * flags; with neither set, no panel is shown.
 */
#include "ui/menu/popups/UnlockBonusesPopup.h"

#include <string>

#include "core/GameSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Tamberlo {

namespace {

void SetShown(Engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

const char* Written(bool value) { return value ? "True" : "False"; }

}  // namespace

void UnlockBonusesPopup::OnCreate() {
    Popup::OnCreate();
    // Hiding all three first means that at most one panel ends up visible, whatever state the
    // scene gave them.
    SetShown(_vehicleBonus, false);
    SetShown(_episodeBonus, false);
    SetShown(_fullBonus, false);
    const bool first = GameSettings::FIRST_BONUS;
    const bool second = GameSettings::SECOND_BONUS;
    Engine::Log::Info(std::string(kLogPrefix) + Written(first) + std::string(kLogMiddle) + Written(second));
    // The pair is tested first: with both flags true, the test of first alone would show the
    // vehicle panel.
    if (first && second) {
        SetShown(_fullBonus, true);
    } else if (first) {
        SetShown(_vehicleBonus, true);
    } else if (second) {
        SetShown(_episodeBonus, true);
    }
}

void UnlockBonusesPopup::OnPopupOpen() {}

void UnlockBonusesPopup::OnCloseButtonPressed() { Close(); }

}  // namespace Tamberlo
