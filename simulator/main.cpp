// zolvex-simulator: the virtual board of Zolvex Studio. It runs the firmware that the
// toolchain built on a simulated ATmega328P or ATmega2560 (simavr) in step with the wall
// clock, bridges UART 0 to a pseudo-terminal and reports the pins to the program that
// started it (see Simulator.h and Reporter.h). It ends when that program closes its input.

#include "FirmwareFile.h"
#include "FlashStore.h"
#include "Microcontroller.h"
#include "Options.h"
#include "PinMap.h"
#include "Reporter.h"
#include "Simulator.h"
#include "base/virtualboard/SimulatorProtocol.h"

#include <cstdio>

int main(int argc, char **argv)
{
    Options options;
    const std::string problem = parseOptions(argc, argv, options);
    if (!problem.empty()) {
        std::fprintf(stderr,
                     "zolvex-simulator: %s\nusage: zolvex-simulator %s atmega328p|atmega2560 %s "
                     "FILE.hex [%s N] [%s FILE.hex]\n",
                     problem.c_str(),
                     SimulatorOption::mcu,
                     SimulatorOption::firmware,
                     SimulatorOption::serialFd,
                     SimulatorOption::bootloader);
        return 2;
    }
    Reporter reporter(stdout);
    const PinMap *map = pinMapFor(options.mcu);
    std::unique_ptr<Microcontroller> mcu = map ? Microcontroller::make(*map) : nullptr;
    if (!mcu) {
        reporter.error("the simulator does not model the " + options.mcu);
        return 1;
    }
    FirmwareFile firmware;
    if (!firmware.read(options.firmware, mcu->flashSize())) {
        reporter.refused(firmware.refusal());
        return 1;
    }
    mcu->load(firmware.image());
    if (!options.bootloader.empty()) {
        FirmwareFile bootloader;
        if (!bootloader.read(options.bootloader, mcu->flashSize())) {
            reporter.error("the bootloader cannot be used: " + bootloader.refusal().text);
            return 1;
        }
        mcu->loadBootloader(bootloader.image(), bootloader.firstAddress());
    }
    // With a bootloader, the firmware file is the board's flash, which uploads change.
    FlashStore flash(options.bootloader.empty() ? std::string() : options.firmware, *mcu);
    Simulator simulator(*mcu, options.serialFd, flash, reporter);
    reporter.ready(*map);
    return simulator.run();
}
