#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Lang.h"
#include "engine/core/Behaviour.h"

namespace Tamberlo::Engine {
class Scene;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

/// Chooses the language of every translated text when its scene starts: the player's stored hand
/// choice when there is one, else a fixed language, or the device's language where the game follows
/// it, falling back to a default.
class SimpleLanguageSelect : public Engine::Behaviour {
public:
    /// Name of the object Install creates.
    static constexpr std::string_view kObjectName = "LanguageSelect";

    bool setOnStart = true;               ///< choose the language on the first frame
    Lang defaultLanguage = Lang::en;      ///< used when detection finds no supported language
    Lang selectedLanguage = Lang::en;     ///< used when autoDetect is off
    bool autoDetect = false;              ///< follow the device's language
    std::string supportedLanguagesString; ///< the service's languages, each followed by "," (display only)
    std::vector<std::string> supportedLanguages;  ///< the service's languages, filled by SetLanguage
    /// Where the device's locale comes from ("es_MX"); DeviceLanguage::Detect unless a test replaces it.
    std::function<std::string()> deviceLocale;

    /// Reads the device through DeviceLanguage::Detect.
    SimpleLanguageSelect();

    /// Adds an object with a selector that follows the device (autoDetect on, default English) to
    /// scene; it chooses on its first frame, before texts built later in that frame are translated.
    static SimpleLanguageSelect& Install(Engine::Scene& scene);

    /// Chooses and sets the current language of the runtime's localization service.
    void SetLanguage();
    /// Whether supportedLanguages holds langCode; when not, logs a warning naming it.
    bool IsLanguageSupported(const std::string& langCode) const;
    /// The language a device language code stands for where the game follows the device: "es", "pt"
    /// and "fr"; nothing for every other code, English, German and Italian included.
    static std::optional<Lang> MapDeviceLanguage(std::string_view primaryCode);

    /// Calls SetLanguage when setOnStart is on.
    void OnStart() override;
};

}  // namespace Tamberlo
