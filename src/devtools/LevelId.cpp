/*
 * Converts between a level and its short name such as "E01-05". Parse accepts nothing but that
 * exact form.
 */
#include "devtools/LevelId.h"

#include <cstdio>

namespace Tamberlo {

std::optional<LevelId> LevelId::Parse(std::string_view text) {
    // The length is checked first, so the fixed positions read below lie inside the text.
    if (text.size() != 6 || text[3] != '-') return std::nullopt;
    const auto episode = ParseGameEpisode(text.substr(0, 3));
    if (!episode || *episode == GameEpisode::UNDEFINED) return std::nullopt;
    const char tens = text[4];
    const char ones = text[5];
    if (tens < '0' || tens > '9' || ones < '0' || ones > '9') return std::nullopt;
    const int level = (tens - '0') * 10 + (ones - '0');
    if (level < 1 || level > 20) return std::nullopt;
    return LevelId{*episode, level};
}

std::string LevelId::ToString() const {
    char text[16];
    std::snprintf(text, sizeof text, "%s-%02d", Tamberlo::ToString(episode).c_str(), levelNum);
    return text;
}

}  // namespace Tamberlo
