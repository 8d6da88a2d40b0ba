/*
 * Drives switch levels and analog voltages into simavr, and remembers the last value set for each
 * pin and channel so that apply() can drive them again after a reset. Timed levels wait in one
 * queue per pin, which a simavr cycle timer empties through levelDue(). Setting a pin, or
 * applying, first cancels what is still due on it, so an old sequence cannot overwrite a newer
 * level.
 */
#include "BoardInputs.h"

#include "Microcontroller.h"

#include <simavr/avr_adc.h>
#include <simavr/avr_ioport.h>
#include <simavr/sim_cycle_timers.h>
#include <simavr/sim_irq.h>

#include <algorithm>

namespace {

// The ADC reads millivolts × 1023 / reference, cut to an integer; the smallest voltage
// that reads `value` is the one to apply.
uint32_t millivoltsFor(int value)
{
    const uint32_t reference = Microcontroller::supplyMillivolts;
    // Rounded up, since the reading is cut down: with a reference of 5000 mV, 512 becomes 2503 mV,
    // while 2502 mV would read as 511.
    return (uint32_t(value) * reference + BoardInputs::analogSteps - 1) / BoardInputs::analogSteps;
}

} // namespace

BoardInputs::BoardInputs(Microcontroller &mcu)
    : m_mcu(mcu)
{}

BoardInputs::~BoardInputs()
{
    // The timers hold the addresses of these entries, so they must go before the map does; the
    // microcontroller must still exist here.
    for (auto &entry : m_due)
        avr_cycle_timer_cancel(m_mcu.avr(), levelDue, &entry.second);
}

void BoardInputs::setLevel(int pin, bool high)
{
    cancelDue(pin);
    m_levels[pin] = high;
    driveLevel(pin, high);
}

void BoardInputs::setLevels(int pin, const std::vector<TimedLevel> &levels)
{
    if (levels.empty())
        return;
    cancelDue(pin);
    // The final level is recorded at once, though it may still be due: apply() goes straight to
    // it.
    m_levels[pin] = levels.back().second;
    const avr_cycle_count_t now = m_mcu.cycle();
    constexpr avr_cycle_count_t cyclesPerUs = Microcontroller::frequency / 1000000;
    Due &due = m_due[pin];
    due = {this, pin, {}};
    for (const auto &[afterUs, high] : levels) {
        if (afterUs == 0)
            driveLevel(pin, high);
        else
            due.levels.emplace_back(now + afterUs * cyclesPerUs, high);
    }
    // Registering takes a delay from now, whereas the queue and levelDue()'s answer hold absolute
    // cycles.
    if (!due.levels.empty())
        avr_cycle_timer_register(m_mcu.avr(), due.levels.front().first - now, levelDue, &due);
}

void BoardInputs::cancelDue(int pin)
{
    const auto found = m_due.find(pin);
    if (found == m_due.end())
        return;
    avr_cycle_timer_cancel(m_mcu.avr(), levelDue, &found->second);
    found->second.levels.clear();
}

// Every level whose time has come, then the time of the next one: simavr calls again then.
avr_cycle_count_t BoardInputs::levelDue(avr_t *, avr_cycle_count_t when, void *param)
{
    auto *due = static_cast<Due *>(param);
    // Stops at the first level still ahead, which is why the times must rise.
    while (!due->levels.empty() && due->levels.front().first <= when) {
        due->inputs->driveLevel(due->pin, due->levels.front().second);
        due->levels.pop_front();
    }
    // For simavr, 0 ends the timer.
    return due->levels.empty() ? 0 : due->levels.front().first;
}

void BoardInputs::setAnalog(int channel, int value)
{
    value = std::clamp(value, 0, analogSteps);
    m_analog[channel] = value;
    driveAnalog(channel, value);
}

void BoardInputs::apply()
{
    // cancelDue() empties the queue but keeps the map entry, so this loop stays valid.
    for (const auto &entry : m_due)
        cancelDue(entry.first);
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
    // The port is declared as a whole, so the bits of its other driven pins are kept: bit 2 high,
    // then bit 5 low, gives mask 0x24 and value 0x04.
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
