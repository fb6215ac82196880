#pragma once

#include <string>
#include <string_view>

namespace Tamberlo {

/// The language the player set on the device, read from the platform.
class DeviceLanguage {
public:
    /// Not instantiated: everything is static.
    DeviceLanguage() = delete;

    /// The device's first preferred locale ("es_MX", "pt-BR", "fr"): SDL's preferred locales, else
    /// the POSIX variables LC_ALL, LC_MESSAGES and LANG in that order. Empty when none is set.
    static std::string Detect();
    /// The lower-case language of a locale, without region, script, encoding or modifier
    /// ("es_MX.UTF-8" → "es", "pt-BR" → "pt"); empty for "", "C" and "POSIX", which name no language.
    static std::string PrimaryCode(std::string_view locale);
};

}  // namespace Tamberlo
