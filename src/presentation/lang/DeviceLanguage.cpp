/*
 * Finds the device's locale and cuts locales down to a bare language. Detect asks SDL first and
 * turns to the environment variables when PrimaryCode finds no language in SDL's answer, so a "C"
 * from SDL falls through. A variable's value is returned whole, without that test.
 */
#include "presentation/lang/DeviceLanguage.h"

#include <SDL_locale.h>

#include <cctype>
#include <cstdlib>

namespace Tamberlo {

namespace {

std::string FromSdl() {
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (locales == nullptr)
        return {};
    std::string locale;
    if (locales[0].language != nullptr) {
        locale = locales[0].language;
        if (locales[0].country != nullptr)
            locale += std::string("_") + locales[0].country;
    }
    // The caller owns SDL's list; its strings are copied into locale before this frees them.
    SDL_free(locales);
    return locale;
}

}  // namespace

std::string DeviceLanguage::Detect() {
    if (std::string locale = FromSdl(); !PrimaryCode(locale).empty())
        return locale;
    // SDL reads these too on most systems; they are asked again for builds where it reports nothing.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // A variable that is set but empty counts as unset.
        if (value != nullptr && *value != '\0')
            return value;
    }
    return {};
}

std::string DeviceLanguage::PrimaryCode(std::string_view locale) {
    // Without a separator end is npos, and substr takes the whole text.
    const std::size_t end = locale.find_first_of("_-.@");
    const std::string_view language = locale.substr(0, end);
    if (language == "C" || language == "POSIX")
        return {};
    std::string code;
    for (const char c : language) {
        if (!std::isalpha(static_cast<unsigned char>(c)))
            return {};
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return code;
}

}  // namespace Tamberlo
