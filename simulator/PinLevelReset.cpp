/*
 * Hooks into the core's reset through an io module and zeroes the stored level of the mapped pins'
 * IRQs.
 */
#include "PinLevelReset.h"

#include "PinMap.h"

#include <simavr/avr_ioport.h>
#include <simavr/sim_irq.h>

PinLevelReset::PinLevelReset(avr_t *avr, const PinMap &map)
    : m_avr(avr)
    , m_map(map)
    , m_module{avr_io_t(), this}
{
    m_module.io.kind = "pin level reset";
    m_module.io.reset = &PinLevelReset::reset;
    avr_register_io(avr, &m_module.io);
}

void PinLevelReset::reset(avr_io_t *io)
{
    // The cast holds only while io is the first member of Module.
    const PinLevelReset &owner = *reinterpret_cast<Module *>(io)->owner;
    for (const ArduinoPin &pin : owner.m_map.pins) {
        avr_irq_t *irq = avr_io_getirq(owner.m_avr, AVR_IOCTL_IOPORT_GETIRQ(pin.port), pin.bit);
        // Set directly, not raised, so no listener is called.
        if (irq)
            irq->value = 0;
    }
}
