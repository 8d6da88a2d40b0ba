#include "SonarEcho.h"

#include "Microcontroller.h"

#include <simavr/sim_cycle_timers.h>
#include <simavr/sim_irq.h>

namespace {

constexpr avr_cycle_count_t cyclesPerUs = Microcontroller::frequency / 1000000;
// The sensor wants 10 µs; a little less still counts, as the timing of a firmware varies.
constexpr avr_cycle_count_t shortestTriggerCycles = 8 * cyclesPerUs;
// The sensor sends its burst of eight 40 kHz periods before it raises the echo pin.
constexpr uint32_t echoDelayUs = 250;
constexpr uint32_t usPerCm = 58;

} // namespace

SonarEcho::SonarEcho(const Microcontroller &mcu, int triggerPin, int echoPin)
    : m_mcu(mcu)
    , m_triggerPin(triggerPin)
    , m_echoPin(echoPin)
{
    avr_irq_register_notify(mcu.pinIrq(triggerPin), triggerChanged, this);
}

SonarEcho::~SonarEcho()
{
    avr_irq_unregister_notify(m_mcu.pinIrq(m_triggerPin), triggerChanged, this);
    restart();
}

void SonarEcho::setDistance(int cm)
{
    m_distanceCm = cm;
}

void SonarEcho::restart()
{
    avr_cycle_timer_cancel(m_mcu.avr(), startEcho, this);
    avr_cycle_timer_cancel(m_mcu.avr(), endEcho, this);
    m_echoing = false;
    m_triggerHigh = false;
}

void SonarEcho::triggerChanged(avr_irq_t *, uint32_t value, void *param)
{
    static_cast<SonarEcho *>(param)->trigger(value != 0);
}

// The measurement starts on the trigger's falling edge, as the sensor's does.
void SonarEcho::trigger(bool high)
{
    const avr_cycle_count_t now = m_mcu.cycle();
    if (high && !m_triggerHigh)
        m_triggerRise = now;
    const bool fell = m_triggerHigh && !high;
    m_triggerHigh = high;
    if (!fell || m_echoing || now - m_triggerRise < shortestTriggerCycles)
        return;
    m_echoing = true;
    avr_cycle_timer_register_usec(m_mcu.avr(), echoDelayUs, startEcho, this);
}

avr_cycle_count_t SonarEcho::startEcho(avr_t *avr, avr_cycle_count_t, void *param)
{
    auto *sonar = static_cast<SonarEcho *>(param);
    sonar->setEcho(true);
    // The echo of the middle of the centimetre: a reading that is a few microseconds off
    // still gives the distance set.
    const uint32_t echoUs = uint32_t(sonar->m_distanceCm) * usPerCm + usPerCm / 2;
    avr_cycle_timer_register_usec(avr, echoUs, endEcho, sonar);
    return 0;
}

avr_cycle_count_t SonarEcho::endEcho(avr_t *, avr_cycle_count_t, void *param)
{
    auto *sonar = static_cast<SonarEcho *>(param);
    sonar->setEcho(false);
    sonar->m_echoing = false;
    return 0;
}

void SonarEcho::setEcho(bool high)
{
    avr_raise_irq(m_mcu.pinIrq(m_echoPin), high ? 1 : 0);
}
