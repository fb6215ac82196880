#include "ui/game/hud/ClockReading.h"

#include <cmath>

#include "engine/i18n/Localization.h"

namespace Tamberlo {

ClockReading ClockReading::NumbersOf(float t) {
    ClockReading reading;
    reading.time = (t > 0.0f) ? t : 0.0f;
    reading.minutes = std::floor(reading.time / 60.0f);
    reading.seconds = std::floor(std::fmod(reading.time, 60.0f));
    return reading;
}

ClockReading ClockReading::Of(float t) {
    ClockReading reading = NumbersOf(t);
    reading.WriteText();
    return reading;
}

void ClockReading::WriteText() {
    text = Engine::Localization::Format(kFormat, minutes, seconds);
}

}  // namespace Tamberlo
