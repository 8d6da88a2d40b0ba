#pragma once

#include <simavr/sim_avr.h>

#include <cstdint>
#include <deque>
#include <map>
#include <utility>
#include <vector>

class Microcontroller;

// What the outside world puts on the pins: switches and buttons on digital inputs and
// voltages on the analog inputs. The values stay across resets, as the wiring of a real
// board does.
class BoardInputs
{
public:
    static constexpr int analogSteps = 1023;
    // A level of a digital input from this many microseconds of simulated time on.
    using TimedLevel = std::pair<uint32_t, bool>;

    explicit BoardInputs(Microcontroller &mcu);
    ~BoardInputs();
    BoardInputs(const BoardInputs &) = delete;
    BoardInputs &operator=(const BoardInputs &) = delete;

    void setLevel(int pin, bool high);
    // Levels one after another, times counted from now and rising; the last one stays.
    void setLevels(int pin, const std::vector<TimedLevel> &levels);
    // The voltage at which analogRead answers `value` (0 to 1023).
    void setAnalog(int channel, int value);
    // Puts every value on the pins again, after a reset: levels still due come at once.
    void apply();

private:
    // The levels still due on one pin, in the simulator's cycles; its timer's parameter.
    struct Due
    {
        BoardInputs *inputs;
        int pin;
        std::deque<std::pair<avr_cycle_count_t, bool>> levels;
    };

    // Ports keep the level of a driven input even against the firmware's pull-up.
    struct External
    {
        unsigned mask = 0;
        unsigned value = 0;
    };

    void driveLevel(int pin, bool high);
    void driveAnalog(int channel, int value);
    void cancelDue(int pin);
    static avr_cycle_count_t levelDue(avr_t *avr, avr_cycle_count_t when, void *param);

    Microcontroller &m_mcu;
    std::map<int, bool> m_levels;
    std::map<int, int> m_analog;
    std::map<char, External> m_external;
    // Nodes of a map stay where they are: the timers hold their addresses.
    std::map<int, Due> m_due;
};
