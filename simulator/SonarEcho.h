#pragma once

#include <simavr/sim_avr.h>

class Microcontroller;
struct avr_irq_t;

// An HC-SR04 sonar on two pins: a pulse of at least 10 µs on the trigger pin is answered,
// after the sensor's own delay, by a high pulse on the echo pin of 58 µs per centimetre of
// the distance set, the time sound takes there and back.
class SonarEcho
{
public:
    static constexpr int defaultDistanceCm = 100;

    SonarEcho(const Microcontroller &mcu, int triggerPin, int echoPin);
    ~SonarEcho();
    SonarEcho(const SonarEcho &) = delete;
    SonarEcho &operator=(const SonarEcho &) = delete;

    int triggerPin() const { return m_triggerPin; }
    void setDistance(int cm);
    // After a reset no echo is under way.
    void restart();

private:
    static void triggerChanged(avr_irq_t *irq, uint32_t value, void *param);
    static avr_cycle_count_t startEcho(avr_t *avr, avr_cycle_count_t when, void *param);
    static avr_cycle_count_t endEcho(avr_t *avr, avr_cycle_count_t when, void *param);
    void trigger(bool high);
    void setEcho(bool high);

    const Microcontroller &m_mcu;
    int m_triggerPin;
    int m_echoPin;
    int m_distanceCm = defaultDistanceCm;
    avr_cycle_count_t m_triggerRise = 0;
    bool m_triggerHigh = false;
    bool m_echoing = false;
};
