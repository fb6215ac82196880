/*
 * Settles the localization service's current language when the scene starts. SetLanguage copies
 * the service's enabled languages and then tries its sources in order: the stored choice, the
 * fixed language when detection is off, the device's language, and the default. The first one that
 * applies ends the search. IsLanguageSupported searches the copied list, so it depends on
 * SetLanguage having filled it.
 */
#include "presentation/lang/SimpleLanguageSelect.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/i18n/Localization.h"
#include "presentation/lang/DeviceLanguage.h"
#include "presentation/lang/LanguageChoice.h"

namespace Tamberlo {

SimpleLanguageSelect::SimpleLanguageSelect() : deviceLocale(&DeviceLanguage::Detect) {}

SimpleLanguageSelect& SimpleLanguageSelect::Install(Engine::Scene& scene) {
    Engine::GameObject& object = scene.CreateGameObject(std::string(kObjectName));
    auto& select = object.AddComponent<SimpleLanguageSelect>();
    // Detection is off in a plain component, so it has to be turned on here; setOnStart keeps its
    // default of true.
    select.autoDetect = true;
    select.defaultLanguage = Lang::en;
    return select;
}

void SimpleLanguageSelect::OnStart() {
    if (setOnStart)
        SetLanguage();
}

void SimpleLanguageSelect::SetLanguage() {
    Engine::Localization& localization = Engine::Localization::Of(runtime());
    // Must come before the checks below: with an empty list every language would count as
    // unsupported.
    supportedLanguages = localization.enabledLanguages();
    supportedLanguagesString.clear();
    for (const std::string& language : supportedLanguages) supportedLanguagesString += language + ",";

    // A language the player picked by hand outlasts every rule below; one whose table has since
    // gone away is warned about and the rules decide.
    if (const std::string stored = LanguageChoice::Stored(); !stored.empty() && IsLanguageSupported(stored)) {
        localization.SetCurrentLanguage(stored);
        return;
    }
    if (!autoDetect) {
        localization.SetCurrentLanguage(ToString(selectedLanguage));
        return;
    }
    // An empty function gives an empty locale, which maps to no language and ends at the default.
    const std::string device = deviceLocale ? deviceLocale() : std::string();
    // "pt-BR" becomes "pt" and then Lang::pt, while "de_DE" becomes "de", maps to nothing and
    // leaves the default to decide.
    if (const auto mapped = MapDeviceLanguage(DeviceLanguage::PrimaryCode(device))) {
        const std::string code = ToString(*mapped);
        // A mapped language whose table is not enabled logs a warning and also ends at the
        // default.
        if (IsLanguageSupported(code)) {
            localization.SetCurrentLanguage(code);
            return;
        }
    }
    localization.SetCurrentLanguage(ToString(defaultLanguage));
}

bool SimpleLanguageSelect::IsLanguageSupported(const std::string& langCode) const {
    if (std::find(supportedLanguages.begin(), supportedLanguages.end(), langCode) != supportedLanguages.end())
        return true;
    Engine::Log::Warning("[SimpleLanguageSelect:IsLanguageSupported] Language: " + langCode + " NOT supported.");
    return false;
}

std::optional<Lang> SimpleLanguageSelect::MapDeviceLanguage(std::string_view primaryCode) {
    if (primaryCode == "es")
        return Lang::es;
    if (primaryCode == "pt")
        return Lang::pt;
    if (primaryCode == "fr")
        return Lang::fr;
    return std::nullopt;
}

}  // namespace Tamberlo
