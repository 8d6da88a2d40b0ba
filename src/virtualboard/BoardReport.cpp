/*
 * Turns one JSON frame of the simulator into plain values, reading each pin through pinState.
 * Missing or mistyped fields come out as zero or empty, so a short frame still gives a report.
 */
#include "BoardReport.h"

#include <QJsonArray>

#include <algorithm>

namespace {

// The fields are known by their place in the array alone; a place past its end reads as 0.
PinState pinState(const QJsonArray &fields)
{
    PinState pin;
    pin.level = fields.at(0).toInt() ? 1 : 0;
    pin.mode = PinState::Mode(std::clamp(fields.at(1).toInt(), 0, 2));
    pin.dutyPermille = std::clamp(fields.at(2).toInt(), 0, 1000);
    pin.pulseUs = std::max(0, fields.at(3).toInt());
    pin.periodUs = std::max(0, fields.at(4).toInt());
    // Read as a double because toInt covers 32 bits, which microseconds outgrow after some 36
    // minutes.
    pin.changedUs = qint64(std::max(0.0, fields.at(5).toDouble()));
    return pin;
}

} // namespace

BoardReport BoardReport::fromJson(const QJsonObject &frame)
{
    BoardReport report;
    report.timeUs = qint64(std::max(0.0, frame.value(QLatin1String("time_us")).toDouble()));
    report.halted = frame.value(QLatin1String("state")).toString() == QLatin1String("halted");
    report.sent = frame.value(QLatin1String("tx")).toInt();
    report.received = frame.value(QLatin1String("rx")).toInt();
    const QJsonArray pins = frame.value(QLatin1String("pins")).toArray();
    for (const QJsonValue &pin : pins)
        report.pins.append(pinState(pin.toArray()));
    const QJsonArray steppers = frame.value(QLatin1String("steppers")).toArray();
    for (const QJsonValue &stepper : steppers)
        report.steppers.append(qint64(stepper.toDouble()));
    return report;
}

PinState BoardReport::pin(int number) const
{
    return number >= 0 && number < pins.size() ? pins.at(number) : PinState();
}
