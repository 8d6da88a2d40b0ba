#pragma once

#include <Arduino.h>

// An HC-SR04 style sonar: a 10 us pulse on the trigger pin starts a
// measurement, the echo pin stays high for the sound's round trip.
class Ultrasonic
{
public:
    // Returned when no echo comes back: nothing within the sensor's range.
    static const int kOutOfRangeCm = 400;

    Ultrasonic();

    void initPins(int triggerPin, int echoPin);

    // Distance to the nearest obstacle in whole centimetres.
    int getDistance();

private:
    int triggerPin;
    int echoPin;
    bool initialized;
};
