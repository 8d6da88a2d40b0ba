#pragma once

#include <simavr/sim_avr.h>

#include <chrono>

// Keeps simulated time in step with the wall clock: the simulation may run only while it
// is not ahead. A simulation held up for long (the computer busy, the process stopped)
// does not race to catch up; it goes on from where it is.
class Pacer
{
public:
    using Clock = std::chrono::steady_clock;

    explicit Pacer(uint32_t frequency);

    // The simulated clock at `cycle` is in step with the wall clock now.
    void restart(avr_cycle_count_t cycle);
    // How far the simulation at `cycle` is ahead of the wall clock; zero or less when it
    // may go on.
    Clock::duration lead(avr_cycle_count_t cycle);

private:
    Clock::duration simulated(avr_cycle_count_t cycles) const;

    uint32_t m_frequency;
    Clock::time_point m_wallStart;
    avr_cycle_count_t m_cycleStart = 0;
};
