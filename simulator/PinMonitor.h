#pragma once

#include "base/virtualboard/SimulatorProtocol.h"

#include <simavr/sim_avr.h>

#include <memory>
#include <vector>

class Microcontroller;
struct avr_irq_t;

// Follows every pin's level edge by edge in simulated time, so that short pulses (a servo's,
// a PWM output's) are measured exactly, and sums them up into one reading per pin.
class PinMonitor
{
public:
    explicit PinMonitor(const Microcontroller &mcu);
    ~PinMonitor();
    PinMonitor(const PinMonitor &) = delete;
    PinMonitor &operator=(const PinMonitor &) = delete;

    // What each pin did since the last call; the next stretch begins now.
    std::vector<PinReading> takeReadings();
    // After a reset the pins start afresh, and time is counted from the reset.
    void restart();
    uint64_t microsecondsSinceRestart() const;

private:
    struct Track
    {
        PinMonitor *monitor;
        int pin;
        int level = 0;
        avr_cycle_count_t lastEdge = 0;
        avr_cycle_count_t highCycles = 0;
        avr_cycle_count_t lastRise = 0;
        avr_cycle_count_t pulse = 0;
        avr_cycle_count_t period = 0;
    };

    static void pinChanged(avr_irq_t *irq, uint32_t value, void *param);
    void record(Track &track, int level);
    PinReading reading(Track &track, avr_cycle_count_t now) const;
    int pwmDutyPermille(int pin) const;
    PinReading::Mode mode(int pin) const;

    const Microcontroller &m_mcu;
    std::vector<std::unique_ptr<Track>> m_tracks;
    avr_cycle_count_t m_stretchStart = 0;
    avr_cycle_count_t m_epoch = 0;
};
