/*
 * Turns the Lang values from 0 up to kLangCount into codes and has the localization service load
 * their tables, returning the problems it reports.
 */
#include "content/hud/TranslationTables.h"

#include <string_view>

#include "core/Lang.h"
#include "engine/i18n/Localization.h"

namespace Tamberlo {

std::vector<std::string> TranslationTables::Install(Engine::Runtime& runtime,
                                                    const std::filesystem::path& assetDir) {
    std::vector<std::string> codes;
    for (std::int32_t i = 0; i < kLangCount; ++i) codes.push_back(ToString(static_cast<Lang>(i)));
    // The views point into codes, which must stay unchanged until LoadFolder returns.
    const std::vector<std::string_view> views(codes.begin(), codes.end());
    return Engine::Localization::Of(runtime).LoadFolder(assetDir / kFolder, views);
}

}  // namespace Tamberlo
