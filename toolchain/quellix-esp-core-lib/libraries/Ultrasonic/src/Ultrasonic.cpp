#include "Ultrasonic.h"

namespace {

// Sound takes about 58 us per centimetre there and back.
const unsigned long kUsPerCm = 58;
const unsigned long kEchoTimeoutUs = (Ultrasonic::kOutOfRangeCm + 50) * kUsPerCm;

} // namespace

Ultrasonic::Ultrasonic()
    : triggerPin(0)
    , echoPin(0)
    , initialized(false)
{}

void Ultrasonic::initPins(int trigger, int echo)
{
    triggerPin = trigger;
    echoPin = echo;
    pinMode(triggerPin, OUTPUT);
    digitalWrite(triggerPin, LOW);
    pinMode(echoPin, INPUT);
    initialized = true;
}

int Ultrasonic::getDistance()
{
    if (!initialized)
        return kOutOfRangeCm;
    digitalWrite(triggerPin, LOW);
    delayMicroseconds(2);
    digitalWrite(triggerPin, HIGH);
    delayMicroseconds(10);
    digitalWrite(triggerPin, LOW);
    // Timed by the clock, not by counting loop turns as pulseIn() does: interrupts
    // (the millisecond timer, serial output) would steal turns and shorten long echoes by
    // a centimetre or more.
    const unsigned long echoUs = pulseInLong(echoPin, HIGH, kEchoTimeoutUs);
    if (echoUs == 0)
        return kOutOfRangeCm;
    return int(min(echoUs / kUsPerCm, (unsigned long)kOutOfRangeCm));
}
