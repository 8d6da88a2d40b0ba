/*
 * Reads the arguments as pairs of name and value and returns at the first problem, leaving in
 * options what was set before it. When a name is repeated, the last value wins.
 */
#include "Options.h"

#include "base/virtualboard/SimulatorProtocol.h"

#include <cstdlib>

std::string parseOptions(int argc, char **argv, Options &options)
{
    for (int i = 1; i < argc; i += 2) {
        const std::string name = argv[i];
        if (i + 1 >= argc)
            return "no value for " + name;
        const std::string value = argv[i + 1];
        if (name == SimulatorOption::mcu) {
            options.mcu = value;
        } else if (name == SimulatorOption::firmware) {
            options.firmware = value;
        } else if (name == SimulatorOption::bootloader) {
            options.bootloader = value;
        } else if (name == SimulatorOption::serialFd) {
            char *end = nullptr;
            options.serialFd = int(std::strtol(value.c_str(), &end, 10));
            // strtol stops at the first character it cannot use, so "7x" leaves end at the x and
            // is refused. An empty value leaves end at the terminator and needs its own test.
            if (value.empty() || *end || options.serialFd < 0)
                return "not a file descriptor: " + value;
        } else {
            return "unknown option " + name;
        }
    }
    if (options.mcu.empty() || options.firmware.empty())
        return std::string(SimulatorOption::mcu) + " and " + SimulatorOption::firmware
               + " are needed";
    return std::string();
}
