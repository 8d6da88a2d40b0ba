#pragma once

#include <string>

// The simulator's command line:
//   zolvex-simulator --mcu atmega328p --firmware sketch.ino.hex [--serial-fd 3]
// The serial descriptor is the master side of the pseudo-terminal of UART 0, inherited
// from the program; without it the serial line goes nowhere.
struct Options
{
    std::string mcu;
    std::string firmware;
    int serialFd = -1;
};

// Reads the command line into `options`; answers what is wrong with it, empty when nothing.
std::string parseOptions(int argc, char **argv, Options &options);
