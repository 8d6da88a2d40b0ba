#pragma once

#include <array>
#include <cstdint>

class Microcontroller;
struct avr_irq_t;

// Counts the steps of a four-wire stepper motor from its coil pattern: the full-step
// patterns 0011, 0110, 1100, 1001 (pin 1 the lowest bit) in turn, forwards or backwards.
// The patterns in between, while the pins change one after the other, are not steps.
class StepperWatch
{
public:
    StepperWatch(const Microcontroller &mcu, const std::array<int, 4> &pins);
    ~StepperWatch();
    StepperWatch(const StepperWatch &) = delete;
    StepperWatch &operator=(const StepperWatch &) = delete;

    // Steps made so far, backwards ones subtracted. The shaft keeps its place across resets.
    long position() const { return m_position; }

private:
    struct Coil
    {
        StepperWatch *watch;
        int index;
    };

    static void coilChanged(avr_irq_t *irq, uint32_t value, void *param);
    void update(int index, bool on);

    const Microcontroller &m_mcu;
    std::array<int, 4> m_pins;
    std::array<Coil, 4> m_coils;
    unsigned m_pattern = 0;
    // The motor library starts from the first pattern without showing it.
    int m_phase = 0;
    long m_position = 0;
};
