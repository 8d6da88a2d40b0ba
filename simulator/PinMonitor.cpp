/*
 * Registers a callback on every pin's IRQ and keeps a Track per pin, in which each edge updates
 * the high time, pulse and period. takeReadings closes a stretch of simulated time: it turns each
 * track into a reading and starts the next stretch at the same cycle. The duty comes from the
 * compare register while hardware PWM is on, otherwise from the measured high time. The monitor
 * must be destroyed before the microcontroller, because its destructor still uses the core's IRQs.
 */
#include "PinMonitor.h"

#include "Microcontroller.h"

#include <simavr/avr_ioport.h>
#include <simavr/sim_irq.h>

#include <algorithm>

namespace {

constexpr avr_cycle_count_t cyclesPerUs = Microcontroller::frequency / 1000000;
// Pulses that stopped longer ago than this are no longer a pulse train.
constexpr avr_cycle_count_t pulseTrainGap = 100000 * cyclesPerUs;

int microseconds(avr_cycle_count_t cycles)
{
    return int(cycles / cyclesPerUs);
}

uint64_t microseconds64(avr_cycle_count_t cycles)
{
    return cycles / cyclesPerUs;
}

} // namespace

PinMonitor::PinMonitor(const Microcontroller &mcu)
    : m_mcu(mcu)
{
    const int count = int(mcu.pins().pins.size());
    for (int pin = 0; pin < count; ++pin) {
        // simavr keeps the track's address as the callback parameter, so each track has its own
        // allocation, which stays put while the vector grows.
        m_tracks.push_back(std::make_unique<Track>(Track{this, pin}));
        avr_irq_register_notify(mcu.pinIrq(pin), pinChanged, m_tracks.back().get());
    }
    restart();
}

PinMonitor::~PinMonitor()
{
    for (const auto &track : m_tracks)
        avr_irq_unregister_notify(m_mcu.pinIrq(track->pin), pinChanged, track.get());
}

void PinMonitor::pinChanged(avr_irq_t *, uint32_t value, void *param)
{
    auto *track = static_cast<Track *>(param);
    track->monitor->record(*track, value ? 1 : 0);
}

void PinMonitor::record(Track &track, int level)
{
    // The IRQ may report a level that has not changed; counting it as an edge would spoil the
    // pulse and period.
    if (level == track.level)
        return;
    const avr_cycle_count_t now = m_mcu.cycle();
    // Only the part inside the current stretch counts: a pin high since cycle 200 that falls at
    // 1250, in a stretch begun at 1000, adds 250 cycles.
    if (track.level)
        track.highCycles += now - std::max(track.lastEdge, m_stretchStart);
    if (level) {
        // A lastRise of 0 means no rise so far, so the first rise gives no period.
        if (track.lastRise)
            track.period = now - track.lastRise;
        track.lastRise = now;
    } else if (track.lastRise) {
        track.pulse = now - track.lastRise;
    }
    track.level = level;
    track.lastEdge = now;
}

std::vector<PinReading> PinMonitor::takeReadings()
{
    const avr_cycle_count_t now = m_mcu.cycle();
    std::vector<PinReading> readings;
    for (const auto &track : m_tracks)
        readings.push_back(reading(*track, now));
    m_stretchStart = now;
    return readings;
}

PinReading PinMonitor::reading(Track &track, avr_cycle_count_t now) const
{
    PinReading reading;
    reading.level = track.level;
    reading.mode = mode(track.pin);
    // A pin still high has no falling edge to add its time yet. lastEdge stays as it is, since the
    // new stretch start keeps these cycles from being counted again.
    if (track.level)
        track.highCycles += now - std::max(track.lastEdge, m_stretchStart);
    const avr_cycle_count_t stretch = now - m_stretchStart;
    const int pwm = pwmDutyPermille(track.pin);
    if (pwm >= 0)
        reading.dutyPermille = pwm;
    else if (stretch > 0)
        reading.dutyPermille = int(track.highCycles * 1000 / stretch);
    else
        reading.dutyPermille = track.level * 1000;
    track.highCycles = 0;
    reading.changedUs = int64_t(microseconds64(track.lastEdge - m_epoch));
    // The age is taken from the last rise, so a pin that stays high or low for over 100 ms reports
    // no pulse or period.
    if (track.lastRise && now - track.lastRise <= pulseTrainGap) {
        reading.pulseUs = microseconds(track.pulse);
        reading.periodUs = microseconds(track.period);
    }
    return reading;
}

// Hardware PWM does not show on the pin in simavr for every timer mode the Arduino core
// uses, so an output whose compare mode is on reads its duty from the compare register:
// analogWrite(pin, value) sets value/255. -1 when the pin is not a PWM output now.
int PinMonitor::pwmDutyPermille(int pin) const
{
    const PwmOutput &pwm = m_mcu.pins().pins[size_t(pin)].pwm;
    if (!pwm.control || !(m_mcu.data(pwm.control) & pwm.modeBit) || mode(pin) != PinReading::Output)
        return -1;
    // A compare value of 128 gives 128000 / 255 = 501 permille.
    return m_mcu.data(pwm.compare) * 1000 / 255;
}

PinReading::Mode PinMonitor::mode(int pin) const
{
    const ArduinoPin &where = m_mcu.pins().pins[size_t(pin)];
    avr_ioport_state_t state{};
    // A port that does not answer counts as a plain input.
    if (avr_ioctl(m_mcu.avr(), AVR_IOCTL_IOPORT_GETSTATE(where.port), &state) != 0)
        return PinReading::Input;
    const uint8_t mask = uint8_t(1u << where.bit);
    if (state.ddr & mask)
        return PinReading::Output;
    return (state.port & mask) ? PinReading::PullUp : PinReading::Input;
}

void PinMonitor::restart()
{
    const avr_cycle_count_t now = m_mcu.cycle();
    // Assigned in place, because simavr holds the track's address.
    for (const auto &track : m_tracks) {
        *track = Track{this, track->pin};
        // Keeps the later subtraction of m_epoch from going below zero for a pin that has had no
        // edge since.
        track->lastEdge = now;
    }
    m_stretchStart = now;
    m_epoch = now;
}

uint64_t PinMonitor::microsecondsSinceRestart() const
{
    return microseconds64(m_mcu.cycle() - m_epoch);
}
