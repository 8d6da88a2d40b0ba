/*
 * Follows the four coil pins through simavr callbacks, gathers them into a bit pattern and moves
 * the position when the pattern reaches a neighbouring phase.
 */
#include "StepperWatch.h"

#include "Microcontroller.h"

#include <simavr/sim_irq.h>

namespace {

int phaseOf(unsigned pattern)
{
    switch (pattern) {
    case 0b0011:
        return 0;
    case 0b0110:
        return 1;
    case 0b1100:
        return 2;
    case 0b1001:
        return 3;
    default:
        return -1;
    }
}

} // namespace

StepperWatch::StepperWatch(const Microcontroller &mcu, const std::array<int, 4> &pins)
    : m_mcu(mcu)
    , m_pins(pins)
    , m_coils{{{this, 0}, {this, 1}, {this, 2}, {this, 3}}}
{
    // simavr keeps the address of each Coil, so the destructor must unregister with the same one.
    for (Coil &coil : m_coils)
        avr_irq_register_notify(mcu.pinIrq(m_pins[size_t(coil.index)]), coilChanged, &coil);
}

StepperWatch::~StepperWatch()
{
    for (Coil &coil : m_coils)
        avr_irq_unregister_notify(m_mcu.pinIrq(m_pins[size_t(coil.index)]), coilChanged, &coil);
}

void StepperWatch::coilChanged(avr_irq_t *, uint32_t value, void *param)
{
    auto *coil = static_cast<Coil *>(param);
    coil->watch->update(coil->index, value != 0);
}

void StepperWatch::update(int index, bool on)
{
    const unsigned bit = 1u << index;
    m_pattern = on ? (m_pattern | bit) : (m_pattern & ~bit);
    const int phase = phaseOf(m_pattern);
    if (phase < 0 || phase == m_phase)
        return;
    // Adding 4 avoids a negative remainder: phase 3 to 0 gives 1, forwards; 0 to 3 gives 3,
    // backwards.
    const int turn = (phase - m_phase + 4) % 4;
    // Two phases at once would be a skipped step, whose direction nobody can tell.
    if (turn == 1)
        ++m_position;
    else if (turn == 3)
        --m_position;
    m_phase = phase;
}
