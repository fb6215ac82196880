#include "ui/game/hud/ClockReading.h"

#include <charconv>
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

namespace {

// Numbers up to this are whole and exact in a float, and written by the formatter as their digits.
constexpr float kPlainLimit = 1.0e9f;

bool Plain(float value) {
    return value >= 0.0f && value < kPlainLimit && value == std::floor(value);
}

// The digits of value, at least two: what kFormat's "00" writes for a plain number.
void AppendTwoDigits(std::string& out, float value) {
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, static_cast<long long>(value)).ptr;
    if (end - digits < 2)
        out += '0';
    out.append(digits, end);
}

}  // namespace

void ClockReading::WriteText() {
    // The general formatter parses its pattern and writes each number out in full every time; the
    // plain readings that clocks show are written directly, to the same text.
    if (!Plain(minutes) || !Plain(seconds)) {
        text = Engine::Localization::Format(kFormat, minutes, seconds);
        return;
    }
    text.clear();
    AppendTwoDigits(text, minutes);
    text += ':';
    AppendTwoDigits(text, seconds);
}

}  // namespace Tamberlo
