/*
 * Converts raw pin readings, step counts and analog values into degrees, percent and volts.
 */
#include "DeviceReadings.h"

#include "BoardReport.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace {

constexpr int zeroDegreesUs = 544;
constexpr int fullTurnUs = 2400;
// Pulses far outside the servo's range are some other signal.
constexpr int shortestServoPulseUs = 400;
constexpr int longestServoPulseUs = 2700;
// 32 steps of the motor times its 64:1 gears.
constexpr int stepsPerRevolution = 2048;

} // namespace

std::optional<int> servoAngle(const PinReading &pin)
{
    if (pin.pulseUs < shortestServoPulseUs || pin.pulseUs > longestServoPulseUs)
        return std::nullopt;
    // 1472 us gives 928 * 180 / 1856 = 90 degrees; an accepted pulse beyond either end, such as
    // 400 us, is held at 0 or 180.
    const double degrees
            = double(pin.pulseUs - zeroDegreesUs) * 180.0 / (fullTurnUs - zeroDegreesUs);
    return std::clamp(int(std::lround(degrees)), 0, 180);
}

int motorSpeedPercent(const PinReading &forward, const PinReading &backward)
{
    return int(std::lround((forward.dutyPermille - backward.dutyPermille) / 10.0));
}

double stepperDegrees(qint64 steps)
{
    // The remainder of a negative count is negative, hence the second step: -512 becomes 1536,
    // which is 270 degrees.
    const qint64 within = ((steps % stepsPerRevolution) + stepsPerRevolution) % stepsPerRevolution;
    return double(within) * 360.0 / stepsPerRevolution;
}

double analogVolts(int value)
{
    return value * 5.0 / 1023.0;
}
