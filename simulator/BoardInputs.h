#pragma once

#include <map>

class Microcontroller;

// What the outside world puts on the pins: switches on digital inputs and voltages on the
// analog inputs. The values stay across resets, as the wiring of a real board does.
class BoardInputs
{
public:
    static constexpr int analogSteps = 1023;

    explicit BoardInputs(Microcontroller &mcu);

    void setLevel(int pin, bool high);
    // The voltage at which analogRead answers `value` (0 to 1023).
    void setAnalog(int channel, int value);
    // Puts every value on the pins again, after a reset.
    void apply();

private:
    // Ports keep the level of a driven input even against the firmware's pull-up.
    struct External
    {
        unsigned mask = 0;
        unsigned value = 0;
    };

    void driveLevel(int pin, bool high);
    void driveAnalog(int channel, int value);

    Microcontroller &m_mcu;
    std::map<int, bool> m_levels;
    std::map<int, int> m_analog;
    std::map<char, External> m_external;
};
