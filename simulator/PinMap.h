#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A pin's hardware PWM output as the Arduino core drives it with analogWrite: the timer's
// control register with the output's compare-mode bit, and the output's compare register
// (data-space addresses). A control address of 0 means the pin has none.
struct PwmOutput
{
    uint16_t control = 0;
    uint8_t modeBit = 0;
    uint16_t compare = 0;
};

// One pin as the Arduino core numbers it: the microcontroller's port and bit behind it.
struct ArduinoPin
{
    char port;
    uint8_t bit;
    PwmOutput pwm;
};

// The pins of one microcontroller that the simulator models, in Arduino numbering.
struct PinMap
{
    std::string mcu;
    std::vector<ArduinoPin> pins;
    // The pin number of A0; the analog inputs follow it.
    int firstAnalogPin;
    int analogInputs;
};

// The map of a microcontroller by its name ("atmega328p"), or nullptr when the simulator
// does not model it.
const PinMap *pinMapFor(const std::string &mcu);
