/*
 * Reads the simulator's description of the microcontroller and limits its numbers so that the
 * analog inputs lie within the pin count.
 */
#include "BoardPins.h"

#include "SimulatorProtocol.h"

#include <QJsonArray>

#include <algorithm>

namespace {

// More pins than any board has would only come from a broken simulator.
constexpr int mostPins = 100;

} // namespace

BoardPins BoardPins::fromJson(const QJsonObject &ready)
{
    using namespace SimulatorReport;
    BoardPins pins;
    pins.mcu = ready.value(QLatin1String(Key::mcu)).toString();
    // Each limit rests on the value before it, so the order matters: with 20 pins and the first
    // analog at 14, at most 6 inputs remain.
    pins.count = std::clamp(ready.value(QLatin1String(Key::pins)).toInt(), 0, mostPins);
    pins.firstAnalog
            = std::clamp(ready.value(QLatin1String(Key::analogFirst)).toInt(), 0, pins.count);
    pins.analogInputs = std::clamp(ready.value(QLatin1String(Key::analogInputs)).toInt(),
                                   0,
                                   pins.count - pins.firstAnalog);
    const QJsonArray pwm = ready.value(QLatin1String(Key::pwm)).toArray();
    for (const QJsonValue &pin : pwm)
        pins.pwm.insert(pin.toInt());
    return pins;
}
