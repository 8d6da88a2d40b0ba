#pragma once

#include <QtGlobal>

#include <optional>

struct PinReading;

// What the devices on the virtual board do, worked out from their pins as our libraries
// drive them.

// A servo's angle from its pulse width: our Servo library sends 544 µs for 0° and 2400 µs
// for 180°. No angle while no pulses come.
std::optional<int> servoAngle(const PinReading &pin);
// A DC motor's speed in percent of full speed, negative backwards: the duty of the forward
// pin less that of the backward pin.
int motorSpeedPercent(const PinReading &forward, const PinReading &backward);
// The turn of a 28BYJ-48 stepper's shaft after so many full steps, in degrees 0 to 359.
double stepperDegrees(qint64 steps);
// The voltage on an analog input at which analogRead answers `value`.
double analogVolts(int value);
