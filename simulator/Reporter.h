#pragma once

#include "FirmwareFile.h"
#include "base/virtualboard/SimulatorProtocol.h"

#include <cstdio>
#include <string>
#include <vector>

struct PinMap;

// Writes the simulator's report to the program: one JSON object a line, in the format that
// virtualboard/SimulatorProtocol.h defines for both sides.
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
    void refused(const FirmwareFile::Refusal &refusal);
    void frame(const Frame &frame);
    void halted(bool crashed, const std::string &reason);
    void paused(uint32_t pc);
    // One range of the data memory as it was read.
    struct Range
    {
        uint32_t address;
        std::vector<uint8_t> bytes;
    };
    void memory(int tag, const std::vector<Range> &ranges);

private:
    void write(const std::string &line);

    std::FILE *m_out;
};
