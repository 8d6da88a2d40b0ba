#pragma once

#include <string>

// The simulator's command line (virtualboard/SimulatorProtocol.h, SimulatorOption).
struct Options
{
    std::string mcu;
    std::string firmware;
    int serialFd = -1;
    std::string bootloader;
};

// Reads the command line into `options`; answers what is wrong with it, empty when nothing.
std::string parseOptions(int argc, char **argv, Options &options);
