/*
 * Reads the simulator's description of a board, forcing the pin numbers into ranges that fit one
 * another.
 */
#include "BoardPins.h"

#include <QJsonArray>

#include <algorithm>

namespace {

// More pins than any board has would only come from a broken simulator.
constexpr int mostPins = 100;

} // namespace

BoardPins BoardPins::fromJson(const QJsonObject &ready)
{
    BoardPins pins;
    pins.mcu = ready.value(QLatin1String("mcu")).toString();
    pins.count = std::clamp(ready.value(QLatin1String("pins")).toInt(), 0, mostPins);
    pins.firstAnalog
            = std::clamp(ready.value(QLatin1String("analog_first")).toInt(), 0, pins.count);
    // Bounded by what was clamped before it: with 20 pins and the first analog one at 14, at most
    // 6 inputs are kept.
    pins.analogInputs = std::clamp(
            ready.value(QLatin1String("analog_inputs")).toInt(), 0, pins.count - pins.firstAnalog);
    const QJsonArray pwm = ready.value(QLatin1String("pwm")).toArray();
    for (const QJsonValue &pin : pwm)
        pins.pwm.insert(pin.toInt());
    return pins;
}
