#pragma once

#include "PinMonitor.h"

#include <cstdio>
#include <string>
#include <vector>

struct PinMap;

// What the simulator tells the program on its standard output: one JSON object a line,
// told apart by "event".
//   ready   the firmware is in the flash: "mcu", "pins", "analog_first", "analog_inputs",
//           "pwm" (the pins with hardware PWM)
//   error   it cannot be run: "message"; the simulator ends
//   frame   what happened since the last frame: "time_us" since the reset, "state"
//           ("running" or "halted"), "tx" and "rx" (bytes), "pins" (per pin: level, mode,
//           duty in thousandths, pulse µs, period µs, last change µs), "steppers" (steps)
//   halted  the firmware stopped for good: "crashed" (true or false), "reason"
class Reporter
{
public:
    struct Frame
    {
        uint64_t timeUs;
        bool halted;
        int sent;
        int received;
        std::vector<PinReading> pins;
        std::vector<long> steppers;
    };

    explicit Reporter(std::FILE *out);

    void ready(const PinMap &map);
    void error(const std::string &message);
    void frame(const Frame &frame);
    void halted(bool crashed, const std::string &reason);

private:
    void write(const std::string &line);

    std::FILE *m_out;
};
