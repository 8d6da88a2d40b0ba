/*
 * Turns one JSON frame into a BoardReport, pulling pin values into their ranges on the way; a
 * missing or mistyped field reads as zero, empty or false instead of failing.
 */
#include "BoardReport.h"

#include <QJsonArray>

#include <algorithm>

namespace {

PinReading pinReading(const QJsonArray &fields)
{
    PinReading pin;
    pin.level = fields.at(PinReading::LevelField).toInt() ? 1 : 0;
    pin.mode = PinReading::Mode(std::clamp(fields.at(PinReading::ModeField).toInt(),
                                           int(PinReading::Input),
                                           int(PinReading::Output)));
    pin.dutyPermille = std::clamp(fields.at(PinReading::DutyField).toInt(), 0, 1000);
    pin.pulseUs = std::max(0, fields.at(PinReading::PulseField).toInt());
    pin.periodUs = std::max(0, fields.at(PinReading::PeriodField).toInt());
    pin.changedUs = qint64(std::max(0.0, fields.at(PinReading::ChangedField).toDouble()));
    return pin;
}

} // namespace

BoardReport BoardReport::fromJson(const QJsonObject &frame)
{
    using namespace SimulatorReport;
    BoardReport report;
    // Read as a double, since toInt gives 0 for a number beyond the int range, which microseconds
    // pass after about 36 minutes.
    report.timeUs = qint64(std::max(0.0, frame.value(QLatin1String(Key::timeUs)).toDouble()));
    report.halted
            = frame.value(QLatin1String(Key::state)).toString() == QLatin1String(State::halted);
    report.sent = frame.value(QLatin1String(Key::sent)).toInt();
    report.received = frame.value(QLatin1String(Key::received)).toInt();
    const QJsonArray pins = frame.value(QLatin1String(Key::pins)).toArray();
    // A pin's place in the array is its number, so an entry that is not an array still adds a
    // reading of zeros; skipping it would shift every pin after it.
    for (const QJsonValue &pin : pins)
        report.pins.append(pinReading(pin.toArray()));
    const QJsonArray steppers = frame.value(QLatin1String(Key::steppers)).toArray();
    for (const QJsonValue &stepper : steppers)
        report.steppers.append(qint64(stepper.toDouble()));
    return report;
}

PinReading BoardReport::pin(int number) const
{
    return number >= 0 && number < pins.size() ? pins.at(number) : PinReading();
}
