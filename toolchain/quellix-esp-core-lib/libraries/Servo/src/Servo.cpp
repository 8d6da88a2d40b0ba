/*
 * Generates servo pulses one after another from Timer1's compare interrupt. The pin and pulse
 * length of each servo live in a shared channel table, which attach(), writeMicroseconds() and
 * detach() change and the interrupt reads; a Servo object keeps its channel number and limits.
 * Each interrupt ends the running pulse and starts the next active channel's, or waits out the
 * frame after the last one.
 */
#include "Servo.h"

#include <avr/interrupt.h>
#include <util/atomic.h>

namespace {

const uint16_t kFrameUs = 20000;
const uint16_t kShortestGapUs = 100;
// Must match the CS11 clock selection in startTimer().
const uint8_t kPrescaler = 8;
const uint8_t kBeforeFirst = 255; // the increment after it wraps to channel 0

struct Channel
{
    volatile uint8_t *port;
    uint8_t mask;
    uint16_t pulseTicks;
    bool active;
};

// Changed only inside ATOMIC_BLOCK: the interrupt reads it.
Channel channels[Servo::kMaxServos];
volatile uint8_t current = kBeforeFirst;
uint16_t ticksThisFrame = 0;

// The product needs 32 bits: at 16 MHz, 20000 us gives 320000 before the division and 40000 ticks
// after it.
uint16_t usToTicks(uint16_t us)
{
    return uint16_t(uint32_t(us) * clockCyclesPerMicrosecond() / kPrescaler);
}

bool anyActive()
{
    for (const Channel &c : channels) {
        if (c.active)
            return true;
    }
    return false;
}

// Timer1 runs freely; each compare match schedules the next one relative to
// the last, so interrupt latency does not change the pulse widths.
void startTimer()
{
    TCCR1A = 0;
    TCCR1B = _BV(CS11);
    current = kBeforeFirst;
    ticksThisFrame = 0;
    OCR1A = TCNT1 + usToTicks(kShortestGapUs);
    // Writing a one clears the flag; a match left over from earlier would otherwise fire as soon
    // as the interrupt is enabled.
    TIFR1 = _BV(OCF1A);
    TIMSK1 |= _BV(OCIE1A);
}

void stopTimer()
{
    TIMSK1 &= ~_BV(OCIE1A);
}

} // namespace

ISR(TIMER1_COMPA_vect)
{
    if (current != kBeforeFirst && channels[current].active)
        *channels[current].port &= ~channels[current].mask;

    do {
        ++current;
    } while (current < Servo::kMaxServos && !channels[current].active);

    if (current < Servo::kMaxServos) {
        *channels[current].port |= channels[current].mask;
        // Wraps at 16 bits together with the timer, so no overflow check is needed.
        OCR1A += channels[current].pulseTicks;
        ticksThisFrame += channels[current].pulseTicks;
        return;
    }
    const uint16_t frame = usToTicks(kFrameUs);
    const uint16_t shortest = usToTicks(kShortestGapUs);
    // At 16 MHz one 1500 us pulse uses 3000 ticks and leaves a gap of 37000. Twelve pulses of 2400
    // us use 57600, more than the frame, so the shortest gap follows.
    OCR1A += ticksThisFrame + shortest < frame ? frame - ticksThisFrame : shortest;
    ticksThisFrame = 0;
    current = kBeforeFirst;
}

Servo::Servo()
    : channel(kNotAttached)
    , minPulseUs(kMinPulseUs)
    , maxPulseUs(kMaxPulseUs)
    , pulseUs((kMinPulseUs + kMaxPulseUs) / 2)
{}

uint8_t Servo::attach(int pin)
{
    return attach(pin, kMinPulseUs, kMaxPulseUs);
}

uint8_t Servo::attach(int pin, int minUs, int maxUs)
{
    if (pin < 0 || pin >= NUM_DIGITAL_PINS || digitalPinToPort(pin) == NOT_A_PIN)
        return kNotAttached;
    // Frees this servo's own channel first, so it can attach again even when all are taken.
    detach();
    uint8_t free = 0;
    while (free < kMaxServos && channels[free].active)
        ++free;
    if (free == kMaxServos)
        return kNotAttached;

    minPulseUs = minUs;
    maxPulseUs = maxUs;
    pinMode(pin, OUTPUT);
    digitalWrite(pin, LOW);

    // Read before the new channel becomes active, or the timer would never be started.
    const bool timerWasRunning = anyActive();
    pulseUs = constrain(pulseUs, minPulseUs, maxPulseUs);
    ATOMIC_BLOCK(ATOMIC_RESTORESTATE)
    {
        channels[free].port = portOutputRegister(digitalPinToPort(pin));
        channels[free].mask = digitalPinToBitMask(pin);
        channels[free].pulseTicks = usToTicks(pulseUs);
        channels[free].active = true;
    }
    channel = free;
    if (!timerWasRunning)
        startTimer();
    return channel;
}

void Servo::detach()
{
    if (!attached())
        return;
    ATOMIC_BLOCK(ATOMIC_RESTORESTATE)
    {
        channels[channel].active = false;
        *channels[channel].port &= ~channels[channel].mask;
    }
    channel = kNotAttached;
    if (!anyActive())
        stopTimer();
}

bool Servo::attached() const
{
    return channel != kNotAttached;
}

void Servo::write(int degrees)
{
    writeMicroseconds(map(constrain(degrees, 0, 180), 0, 180, minPulseUs, maxPulseUs));
}

void Servo::writeMicroseconds(int us)
{
    // Stored even while detached, so a later attach() starts with this pulse.
    pulseUs = constrain(us, minPulseUs, maxPulseUs);
    if (!attached())
        return;
    // Converted beforehand to keep interrupts off only for the two-byte store, which the interrupt
    // could otherwise see half done.
    const uint16_t ticks = usToTicks(pulseUs);
    ATOMIC_BLOCK(ATOMIC_RESTORESTATE)
    {
        channels[channel].pulseTicks = ticks;
    }
}

int Servo::read() const
{
    return map(readMicroseconds(), minPulseUs, maxPulseUs, 0, 180);
}

int Servo::readMicroseconds() const
{
    return pulseUs;
}
