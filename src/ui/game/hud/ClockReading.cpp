#include "ui/game/hud/ClockReading.h"

#include <cmath>

#include "engine/i18n/Localization.h"

namespace Tamberlo {

ClockReading ClockReading::Of(float t) {
    ClockReading reading;
    reading.time = (t > 0.0f) ? t : 0.0f;
    reading.minutes = std::floor(reading.time / 60.0f);
    reading.seconds = std::floor(std::fmod(reading.time, 60.0f));
    reading.text = Engine::Localization::Format(kFormat, reading.minutes, reading.seconds);
    return reading;
}

}  // namespace Tamberlo
