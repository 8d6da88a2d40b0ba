#pragma once

#include <simavr/sim_io.h>

struct avr_flash_t;

// Keeps a firmware from reaching past the flash of its microcontroller, which simavr does
// not check: LPM and ELPM read wherever Z (with RAMPZ, or r0 on a core without it) points,
// and SPM erases and writes a page there, far beyond simavr's flash buffer. The buffer is
// widened to every address LPM and ELPM can form, so that such reads find zeros; an SPM that
// would erase or write a page beyond the flash, and a RAMPZ that points beyond it, stop the
// firmware as crashed before simavr acts, with the reason in simavr's log. The guard lives
// as long as the core, which keeps a pointer to it until avr_terminate.
class FlashGuard
{
public:
    explicit FlashGuard(avr_t *avr);
    FlashGuard(const FlashGuard &) = delete;
    FlashGuard &operator=(const FlashGuard &) = delete;

private:
    // The io module that simavr asks before its own; it leads back to the guard.
    struct Module
    {
        avr_io_t io;
        FlashGuard *guard;
    };

    static int beforeIoctl(avr_io_t *io, uint32_t control, void *parameter);
    static void rampzWritten(avr_t *avr, avr_io_addr_t address, uint8_t value, void *parameter);
    bool spmStaysInFlash() const;

    avr_t *m_avr;
    Module m_module;
    // simavr's self-programming module, which knows the page size and the SPM command.
    avr_flash_t *m_flash = nullptr;
};
