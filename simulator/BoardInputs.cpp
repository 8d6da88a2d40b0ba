/*
 * Turns pin levels and analog readings into what simavr sees on its pins and ADC inputs. A setter
 * stores its value and drives it at once, and apply() replays the stored values through the same
 * two drive functions.
 */
#include "BoardInputs.h"

#include "Microcontroller.h"

#include <simavr/avr_adc.h>
#include <simavr/avr_ioport.h>
#include <simavr/sim_irq.h>

#include <algorithm>

namespace {

// The ADC reads millivolts × 1023 / reference, cut to an integer; the smallest voltage
// that reads `value` is the one to apply.
uint32_t millivoltsFor(int value)
{
    const uint32_t reference = Microcontroller::supplyMillivolts;
    // Rounds up: with a reference of 5000, value 1 gives (5000 + 1022) / 1023 = 5 mV, which reads
    // 1, where 4 mV would read 0.
    return (uint32_t(value) * reference + BoardInputs::analogSteps - 1) / BoardInputs::analogSteps;
}

} // namespace

BoardInputs::BoardInputs(Microcontroller &mcu)
    : m_mcu(mcu)
{}

void BoardInputs::setLevel(int pin, bool high)
{
    m_levels[pin] = high;
    driveLevel(pin, high);
}

void BoardInputs::setAnalog(int channel, int value)
{
    value = std::clamp(value, 0, analogSteps);
    m_analog[channel] = value;
    driveAnalog(channel, value);
}

void BoardInputs::apply()
{
    for (const auto &[pin, high] : m_levels)
        driveLevel(pin, high);
    for (const auto &[channel, value] : m_analog)
        driveAnalog(channel, value);
}

void BoardInputs::driveLevel(int pin, bool high)
{
    const ArduinoPin &where = m_mcu.pins().pins.at(size_t(pin));
    External &external = m_external[where.port];
    const unsigned bit = 1u << where.bit;
    // The port is declared as a whole, so its mask and value gather the pins set earlier; sending
    // this bit alone would drop them.
    external.mask |= bit;
    external.value = high ? (external.value | bit) : (external.value & ~bit);
    avr_ioport_external_t declared{};
    declared.name = where.port;
    declared.mask = external.mask;
    declared.value = external.value;
    avr_ioctl(m_mcu.avr(), AVR_IOCTL_IOPORT_SET_EXTERNAL(where.port), &declared);
    avr_raise_irq(m_mcu.pinIrq(pin), high ? 1 : 0);
}

void BoardInputs::driveAnalog(int channel, int value)
{
    avr_irq_t *input = avr_io_getirq(m_mcu.avr(), AVR_IOCTL_ADC_GETIRQ, ADC_IRQ_ADC0 + channel);
    avr_raise_irq(input, millivoltsFor(value));
}
