#include "DC_Motor.h"

const int DC_Motor::kMaxSpeed;

DC_Motor::DC_Motor()
    : forwardPin(0)
    , backwardPin(0)
    , initialized(false)
{}

void DC_Motor::initPins(int forward, int backward)
{
    forwardPin = forward;
    backwardPin = backward;
    pinMode(forwardPin, OUTPUT);
    pinMode(backwardPin, OUTPUT);
    initialized = true;
    setSpeed(0);
}

void DC_Motor::setSpeed(int speed)
{
    if (!initialized)
        return;
    speed = constrain(speed, -kMaxSpeed, kMaxSpeed);
    // The idle input stays low, so the bridge drives while the other one is high.
    analogWrite(speed >= 0 ? backwardPin : forwardPin, 0);
    analogWrite(speed >= 0 ? forwardPin : backwardPin, abs(speed));
}
