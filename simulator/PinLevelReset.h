#pragma once

#include <simavr/sim_io.h>

struct PinMap;

// simavr clears the port registers on a reset but keeps the last level of each pin's IRQ:
// a level that the firmware sets again after the reset, such as a pull-up, is no change to
// the IRQ and never reaches the pin register, so the input reads low. This io module,
// which simavr calls at every reset (the reset line, the watchdog, a bootloader leaving),
// takes the pins' IRQs back to the low level the cleared registers hold. It lives as long
// as the core, which keeps a pointer to it until avr_terminate.
class PinLevelReset
{
public:
    PinLevelReset(avr_t *avr, const PinMap &map);
    PinLevelReset(const PinLevelReset &) = delete;
    PinLevelReset &operator=(const PinLevelReset &) = delete;

private:
    // The io module that simavr calls; it leads back to the pins.
    struct Module
    {
        avr_io_t io;
        PinLevelReset *owner;
    };

    static void reset(avr_io_t *io);

    avr_t *m_avr;
    const PinMap &m_map;
    Module m_module;
};
