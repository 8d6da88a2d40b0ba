#pragma once

#include <Arduino.h>

// A DC motor on a two-input H-bridge (L9110S, MX1508, or an L298N with its
// enable jumper on). The speed is a PWM duty, so both pins should be PWM pins.
class DC_Motor
{
public:
    static const int kMaxSpeed = 255;

    DC_Motor();

    void initPins(int forwardPin, int backwardPin);

    // -255..255: the sign gives the direction, 0 stops; larger values are clamped.
    void setSpeed(int speed);

private:
    int forwardPin;
    int backwardPin;
    bool initialized;
};
