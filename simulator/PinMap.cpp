/*
 * Builds one table per supported microcontroller that leads from an Arduino pin number to its
 * port, bit and PWM registers. A pin's number is its position in the vector, so the order in which
 * pins are added is the mapping itself. The PWM outputs are filled in afterwards by pin number,
 * once the pins exist.
 */
#include "PinMap.h"

namespace {

// Timer registers (data-space addresses) and the compare-mode bits of outputs A, B and C.
enum : uint16_t {
    TCCR0A = 0x44,
    OCR0A = 0x47,
    OCR0B = 0x48,
    TCCR1A = 0x80,
    // For the 16-bit timers 1, 3, 4 and 5 the compare address is that of the low byte.
    OCR1A = 0x88,
    OCR1B = 0x8A,
    TCCR3A = 0x90,
    OCR3A = 0x98,
    OCR3B = 0x9A,
    OCR3C = 0x9C,
    TCCR4A = 0xA0,
    OCR4A = 0xA8,
    OCR4B = 0xAA,
    OCR4C = 0xAC,
    TCCR2A = 0xB0,
    OCR2A = 0xB3,
    OCR2B = 0xB4,
    TCCR5A = 0x120,
    OCR5A = 0x128,
    OCR5B = 0x12A,
    OCR5C = 0x12C,
};
// Each output has two compare-mode bits in its TCCRnA register; these are the upper ones, which
// non-inverting PWM sets.
constexpr uint8_t outputA = 0x80;
constexpr uint8_t outputB = 0x20;
constexpr uint8_t outputC = 0x08;

constexpr PwmOutput none{};

// Consecutive pins on consecutive bits of one port, from bit `first` up (or down).
void addRun(std::vector<ArduinoPin> &pins, char port, int first, int count, int step = 1)
{
    // With first 7, count 8 and step -1 the bits go from 7 down to 0.
    for (int i = 0; i < count; ++i)
        pins.push_back({port, uint8_t(first + i * step), none});
}

void setPwm(std::vector<ArduinoPin> &pins, int pin, PwmOutput output)
{
    // The index is unchecked, so the pin must have been added before.
    pins[size_t(pin)].pwm = output;
}

// Arduino Uno, Nano and Mini with an ATmega328P.
PinMap atmega328p()
{
    std::vector<ArduinoPin> pins;
    addRun(pins, 'D', 0, 8);
    addRun(pins, 'B', 0, 6);
    addRun(pins, 'C', 0, 6);
    setPwm(pins, 3, {TCCR2A, outputB, OCR2B});
    setPwm(pins, 5, {TCCR0A, outputB, OCR0B});
    setPwm(pins, 6, {TCCR0A, outputA, OCR0A});
    setPwm(pins, 9, {TCCR1A, outputA, OCR1A});
    setPwm(pins, 10, {TCCR1A, outputB, OCR1B});
    setPwm(pins, 11, {TCCR2A, outputA, OCR2A});
    // Ports D and B give pins 0 to 13, so A0 is pin 14 and port C's six bits end at pin 19.
    return {"atmega328p", pins, 14, 6};
}

void addMegaDigitalPins(std::vector<ArduinoPin> &pins)
{
    // Inserting or moving an entry here renumbers the pins after it, and setMegaPwm's pin numbers
    // would then meet the wrong outputs.
    pins.push_back({'E', 0, none});
    pins.push_back({'E', 1, none});
    pins.push_back({'E', 4, none});
    pins.push_back({'E', 5, none});
    pins.push_back({'G', 5, none});
    pins.push_back({'E', 3, none});
    addRun(pins, 'H', 3, 4);
    addRun(pins, 'B', 4, 4);
    pins.push_back({'J', 1, none});
    pins.push_back({'J', 0, none});
    pins.push_back({'H', 1, none});
    pins.push_back({'H', 0, none});
    // These are pins 18 to 21, on D3 down to D0.
    addRun(pins, 'D', 3, 4, -1);
    addRun(pins, 'A', 0, 8);
    addRun(pins, 'C', 7, 8, -1);
    pins.push_back({'D', 7, none});
    addRun(pins, 'G', 2, 3, -1);
    addRun(pins, 'L', 7, 8, -1);
    addRun(pins, 'B', 3, 4, -1);
}

void setMegaPwm(std::vector<ArduinoPin> &pins)
{
    setPwm(pins, 2, {TCCR3A, outputB, OCR3B});
    setPwm(pins, 3, {TCCR3A, outputC, OCR3C});
    setPwm(pins, 4, {TCCR0A, outputB, OCR0B});
    setPwm(pins, 5, {TCCR3A, outputA, OCR3A});
    setPwm(pins, 6, {TCCR4A, outputA, OCR4A});
    setPwm(pins, 7, {TCCR4A, outputB, OCR4B});
    setPwm(pins, 8, {TCCR4A, outputC, OCR4C});
    setPwm(pins, 9, {TCCR2A, outputB, OCR2B});
    setPwm(pins, 10, {TCCR2A, outputA, OCR2A});
    setPwm(pins, 11, {TCCR1A, outputA, OCR1A});
    setPwm(pins, 12, {TCCR1A, outputB, OCR1B});
    setPwm(pins, 13, {TCCR0A, outputA, OCR0A});
    // Port L falls from bit 7 at pin 42, so pins 44, 45 and 46 are L5, L4 and L3.
    setPwm(pins, 44, {TCCR5A, outputC, OCR5C});
    setPwm(pins, 45, {TCCR5A, outputB, OCR5B});
    setPwm(pins, 46, {TCCR5A, outputA, OCR5A});
}

// Arduino Mega 2560.
PinMap atmega2560()
{
    std::vector<ArduinoPin> pins;
    addMegaDigitalPins(pins);
    addRun(pins, 'F', 0, 8);
    addRun(pins, 'K', 0, 8);
    setMegaPwm(pins);
    return {"atmega2560", pins, 54, 16};
}

} // namespace

const PinMap *pinMapFor(const std::string &mcu)
{
    // Built on the first call and kept until the program ends, so the returned pointers stay
    // valid.
    static const PinMap maps[] = {atmega328p(), atmega2560()};
    for (const PinMap &map : maps) {
        if (map.mcu == mcu)
            return &map;
    }
    return nullptr;
}
