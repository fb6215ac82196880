/*
 * Switches the localization service's language on the player's behalf and remembers the code in
 * the preference store. ChooseNext only picks a code and passes it to Choose, which does the
 * checking, switching and saving. Each access to the store is guarded, so the class also works
 * where none is installed.
 */
#include "presentation/lang/LanguageChoice.h"

#include <algorithm>

#include "core/PersistManager.h"
#include "engine/core/Log.h"
#include "engine/i18n/Localization.h"

namespace Tamberlo {

std::string LanguageChoice::Stored() {
    // Tools that run without a store (the validator, bare tests) simply have no choice.
    if (PersistManager::Store() == nullptr)
        return {};
    return PersistManager::GetStringParam(kPreferenceKey, "");
}

bool LanguageChoice::Choose(Engine::Runtime& runtime, std::string_view code) {
    Engine::Localization& localization = Engine::Localization::Of(runtime);
    const auto& enabled = localization.enabledLanguages();
    // Checked before anything changes, so a refused code reaches neither the service nor the
    // store.
    if (std::find(enabled.begin(), enabled.end(), code) == enabled.end()) {
        std::string list;
        for (const std::string& language : enabled) list += (list.empty() ? "" : " ") + language;
        Engine::Log::Error("[LanguageChoice] Language \"" + std::string(code) +
                           "\" has no translations; choose one of: " + list);
        return false;
    }
    localization.SetCurrentLanguage(code);
    // Without a store the switch still holds for this run; it is just not remembered.
    if (PersistManager::Store() != nullptr)
        PersistManager::SaveStringParam(kPreferenceKey, code);
    return true;
}

std::string LanguageChoice::ChooseNext(Engine::Runtime& runtime) {
    Engine::Localization& localization = Engine::Localization::Of(runtime);
    const auto& enabled = localization.enabledLanguages();
    if (enabled.empty())
        return localization.currentLanguage();
    const auto it = std::find(enabled.begin(), enabled.end(), localization.currentLanguage());
    // With en, es, fr enabled and fr current, (2 + 1) % 3 gives 0, so en follows. A current
    // language outside the list also leads to the first entry.
    const std::size_t next = it == enabled.end() ? 0 : (static_cast<std::size_t>(it - enabled.begin()) + 1) % enabled.size();
    const std::string code = enabled[next];
    Choose(runtime, code);
    return code;
}

void LanguageChoice::Clear() {
    // An empty string reads back exactly like an absent key, since Stored defaults to "".
    if (PersistManager::Store() != nullptr)
        PersistManager::SaveStringParam(kPreferenceKey, "");
}

}  // namespace Tamberlo
