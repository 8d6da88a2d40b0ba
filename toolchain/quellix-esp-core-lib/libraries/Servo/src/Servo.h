#pragma once

#include <Arduino.h>

// Hobby servos on any digital pin. All servos share Timer1: its compare
// interrupt raises one servo's pin after the other within a 20 ms frame,
// so Timer1's own PWM pins (analogWrite) stop working while a servo is attached.
class Servo
{
public:
    static const uint8_t kMaxServos = 12;
    static const uint8_t kNotAttached = 255;
    static const int kMinPulseUs = 544;  // 0 degrees
    static const int kMaxPulseUs = 2400; // 180 degrees

    Servo();

    // Returns the servo's channel, or kNotAttached when all channels are taken.
    uint8_t attach(int pin);
    uint8_t attach(int pin, int minPulseUs, int maxPulseUs);
    void detach();
    bool attached() const;

    // Angles outside 0..180 are clamped.
    void write(int degrees);
    void writeMicroseconds(int pulseUs);
    int read() const;
    int readMicroseconds() const;

private:
    uint8_t channel;
    int minPulseUs;
    int maxPulseUs;
    int pulseUs;
};
