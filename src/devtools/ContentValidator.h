#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Tamberlo {

/// Checks the authored content for what would break or mislead the game at run time.
class ContentValidator {
public:
    /// Every problem of the content under assetDir, each "file:line:column: message" or, for a
    /// translation, "file: term \"key\": message"; empty when all is well.
    /// Covers the level catalogue: whatever its loader reports, plus the rules that span values
    /// (levels 1 to 20 once each, raw numbers running on across the episodes, one task per kind, star
    /// thresholds rising, or falling for time limits where less is better, each cup once per episode
    /// and on a level of its own, tile order, sets); then the routes against the sprites, vehicles,
    /// spawn data and tiles (RouteContentCheck); then the translation tables of every language
    /// (TranslationAudit), with RequiredTerms.
    static std::vector<std::string> Validate(const std::filesystem::path& assetDir);
    /// The terms the game's screens are known to ask for (the menu's terms, the language button's).
    static std::vector<std::string_view> RequiredTerms();
};

}  // namespace Tamberlo
