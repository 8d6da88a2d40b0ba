#pragma once

#include "FlashGuard.h"
#include "PinLevelReset.h"
#include "PinMap.h"
#include "StopSet.h"

#include <simavr/sim_avr.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct avr_irq_t;

// The simulated microcontroller: simavr's core at 16 MHz with 5 V supply and reference,
// the firmware in its flash, and the Arduino pins of its map.
class Microcontroller
{
public:
    static constexpr uint32_t frequency = 16000000;
    static constexpr uint32_t supplyMillivolts = 5000;

    // Nullptr when simavr does not know the map's microcontroller.
    static std::unique_ptr<Microcontroller> make(const PinMap &map);
    ~Microcontroller();
    Microcontroller(const Microcontroller &) = delete;
    Microcontroller &operator=(const Microcontroller &) = delete;

    uint32_t flashSize() const { return m_avr->flashend + 1; }
    // Puts an image of the whole flash into it.
    void load(const std::vector<uint8_t> &image);
    // Puts the image's bytes from `start` to the end of the flash over what it holds, and
    // starts there from now on, as a chip whose fuses say it has a bootloader there does.
    void loadBootloader(const std::vector<uint8_t> &image, uint32_t start);
    // The reset line: the firmware starts again, the pins are inputs again, and the
    // microcontroller's status says that the reset came from outside.
    void reset();
    // Runs instructions until the clock reaches `cycle` or the firmware halts.
    void runUntil(avr_cycle_count_t cycle);
    // The same, but stops as well after an instruction that leaves the program counter at
    // one of `stops`; answers whether it did.
    bool runUntil(avr_cycle_count_t cycle, const StopSet &stops);
    // Lets interrupts run while the firmware's own code waits where it is, as if it slept
    // there, until `done` answers true with the firmware back there or the clock reaches
    // `cycle`. With interrupts off nothing runs.
    void runInterruptsUntil(avr_cycle_count_t cycle, const std::function<bool()> &done);
    // The firmware stopped for good: it crashed or went to sleep with interrupts off.
    bool halted() const;
    bool crashed() const;
    // What simavr said last about the trouble, such as the address of a bad access.
    std::string haltReason() const;

    avr_t *avr() const { return m_avr; }
    avr_cycle_count_t cycle() const { return m_avr->cycle; }
    const PinMap &pins() const { return m_map; }
    // The IRQ of a pin's level, which both the firmware and the outside world drive.
    avr_irq_t *pinIrq(int pin) const;
    uint8_t data(uint16_t address) const;
    uint32_t dataSize() const { return uint32_t(m_avr->ramend) + 1; }
    uint8_t flash(uint32_t address) const { return m_avr->flash[address]; }
    uint32_t programCounter() const { return m_avr->pc; }

private:
    Microcontroller(avr_t *avr, const PinMap &map);

    avr_t *m_avr;
    const PinMap &m_map;
    FlashGuard m_flashGuard;
    PinLevelReset m_pinLevelReset;
};
