#pragma once

#include <cstdint>
#include <string>

namespace Tamberlo {

/// The voices the theme composer can play.
enum class ThemeInstrument : std::int32_t {
    MARIMBA = 0,  ///< struck wooden bars: the menu's lead
    LEAD = 1,     ///< soft reed-like lead with a late vibrato
    BASS = 2,     ///< round plucked bass
    PAD = 3,      ///< quiet sustained chord voice
    PLUCK = 4,    ///< short muted chord stab
    KICK = 5,     ///< bass drum
    SNARE = 6,    ///< light snare
    HIHAT = 7,    ///< closed hi-hat
};

/// Number of values of ThemeInstrument; they run from 0 to 7.
inline constexpr std::int32_t kThemeInstrumentCount = 8;

/// The value's name ("MARIMBA"); a value outside the enumeration gives its number.
std::string ToString(ThemeInstrument value);

}  // namespace Tamberlo
