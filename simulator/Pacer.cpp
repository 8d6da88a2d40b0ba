/*
 * Measures how far simulated time is ahead of the steady clock, both counted from one starting
 * pair, m_wallStart and m_cycleStart, that restart moves together.
 */
#include "Pacer.h"

namespace {

// The longest lag the simulation makes up for by running faster than real time.
constexpr auto catchUpLimit = std::chrono::milliseconds(100);

} // namespace

Pacer::Pacer(uint32_t frequency)
    : m_frequency(frequency)
    , m_wallStart(Clock::now())
{}

void Pacer::restart(avr_cycle_count_t cycle)
{
    m_wallStart = Clock::now();
    m_cycleStart = cycle;
}

Pacer::Clock::duration Pacer::lead(avr_cycle_count_t cycle)
{
    const Clock::time_point now = Clock::now();
    const Clock::duration lead = simulated(cycle - m_cycleStart) - (now - m_wallStart);
    if (lead < -catchUpLimit)
        restart(cycle);
    // lead still holds the lag from before the restart: 150 ms behind gives zero, 40 ms behind
    // gives -40 ms.
    return lead < -catchUpLimit ? Clock::duration::zero() : lead;
}

Pacer::Clock::duration Pacer::simulated(avr_cycle_count_t cycles) const
{
    // Multiplying all the cycles at once would overflow 64 bits after about 19 minutes at 16 MHz,
    // so whole seconds are split off.
    const auto nanoseconds = (cycles / m_frequency) * 1000000000ull
                             + (cycles % m_frequency) * 1000000000ull / m_frequency;
    return std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds(nanoseconds));
}
